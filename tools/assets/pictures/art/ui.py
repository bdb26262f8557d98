"""Menus and overlays: title-screen buttons, settings items, the language popup, hints, titles, loading, splash."""

import math

from . import icons
from .canvas import (LW, OUT, STD, Art, circle, clipped, col, ellipse, fill, heart, highlight, poly, rrect,
                     shade, star, stroke, style, text, tint)
from .people import mother_front

GAME = "Marevelle"

# The titles of the loading screen, by file: the game's name and "baby care" in the language.
TITLES = [
    ("Title_Arabic.png", "رعاية الطفل", "sans", "Arabic"),
    ("Title_German.png", "Babypflege", "round", "German"),
    ("Title_Engilsi.png", "Baby Care", "round", "English"),
    ("Title_Spanish.png", "Cuidado del bebé", "round", "Spanish"),
    ("Title_French.png", "Soins du bébé", "round", "French"),
    ("Title_Hindi.png", "शिशु देखभाल", "deva", "Hindi"),
    ("Title_Japanese.png", "赤ちゃんのお世話", "cjk", "Japanese"),
    ("Title_Korean.png", "아기 돌보기", "cjk", "Korean"),
    ("Title_Dutch.png", "Babyverzorging", "round", "Dutch"),
    ("Title_Russian.png", "Уход за малышом", "round", "Russian"),
    ("Title_Chinese(Simplified).png", "宝宝护理", "cjk", "Chinese (Simplified)"),
]

# The language popup's buttons, by tag: the language's own name.
LANGUAGES = [
    ("中文", "cjk", "Chinese"), ("Français", "round", "French"), ("Deutsch", "round", "German"),
    ("Español", "round", "Spanish"), ("Русский", "round", "Russian"), ("한국어", "cjk", "Korean"),
    ("日本語", "cjk", "Japanese"), ("Nederlands", "round", "Dutch"), ("العربية", "sans", "Arabic"),
    ("हिन्दी", "deva", "Hindi"), ("English", "round", "English"),
]
LANGUAGE_COLOURS = [style.RED, style.BLUE, style.ORANGE, style.GREEN, style.PURPLE, style.BLUE, style.RED,
                    style.ORANGE, style.GREEN, style.PURPLE, style.BLUE]


def title_text(c, s, cx, cy, size, color, face="round", max_w=None):
    """Cartoon lettering: coloured letters, a white rim and the warm outline round it."""
    text(c, s, face, size, cx, cy, style.OUTLINE, style.OUTLINE, size * 0.16, max_w=max_w)
    text(c, s, face, size, cx, cy, color, style.WHITE, size * 0.09, max_w=max_w)


def plaque(c, x, y, w, h, color=style.PANEL, edge=style.PANEL_EDGE):
    rrect(c, x, y, w, h, h * 0.3)
    c.set_source_rgba(*col(edge))
    c.fill()
    rrect(c, x + 8, y + 8, w - 16, h - 16, h * 0.25)
    c.set_source_rgba(*col(color))
    c.fill()
    rrect(c, x + 8, y + 8, w - 16, h - 16, h * 0.25)
    c.set_dash([2, 14])
    stroke(c, tint(edge, 0.2), 4)
    c.set_dash([])
    rrect(c, x, y, w, h, h * 0.3)
    stroke(c, OUT, LW)


def game_title(c, cx, cy, w, subtitle, sub_face, sub_color=style.BLUE):
    """The game's name on a cream plaque with a heart, and a subtitle ribbon below it."""
    h = w * 0.42
    plaque(c, cx - w / 2, cy - h * 0.2, w, h * 0.72)
    title_text(c, GAME, cx, cy + h * 0.17, h * 0.36, style.MOTHER_DRESS, max_w=w * 0.82)
    for dx, s in ((-0.47, 0.07), (0.47, 0.07)):
        icons.bubble_heart(c, cx + w * dx, cy + h * 0.5, w * s * 0.6)
    # ribbon
    rw, rh = w * 0.74, h * 0.26
    ry = cy - h * 0.36
    for sign in (-1, 1):
        poly(c, [(cx + sign * rw * 0.42, ry + rh * 0.1), (cx + sign * (rw * 0.62), ry + rh * 0.05),
                 (cx + sign * rw * 0.56, ry - rh * 0.35), (cx + sign * (rw * 0.64), ry - rh * 0.75),
                 (cx + sign * rw * 0.42, ry - rh * 0.65)])
        fill(c, shade(sub_color, 0.8))
    rrect(c, cx - rw / 2, ry - rh / 2, rw, rh, rh * 0.3)
    fill(c, sub_color)
    text(c, subtitle, sub_face, rh * 0.56, cx, ry, style.WHITE, style.OUTLINE, rh * 0.05, max_w=rw * 0.86,
         max_h=rh * 0.8)


def make(reg):
    # ---- title screen buttons (shown at x scale 0.82, so drawn wider)
    a = Art.around((396 - 92, 409, 396 + 92, 409 + 186), pos=(396, 409), anchor=(0.5, 0.0), scale=STD)
    icons.round_button(a.ctx, 396, 409 + 92, 88, style.GREEN)
    icons.play(a.ctx, 402, 409 + 92, 58)
    reg.picture("Main_play.png", a, "play button: big green round button with a white play triangle")

    def small(name, pos, color, symbol, off, what):
        a = Art.around((pos[0] - 40, pos[1] - 40, pos[0] + 40, pos[1] + 40), pos=pos, scale=STD, pad=3)
        icons.round_button(a.ctx, pos[0], pos[1], 38, color)
        symbol(a.ctx, pos[0], pos[1], 34)
        if off:
            icons.slash(a.ctx, pos[0], pos[1], 34)
        reg.picture(name, a, what)

    small("Main_sound_on.png", (156, 714), style.PURPLE, icons.note, False, "music switch, on: purple button with a note")
    small("Main_sound-off.png", (156, 714), style.PURPLE, icons.note, True,
          "music switch, off: purple button with a note struck out in red")
    small("Main_micon.png", (58, 720), style.ORANGE, icons.speaker, False,
          "sound-effects switch, on: orange button with a speaker and sound waves")
    small("Main_micof.png", (58, 720), style.ORANGE, lambda c, x, y, s: icons.speaker(c, x, y, s, waves=False), True,
          "sound-effects switch, off: orange button with a silent speaker struck out in red")
    small("Main_multi.png", (156, 600), style.BLUE, icons.globe, False, "language button: blue button with a globe")

    # ---- settings panel items, all on one spot at the top-left corner (the panel is squeezed to 0.82)
    spot = (62, 700)
    settings = [
        ("Setting_1.png", style.BUTTON, icons.gear, False, "settings toggle: yellow button with a white gear"),
        ("Setting_2.png", style.BUTTON, icons.house, False, "home button: yellow button with a white house"),
        ("Setting_3.png", style.PURPLE, icons.note, False, "music switch, on: purple button with a note"),
        ("Setting_33.png", style.PURPLE, icons.note, True, "music switch, off: the note struck out in red"),
        ("Setting_4.png", style.ORANGE, icons.speaker, False, "sound-effects switch, on: speaker with waves"),
        ("Setting_44.png", style.ORANGE, lambda c, x, y, s: icons.speaker(c, x, y, s, waves=False), True,
         "sound-effects switch, off: silent speaker struck out in red"),
        ("Setting_5.png", style.BLUE, icons.share, False, "share button: blue button with the share symbol"),
    ]
    for name, color, symbol, off, what in settings:
        a = Art.around((spot[0] - 42, spot[1] - 42, spot[0] + 42, spot[1] + 42), pos=spot, scale=STD, pad=3)
        icons.round_button(a.ctx, spot[0], spot[1], 40, color)
        symbol(a.ctx, spot[0], spot[1], 36)
        if off:
            icons.slash(a.ctx, spot[0], spot[1], 36)
        reg.picture(name, a, what)

    # ---- language popup
    a = Art.around((132, 74, 892, 694), pos=(512, 384), scale=(1.2, 1.0), pad=2)
    c = a.ctx
    rrect(c, 134, 76, 756, 616, 60)
    c.set_source_rgba(*col(style.PANEL_EDGE))
    c.fill()
    rrect(c, 146, 88, 732, 592, 50)
    c.set_source_rgba(*col(shade(style.PANEL_EDGE, 0.9)))
    c.fill()
    rrect(c, 134, 76, 756, 616, 60)
    stroke(c, OUT, LW)
    rrect(c, 146, 88, 732, 592, 50)
    stroke(c, OUT, LW * 0.6)
    reg.picture("Complete_PopupBg.png", a, "language popup frame: a warm orange rounded board")

    # The inner box is a child of that board, turned by 90 degrees: draw it upright, then turn it back.
    a = Art.around((158, 100, 866, 668), pos=(512, 384), scale=(1.2, 1.0), pad=0)
    c = a.ctx
    rrect(c, 160, 102, 704, 564, 40)
    c.set_source_rgba(*col(style.PANEL))
    c.fill()
    with clipped(c, lambda c: rrect(c, 160, 102, 704, 564, 40)):
        for i in range(12):
            for j in range(8):
                if (i + j) % 2 == 0:
                    icons.heart(c, 190 + i * 62, 130 + j * 76, 9)
                    c.set_source_rgba(*col(style.CHEEK, 0.18))
                    c.fill()
    rrect(c, 160, 102, 704, 564, 40)
    stroke(c, OUT, LW * 0.8)
    reg.picture("PopUp_Box.png", a.image().transpose(method=2),
                "language popup inner box: cream card with faint hearts (stored turned, the game turns it back)")

    a = Art.around((880 - 36, 691 - 36, 880 + 36, 691 + 36), pos=(880, 691), scale=(1.0, 1.2), pad=3)
    icons.round_button(a.ctx, 880, 691, 34, style.RED)
    icons.cross(a.ctx, 880, 691, 34)
    reg.picture("PopUp_Close.png", a, "close button: red round button with a white cross")

    for i, (name, face, english) in enumerate(LANGUAGES):
        a = Art.around((-72, -66, 72, 66), scale=(0.6, 0.72), pad=2)
        c = a.ctx
        icons.tile(c, -70, -64, 140, 128, style.WHITE, 22)
        rrect(c, -58, -52, 116, 14, 7)
        fill(c, LANGUAGE_COLOURS[i], False)
        text(c, name, face, 34, 0, 6, style.OUTLINE, max_w=118, max_h=60)
        reg.picture("Language_%d.png" % i, a, "language button %d: white card reading \"%s\" (%s)" % (i, name, english))

    # ---- hints
    a = Art(112, 112)
    hand(a.ctx)
    reg.picture("Common_Indication_Hand.png", a, "hint hand: a white glove whose finger points to the top-left corner")

    a = Art(150, 150)
    c = a.ctx
    for r, w, colr in ((62, 22, style.OUTLINE), (62, 14, style.YELLOW)):
        c.new_path()
        c.arc(0, 0, r, 0, 2 * math.pi)
        stroke(c, colr, w)
    c.new_path()
    c.arc(0, 0, 62, 2.0, 2.8)
    stroke(c, style.WHITE, 5)
    circle(c, 0, 0, 16)
    fill(c, style.YELLOW)
    reg.picture("Indication.png", a, "hint ring: a bright yellow ring with a dot in the middle, to tap or drop here")

    a = Art(84, 104)
    c = a.ctx
    poly(c, [(0, 50), (40, 8), (18, 8), (18, -48), (-18, -48), (-18, 8), (-40, 8)])
    fill(c, style.YELLOW)
    highlight(c, -6, 20, 6, 14, 0.6)
    reg.picture("Common_ArrowIndication.png", a, "hint arrow: a yellow arrow pointing up")

    # ---- loading screen
    a = Art(1024, 768, pos=(512, 384))
    soft_background(a.ctx)
    reg.picture("Loading_Bgipad.png", a, "loading background: soft pink sky with clouds, stars and hearts")
    a = Art(120, 120)
    c = a.ctx
    for i in range(10):
        ang = math.radians(90 - i * 36)
        r = 6 + i * 1.3
        circle(c, 40 * math.cos(ang), 40 * math.sin(ang), r)
        fill(c, icons.tint(style.MOTHER_DRESS, 0.55 - i * 0.05) if i < 9 else style.MOTHER_DRESS, True, 3)
    reg.picture("Loading_Loading.png", a, "loading spinner: a ring of pink dots growing round the circle")

    for name, sub, face, lang in TITLES:
        a = Art(640, 320, pos=(512, 550))
        game_title(a.ctx, 512, 550, 600, sub, face)
        reg.picture(name, a, "loading title (%s): \"Marevelle\" on a cream plaque, ribbon \"%s\"" % (lang, sub))

    # the title screen shows the English title (language id 13), squeezed to 0.82
    a = Art.around((733 - 235, 464 - 150, 733 + 235, 464 + 150), pos=(733, 464), scale=STD, pad=2)
    game_title(a.ctx, 733, 476, 460, "Baby Care", "round")
    reg.picture("Main_Title_13.png", a, "title of the title screen: \"Marevelle\" plaque with the ribbon \"Baby Care\"")

    # ---- the round fade's mask: an iris, black with a round soft-edged hole. Scaled 17 times the hole
    # is wider than the window (the scene shows whole); at scale 1 the black covers the window but for
    # a small peephole, which is when the scenes swap.
    import numpy as np
    from PIL import Image
    n, hole, rim = 1280, 60, 8
    yy, xx = np.mgrid[0:n, 0:n]
    d = np.hypot(xx + 0.5 - n / 2, yy + 0.5 - n / 2)
    alpha = np.clip((d - (hole - rim)) / rim, 0.0, 1.0)
    alpha = (alpha * alpha * (3 - 2 * alpha) * 255 + 0.5).astype(np.uint8)
    rgba = np.dstack([np.zeros((n, n), np.uint8)] * 3 + [alpha])
    reg.picture("RoundFade_Mask.png", Image.fromarray(rgba, "RGBA"),
                "mask of the round fade transition: black with a round soft-edged hole in the middle (an iris)")

    # ---- splash
    a = Art(1024, 768, pos=(512, 384))
    c = a.ctx
    soft_background(c, sky=style.SKY)
    heart(c, 512, 500, 250)
    fill(c, tint(style.MOTHER_DRESS, 0.55))
    heart(c, 512, 500, 218)
    fill(c, tint(style.MOTHER_DRESS, 0.75), False)
    with clipped(c, lambda c: heart(c, 512, 500, 250)):
        mother_front(c, 512, 500, 72)
    heart(c, 512, 500, 250)
    stroke(c, OUT, LW)
    game_title(c, 512, 160, 540, "Baby Care", "round")
    reg.picture("Splash.png", a, "splash: a mother cradling her baby inside a big pink heart, the game's title below")


def hand(c):
    """A white cartoon glove pointing to the top left (the finger tip at the corner)."""
    c.save()
    c.rotate(math.radians(45))  # drawn pointing up, turned to point up-left
    # finger
    rrect(c, -11, 4, 22, 58, 11)
    fill(c, style.WHITE)
    # palm with folded fingers
    c.new_path()
    c.move_to(-12, 12)
    c.curve_to(-34, 14, -38, -6, -34, -26)
    c.curve_to(-30, -46, -14, -52, 4, -52)
    c.curve_to(24, -52, 36, -40, 36, -20)
    c.line_to(36, 2)
    c.curve_to(36, 14, 24, 16, 12, 10)
    c.close_path()
    fill(c, style.WHITE)
    for y in (-4, -18, -32):
        c.move_to(14, y + 8)
        c.curve_to(30, y + 8, 30, y - 6, 14, y - 6)
        stroke(c, OUT, 3)
    # thumb
    c.new_path()
    c.move_to(-30, -14)
    c.curve_to(-46, -4, -40, 10, -26, 4)
    stroke(c, OUT, 3)
    # cuff
    rrect(c, -24, -64, 54, 16, 6)
    fill(c, style.BLUE)
    rrect(c, -11, 4, 22, 58, 11)
    c.new_path()
    c.restore()


def soft_background(c, sky=None):
    sky = sky or tint(style.MOTHER_DRESS, 0.7)
    c.rectangle(0, 0, 1024, 768)
    c.set_source_rgba(*col(sky))
    c.fill()
    # wide soft bands
    for i, k in enumerate((0.2, 0.35, 0.5)):
        ellipse(c, 512, -260 + i * 90, 900, 420 - i * 60)
        c.set_source_rgba(*col(tint(sky, k)))
        c.fill()
    for (x, y, s) in ((120, 640, 1.0), (860, 690, 0.8), (300, 330, 0.6), (900, 420, 0.9), (640, 720, 0.5)):
        cloud(c, x, y, 70 * s)
    for i, (x, y) in enumerate(((60, 500), (220, 720), (420, 660), (760, 560), (960, 260), (80, 240),
                                (600, 300), (980, 600))):
        if i % 2:
            star(c, x, y, 14, 6)
            c.set_source_rgba(*col(style.YELLOW, 0.8))
            c.fill()
        else:
            heart(c, x, y, 14)
            c.set_source_rgba(*col(style.WHITE, 0.7))
            c.fill()


def cloud(c, x, y, s, color=style.WHITE, alpha=0.9):
    c.new_path()
    for dx, dy, r in ((-0.9, -0.1, 0.55), (-0.35, 0.25, 0.75), (0.35, 0.2, 0.65), (0.9, -0.1, 0.5),
                      (0.0, -0.25, 0.6)):
        c.new_sub_path()
        c.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
    c.set_source_rgba(*col(color, alpha))
    c.fill()
