"""The living room of the telephone scene: background, side table with the telephone, the thought bubble.

The scene's layer is squeezed to 0.9 about the window centre, so each picture is drawn in screen points at
its on-screen spot (layer point x shows at 512 + 0.9 * (x - 512)).
"""

import math

from .canvas import (LW, OUT, Art, circle, clipped, col, ellipse, fill, heart, highlight, limb, poly, rrect,
                     shade, stroke, style, tint)
from .ui import cloud

LAYER_SX = 0.9


def on_screen(x, y):
    return (512 + LAYER_SX * (x - 512), y)


TABLE = on_screen(155, 243)
PHONE = on_screen(182, 299)
BUBBLE = on_screen(662, 640)


def telephone(c, cx, cy):
    """A red desk telephone with its handset on top; (cx, cy) is the middle of the whole telephone."""
    y0 = cy - 34
    # body
    c.new_path()
    c.move_to(cx - 50, y0)
    c.line_to(cx + 50, y0)
    c.curve_to(cx + 52, y0 + 20, cx + 40, y0 + 44, cx + 30, y0 + 48)
    c.line_to(cx - 30, y0 + 48)
    c.curve_to(cx - 40, y0 + 44, cx - 52, y0 + 20, cx - 50, y0)
    c.close_path()
    fill(c, style.RED)
    rrect(c, cx - 50, y0 - 2, 100, 10, 5)
    fill(c, shade(style.RED, 0.75))
    # dial
    circle(c, cx, y0 + 24, 16)
    fill(c, style.WHITE)
    for i in range(8):
        a = math.radians(90 + i * 40)
        circle(c, cx + 10 * math.cos(a), y0 + 24 + 10 * math.sin(a), 2.6)
        c.set_source_rgba(*col(OUT))
        c.fill()
    # cradle and handset
    rrect(c, cx - 34, y0 + 44, 68, 10, 4)
    fill(c, shade(style.RED, 0.75))
    c.new_path()
    c.move_to(cx - 56, y0 + 50)
    c.curve_to(cx - 58, y0 + 74, cx - 40, y0 + 70, cx - 30, y0 + 62)
    c.line_to(cx + 30, y0 + 62)
    c.curve_to(cx + 40, y0 + 70, cx + 58, y0 + 74, cx + 56, y0 + 50)
    c.curve_to(cx + 50, y0 + 46, cx + 34, y0 + 46, cx + 28, y0 + 52)
    c.line_to(cx - 28, y0 + 52)
    c.curve_to(cx - 34, y0 + 46, cx - 50, y0 + 46, cx - 56, y0 + 50)
    c.close_path()
    fill(c, style.RED)
    highlight(c, cx - 20, y0 + 60, 14, 2.5, 0.6)
    highlight(c, cx - 34, y0 + 28, 5, 9, 0.45, rot=-20)
    # curly cord
    c.new_path()
    c.move_to(cx + 50, y0 + 12)
    for i in range(6):
        c.curve_to(cx + 58 + i * 2, y0 + 8 - i * 3, cx + 60 + i * 2, y0 + 2 - i * 3, cx + 54 + i * 2, y0 - i * 3)
    stroke(c, OUT, 2.5)


def side_table(c, cx, top):
    """A round wooden side table whose top surface is centred at (cx, top)."""
    for dx in (-52, 52):
        limb(c, (cx + dx * 0.9, top - 10), (cx + dx, 150), 8, 6)
        fill(c, shade(style.WOOD, 0.85))
    limb(c, (cx, top - 10), (cx, 156), 9, 7)
    fill(c, shade(style.WOOD, 0.8))
    ellipse(c, cx, 205, 56, 9)
    fill(c, shade(style.WOOD, 0.85))
    ellipse(c, cx, top - 8, 88, 17)
    fill(c, shade(style.WOOD, 0.85))
    ellipse(c, cx, top, 88, 16)
    fill(c, style.WOOD)
    highlight(c, cx - 30, top + 4, 26, 4, 0.35)
    # a lace doily under the telephone
    ellipse(c, cx + 20, top + 1, 62, 10)
    c.set_source_rgba(*col(style.WHITE, 0.85))
    c.fill()


def living_room(c):
    c.rectangle(-40, 0, 1104, 768)
    c.set_source_rgba(*col(style.WALL_HOME))
    c.fill()
    # wallpaper dots
    for i in range(-1, 24):
        for j in range(9):
            if (i + j) % 2 == 0:
                circle(c, i * 46 + 10, 220 + j * 64, 5)
                c.set_source_rgba(*col(shade(style.WALL_HOME, 0.93)))
                c.fill()
    # window with curtains
    rrect(c, 730, 330, 230, 300, 12)
    fill(c, style.WHITE)
    rrect(c, 744, 344, 202, 272, 8)
    fill(c, style.SKY)
    with clipped(c, lambda c: rrect(c, 744, 344, 202, 272, 8)):
        cloud(c, 800, 560, 34)
        cloud(c, 900, 470, 26)
        ellipse(c, 845, 330, 160, 50)
        c.set_source_rgba(*col(style.GREEN))
        c.fill()
    c.move_to(845, 344)
    c.line_to(845, 616)
    c.move_to(744, 480)
    c.line_to(946, 480)
    stroke(c, OUT, LW)
    for x0, sign in ((700, 1), (990, -1)):
        c.new_path()
        c.move_to(x0, 660)
        c.line_to(x0 + sign * 70, 660)
        c.curve_to(x0 + sign * 40, 520, x0 + sign * 70, 420, x0 + sign * 40, 300)
        c.line_to(x0, 300)
        c.close_path()
        fill(c, style.MOTHER_DRESS)
    rrect(c, 690, 652, 310, 16, 8)
    fill(c, style.WOOD)
    # a framed picture of a heart
    rrect(c, 250, 520, 150, 120, 10)
    fill(c, style.WOOD)
    rrect(c, 264, 534, 122, 92, 6)
    fill(c, style.WHITE, True, LW * 0.6)
    heart(c, 325, 580, 30)
    fill(c, style.RED)
    # floor and skirting
    c.rectangle(-40, 0, 1104, 182)
    c.set_source_rgba(*col(style.FLOOR))
    c.fill()
    for y in (50, 110, 160):
        c.move_to(-40, y)
        c.line_to(1064, y)
        stroke(c, shade(style.FLOOR, 0.85), 3)
    rrect(c, -40, 176, 1104, 18, 4)
    fill(c, style.WHITE)
    # rug
    ellipse(c, 520, 70, 300, 50)
    fill(c, tint(style.BLUE, 0.35))
    ellipse(c, 520, 70, 250, 36)
    c.set_dash([10, 10])
    stroke(c, style.WHITE, 4)
    c.set_dash([])
    # the sofa she sits on
    rrect(c, 290, 170, 440, 250, 40)
    fill(c, style.ORANGE)
    rrect(c, 300, 330, 420, 80, 30)
    c.set_source_rgba(*col(tint(style.ORANGE, 0.2)))
    c.fill()
    for x in (260, 690):
        rrect(c, x, 150, 70, 170, 30)
        fill(c, shade(style.ORANGE, 0.88))
    rrect(c, 300, 150, 420, 70, 20)
    fill(c, shade(style.ORANGE, 0.92))
    for x in (300, 710):
        rrect(c, x, 120, 16, 34, 6)
        fill(c, style.WOOD)
    # a cushion
    rrect(c, 620, 230, 70, 60, 18)
    fill(c, style.YELLOW)
    # floor lamp
    limb(c, (870, 60), (870, 300), 5)
    fill(c, style.METAL_SHADE)
    ellipse(c, 870, 60, 36, 8)
    fill(c, style.METAL_SHADE)
    poly(c, [(830, 300), (910, 300), (890, 360), (850, 360)])
    fill(c, style.YELLOW)


def make(reg):
    a = Art(1024, 768, pos=(512, 384), scale=(1.15 * LAYER_SX, 1.0))
    living_room(a.ctx)
    reg.picture("Phase1_Bg_ipad.png", a, "living room: sofa, window with pink curtains, heart picture, lamp, rug")

    top = 262
    a = Art.around((TABLE[0] - 96, 140, TABLE[0] + 96, 346), pos=TABLE, scale=(LAYER_SX, 1.0), pad=2)
    side_table(a.ctx, TABLE[0], top)
    telephone(a.ctx, PHONE[0], PHONE[1])
    reg.picture("Phase1_TeleTable.png", a, "round wooden side table with a red desk telephone on a lace doily")

    a = Art.around((PHONE[0] - 62, PHONE[1] - 40, PHONE[0] + 66, PHONE[1] + 42), pos=PHONE, scale=(LAYER_SX, 1.0),
                   pad=1)
    telephone(a.ctx, PHONE[0], PHONE[1])
    reg.picture("Phase1_FullTelephone.png", a,
                "the red desk telephone alone (the game keeps it invisible: its box is the telephone's hit area)")

    a = Art(250, 250, pos=BUBBLE, scale=(LAYER_SX, 1.0))
    c = a.ctx
    bx, by = BUBBLE[0], BUBBLE[1] + 25  # the picture inside sits at pixel (125, 150)
    pts = []
    for i in range(12):
        ang = 2 * math.pi * i / 12
        r = 1.0 if i % 2 == 0 else 0.86
        pts.append((bx + 96 * r * math.cos(ang), by + 70 * r * math.sin(ang)))
    from .canvas import blob
    for (x, y, r) in ((bx - 70, by - 84, 13), (bx - 92, by - 110, 8)):
        circle(c, x, y, r)
        fill(c, style.WHITE)
    blob(c, pts, 0.9)
    fill(c, style.WHITE)
    highlight(c, bx - 50, by + 40, 20, 8, 0.8, rot=20)
    reg.picture("Phase1_PopUp.png", a, "thought bubble: white cloud with two small circles trailing down-left")
