"""The birth care room: background, furniture, machines, tool cards and the instruments the player drags.

Each picture is drawn at the spot and scale the scene gives it, in design points.
"""

from . import tools
from .canvas import (LW, OUT, STD, Art, blob, circle, clipped, col, ellipse, fill, heart, highlight, limb,
                     poly, rrect, shade, stroke, style, text, tint)
from .ui import cloud


def std(k):
    return (STD[0] * k, STD[1] * k)


# ---------------------------------------------------------------- room

def room(c):
    c.rectangle(0, 0, 1024, 768)
    c.set_source_rgba(*col(style.WALL_HOSPITAL))
    c.fill()
    for x in range(0, 1024, 64):
        c.rectangle(x, 200, 32, 568)
        c.set_source_rgba(*col(tint(style.WALL_HOSPITAL, 0.4)))
        c.fill()
    # window above the bed
    rrect(c, 116, 556, 220, 170, 14)
    fill(c, style.WHITE)
    rrect(c, 130, 570, 192, 142, 8)
    fill(c, style.SKY, True, LW * 0.7)
    with clipped(c, lambda c: rrect(c, 130, 570, 192, 142, 8)):
        cloud(c, 190, 660, 26)
        cloud(c, 280, 620, 20)
        circle(c, 300, 700, 18)
        c.set_source_rgba(*col(style.YELLOW))
        c.fill()
    c.move_to(226, 570)
    c.line_to(226, 712)
    stroke(c, OUT, LW)
    # a little picture with two baby feet
    rrect(c, 850, 580, 120, 110, 12)
    fill(c, style.WOOD)
    rrect(c, 862, 592, 96, 86, 6)
    fill(c, style.WHITE, True, LW * 0.6)
    for dx, dy in ((-16, -4), (16, 4)):
        ellipse(c, 910 + dx, 630 + dy, 12, 18)
        fill(c, tint(style.MOTHER_DRESS, 0.3), False)
        for i in range(5):
            circle(c, 910 + dx - 9 + i * 4.5, 630 + dy + 22 - abs(i - 2) * 1.5, 2.6)
            c.set_source_rgba(*col(tint(style.MOTHER_DRESS, 0.3)))
            c.fill()
    # wall shelf for the bottle kit and the scissors
    rrect(c, 380, 636, 400, 16, 6)
    fill(c, style.WOOD)
    for x in (410, 750):
        poly(c, [(x - 8, 636), (x + 8, 636), (x + 8, 606)])
        fill(c, shade(style.WOOD, 0.85))
    # counter behind the bed
    rrect(c, 480, 200, 560, 176, 6)
    fill(c, tint(style.BLUE, 0.55))
    for x in (500, 640, 780, 920):
        rrect(c, x, 220, 120, 130, 10)
        fill(c, tint(style.BLUE, 0.7), True, LW * 0.7)
        rrect(c, x + 50, 320, 20, 8, 4)
        fill(c, style.METAL_SHADE, True, LW * 0.5)
    rrect(c, 468, 370, 580, 16, 6)
    fill(c, style.WHITE)
    # floor and skirting
    c.rectangle(0, 0, 1024, 200)
    c.set_source_rgba(*col(style.FLOOR_HOSPITAL))
    c.fill()
    for i in range(12):
        c.move_to(i * 100 - 40, 0)
        c.line_to(i * 90 - 20, 200)
        stroke(c, shade(style.FLOOR_HOSPITAL, 0.9), 2)
    for y in (60, 130):
        c.move_to(0, y)
        c.line_to(1024, y)
        stroke(c, shade(style.FLOOR_HOSPITAL, 0.9), 2)
    rrect(c, -10, 196, 1044, 14, 4)
    fill(c, style.WHITE)
    # the mother's bed: headboard, frame, mattress, pillows
    rrect(c, 26, 110, 74, 450, 34)
    fill(c, style.BED)
    rrect(c, 40, 300, 46, 220, 20)
    fill(c, tint(style.BED, 0.5), True, LW * 0.6)
    for x in (110, 880):
        limb(c, (x, 120), (x, 48), 8)
        fill(c, style.METAL_SHADE)
        circle(c, x, 40, 13)
        fill(c, (70, 70, 80))
    rrect(c, 70, 112, 860, 48, 16)
    fill(c, style.BED)
    rrect(c, 80, 152, 840, 70, 24)
    fill(c, style.SHEET)
    c.move_to(96, 170)
    c.line_to(900, 170)
    stroke(c, tint(style.BED, 0.5), 3)
    rrect(c, 900, 112, 50, 230, 22)
    fill(c, style.BED)
    # pillows, propped against the headboard
    blob(c, [(80, 250), (150, 215), (260, 220), (300, 300), (250, 420), (160, 520), (88, 470), (70, 360)], 0.9)
    fill(c, style.SHEET)
    blob(c, [(110, 270), (180, 250), (230, 300), (200, 400), (140, 440), (110, 380)], 0.9)
    c.set_source_rgba(*col(tint(style.BED, 0.75)))
    c.fill()
    for (x0, y0, x1, y1) in ((96, 300, 130, 460), (250, 240, 270, 300)):
        c.move_to(x0, y0)
        c.curve_to(x0 + 10, (y0 + y1) / 2, x1 - 10, (y0 + y1) / 2, x1, y1)
        stroke(c, tint(style.BED, 0.55), 3)
    # a small stool for the towel
    rrect(c, 528, 62, 112, 16, 6)
    fill(c, style.WOOD)
    for x in (540, 628):
        limb(c, (x, 64), (x, 8), 6, 5)
        fill(c, shade(style.WOOD, 0.85))


# ---------------------------------------------------------------- furniture and machines

def trolley(c):
    for x in (34, 382):
        limb(c, (x, 40), (x, 14), 6)
        fill(c, style.METAL_SHADE)
        circle(c, x, 10, 9)
        fill(c, (70, 70, 80))
    rrect(c, 6, 26, 404, 30, 12)
    fill(c, style.METAL_SHADE)
    rrect(c, 10, 38, 396, 108, 20)
    fill(c, tint(style.METAL, 0.5))
    rrect(c, 22, 50, 372, 84, 14)
    fill(c, tint(style.METAL, 0.75), True, LW * 0.6)


def crib_back(c):
    rrect(c, 642, 46, 262, 196, 40)
    fill(c, style.WHITE)
    with clipped(c, lambda c: rrect(c, 642, 46, 262, 196, 40)):
        for x in range(660, 900, 26):
            rrect(c, x, 60, 12, 170, 6)
            c.set_source_rgba(*col(tint(style.BLUE, 0.6)))
            c.fill()
    rrect(c, 642, 46, 262, 196, 40)
    stroke(c, OUT, LW)
    # canopy at the head end
    c.new_path()
    c.move_to(800, 246)
    c.curve_to(820, 300, 900, 300, 910, 250)
    c.line_to(910, 160)
    c.curve_to(880, 190, 830, 210, 800, 246)
    c.close_path()
    fill(c, tint(style.MOTHER_DRESS, 0.45))
    # mattress and pillow
    rrect(c, 654, 96, 240, 26, 12)
    fill(c, style.SHEET)
    rrect(c, 830, 112, 60, 30, 14)
    fill(c, tint(style.BLUE, 0.75))


def crib_front(c):
    for x in (664, 882):
        limb(c, (x, 60), (x, 34), 7)
        fill(c, style.WOOD)
    c.new_path()
    c.move_to(630, 52)
    c.curve_to(700, 22, 850, 22, 916, 52)
    stroke(c, OUT, 12)
    c.new_path()
    c.move_to(630, 52)
    c.curve_to(700, 22, 850, 22, 916, 52)
    stroke(c, style.WOOD, 7)
    rrect(c, 640, 56, 268, 76, 26)
    fill(c, style.BABY_CLOTH)
    with clipped(c, lambda c: rrect(c, 640, 56, 268, 76, 26)):
        for x in range(652, 910, 30):
            rrect(c, x, 64, 14, 60, 7)
            c.set_source_rgba(*col(tint(style.BABY_CLOTH, 0.5)))
            c.fill()
    rrect(c, 640, 56, 268, 76, 26)
    stroke(c, OUT, LW)
    heart(c, 774, 94, 16)
    fill(c, style.RED)


def scale_base(c):
    rrect(c, 522, 384, 168, 40, 12)
    fill(c, style.WHITE)
    for i, color in enumerate((style.GREEN, style.RED)):
        circle(c, 650 + i * 20, 404, 6)
        fill(c, color, True, LW * 0.6)
    rrect(c, 540, 398, 70, 12, 6)
    fill(c, tint(style.METAL, 0.3), True, LW * 0.5)
    # column and display head
    rrect(c, 528, 420, 20, 140, 8)
    fill(c, style.METAL)
    rrect(c, 540, 560, 30, 14, 6)
    fill(c, style.METAL)
    rrect(c, 548, 540, 112, 60, 14)
    fill(c, style.BLUE)
    rrect(c, 556, 550, 96, 38, 8)
    fill(c, (44, 60, 70), True, LW * 0.6)
    # the tray's back half (the front lip is its own picture, drawn over the baby)
    ellipse(c, 607, 446, 94, 24)
    fill(c, tint(style.MOTHER_DRESS, 0.2))
    ellipse(c, 607, 448, 80, 16)
    fill(c, shade(tint(style.MOTHER_DRESS, 0.45), 0.9), True, LW * 0.6)


def scale_front(c):
    c.new_path()
    c.move_to(513, 446)
    c.curve_to(516, 410, 560, 412, 607, 412)
    c.curve_to(654, 412, 698, 410, 701, 446)
    c.curve_to(680, 430, 640, 424, 607, 424)
    c.curve_to(574, 424, 534, 430, 513, 446)
    c.close_path()
    fill(c, tint(style.MOTHER_DRESS, 0.2))
    highlight(c, 560, 428, 26, 3, 0.6, rot=-8)


def display(c, reading):
    rrect(c, 556, 550, 96, 38, 8)
    fill(c, (196, 236, 200), True, LW * 0.6)
    text(c, reading, "sans", 24, 592, 569, (30, 60, 40), max_w=58)
    text(c, "kg", "sans", 13, 634, 564, (30, 60, 40))


def blood_machine(c):
    rrect(c, 770, 500, 18, 26, 6)
    fill(c, style.METAL_SHADE)
    circle(c, 779, 528, 10)
    fill(c, style.RED)
    rrect(c, 706, 388, 194, 118, 20)
    fill(c, style.WHITE)
    rrect(c, 706, 388, 194, 20, 10)
    fill(c, tint(style.BLUE, 0.3), False)
    rrect(c, 706, 388, 194, 118, 20)
    stroke(c, OUT, LW)
    rrect(c, 718, 412, 86, 74, 10)
    fill(c, (52, 62, 84))
    text(c, "? ?", "sans", 24, 761, 449, tint(style.BLUE, 0.3))
    # sample port, where the needle goes in
    circle(c, 826, 480, 11)
    fill(c, style.METAL_SHADE)
    circle(c, 826, 480, 5)
    c.set_source_rgba(*col(OUT))
    c.fill()
    # blood-drop badge and buttons
    drop(c, 870, 470, 14)
    for i, color in enumerate((style.GREEN, style.YELLOW, style.BLUE)):
        rrect(c, 824 + i * 22, 420, 16, 12, 4)
        fill(c, color, True, LW * 0.6)


def drop(c, cx, cy, s, color=style.RED):
    c.new_path()
    c.move_to(cx, cy + s * 1.3)
    c.curve_to(cx + s * 0.4, cy + s * 0.7, cx + s, cy + s * 0.1, cx + s, cy - s * 0.35)
    c.curve_to(cx + s, cy - s * 1.05, cx - s, cy - s * 1.05, cx - s, cy - s * 0.35)
    c.curve_to(cx - s, cy + s * 0.1, cx - s * 0.4, cy + s * 0.7, cx, cy + s * 1.3)
    c.close_path()
    fill(c, color)
    highlight(c, cx - s * 0.4, cy - s * 0.2, s * 0.18, s * 0.3, 0.7)


def blood_result(c):
    rrect(c, 718, 412, 86, 74, 10)
    fill(c, (220, 248, 226))
    drop(c, 740, 452, 13)
    text(c, "AB+", "sans", 26, 778, 449, style.RED, max_w=44)
    c.move_to(726, 424)
    c.line_to(744, 424)
    c.line_to(750, 432)
    c.line_to(756, 418)
    c.line_to(762, 424)
    c.line_to(796, 424)
    stroke(c, style.GREEN, 3)


# the vials sit so that, turned upside down at (500, 537), the middle one's cap meets the filling syringe
VIALS = [(410.6, 690.0, (242, 141, 178)), (450.6, 690.0, tools.LIQUID), (490.6, 690.0, style.ORANGE)]


def bottle_kit(c):
    rrect(c, 388, 648, 186, 22, 10)
    fill(c, style.WHITE)
    for (x, y, color) in VIALS:
        tools.vial(c, x, y, color)
    tools.syringe(c, 548, 694, 0.0, 0.5, rot=90)
    rrect(c, 388, 648, 186, 12, 6)
    fill(c, tint(style.BLUE, 0.5))


def heart_meter(c, part):
    cx, cy, s = 462, 497, 46
    if part == "inner":
        heart(c, cx, cy, s)
        fill(c, style.WHITE, False)
        pulse(c, cx, cy, s, tint(style.RED, 0.6))
    elif part == "outer":
        heart(c, cx, cy, s)
        fill(c, style.RED, False)
        highlight(c, cx - s * 0.5, cy + s * 0.45, s * 0.2, s * 0.13, 0.6, rot=30)
        pulse(c, cx, cy, s, style.WHITE)
    else:
        heart(c, cx, cy, s)
        stroke(c, OUT, LW * 2.2)
        heart(c, cx, cy, s * 0.94)
        stroke(c, style.WHITE, 2.5)


def pulse(c, cx, cy, s, color):
    pts = [(-0.7, 0.05), (-0.3, 0.05), (-0.18, 0.35), (-0.05, -0.35), (0.08, 0.2), (0.18, 0.05), (0.7, 0.05)]
    c.move_to(cx + pts[0][0] * s, cy + pts[0][1] * s)
    for p in pts[1:]:
        c.line_to(cx + p[0] * s, cy + p[1] * s)
    stroke(c, color, 5)


def card(c, cx, cy, w, h, edge):
    rrect(c, cx - w / 2, cy - h / 2, w, h, 16)
    c.set_source_rgba(*col(edge))
    c.fill()
    rrect(c, cx - w / 2 + 5, cy - h / 2 + 5, w - 10, h - 10, 12)
    c.set_source_rgba(*col(style.PANEL))
    c.fill()
    rrect(c, cx - w / 2, cy - h / 2, w, h, 16)
    stroke(c, OUT, LW)


# ---------------------------------------------------------------- pictures

SCISSORS_OPEN_PIVOT = (399.0, 224.0)  # so that the open blades close over the cut mark at (370, 253)


def make(reg):
    a = Art(1024, 768, pos=(512, 384))
    room(a.ctx)
    reg.picture("Birth_Care_backgrounds.png", a,
                "hospital room: bed with pillows and headboard, window, shelf, counter, stool, baby-feet picture")

    a = Art(416, 184, pos=(208, 92))
    trolley(a.ctx)
    reg.picture("Birth_Care_teble.png", a, "low white tool trolley on wheels (the tool cards lie on it)")

    a = Art.around((630, 18, 920, 300), pos=(739, 143), scale=STD, pad=2)
    crib_back(a.ctx)
    reg.picture("Birth_Care_baby-bad.png", a, "the baby's crib: white basket with blue slats, pink canopy, mattress")
    a = Art.around((624, 18, 922, 300), pos=(739, 143), scale=STD, pad=2)
    crib_front(a.ctx)
    reg.picture("Birth_Care_baby-bad_up.png", a, "front side of the crib (drawn over the baby): blue panel with a heart")

    a = Art.around((584 - 62, 104 - 40, 584 + 62, 104 + 40), pos=(584, 104), scale=STD, pad=2)
    tools.towel(a.ctx, 584, 104)
    reg.picture("Birth_Care_tawol.png", a, "a folded white towel with pink stripes")

    box = (506, 380, 706, 604)
    a = Art.around(box, pos=(597, 500), scale=STD, pad=2)
    scale_base(a.ctx)
    reg.picture("Birth_Care_weight_machine.png", a, "baby weighing machine: white base, pink tray, blue display head")
    a = Art.around(box, pos=(597, 500), scale=STD, pad=2)
    scale_front(a.ctx)
    reg.picture("Birth_Care_weight_machine_up.png", a, "front lip of the weighing machine's tray (drawn over the baby)")
    for name, reading in (("Birth_Care_000.png", "0.00"), ("Birth_Care_358.png", "3.58")):
        a = Art.around((552, 546, 656, 592), pos=(604, 568), scale=STD, pad=1)
        display(a.ctx, reading)
        reg.picture(name, a, "weighing machine read-out: green screen showing \"%s kg\"" % reading)

    box = (700, 382, 906, 540)
    a = Art.around(box, pos=(802, 445), scale=STD, pad=2)
    blood_machine(a.ctx)
    reg.picture("Birth_Care_xwj_3.png", a, "blood-group machine: white box, dark screen, sample port, blood-drop badge")
    a = Art.around(box, pos=(802, 446), scale=STD, pad=2)
    blood_result(a.ctx)
    reg.picture("Birth_Care_xwj_3_AB4.png", a, "the blood machine's result screen: a red drop and \"AB+\"")

    box = (380, 640, 582, 740)
    a = Art.around(box, pos=(481, 701), scale=STD, pad=2)
    bottle_kit(a.ctx)
    reg.picture("Birth_Care_bottle_syringe01.png", a, "injection kit: tray with three medicine vials and a syringe")
    for i, (x, y, color) in enumerate(VIALS):
        a = Art.around(box, pos=(481, 701), scale=STD, pad=2)
        tools.vial(a.ctx, x, y, color)
        reg.picture("Birth_Care_bottle_%d.png" % (i + 1), a,
                    "medicine vial %d of the kit (%s), on its own, where it stands in the kit" %
                    (i + 1, ("left, pink", "middle, red", "right, orange")[i]))

    for part, what in (("inner", "heart-beat meter, back: white heart with a pink pulse line"),
                       ("outer", "heart-beat meter, fill: red heart with a white pulse line (fills from the bottom)"),
                       ("empty", "heart-beat meter, frame: the heart's outline, empty inside")):
        a = Art.around((462 - 54, 497 - 52, 462 + 54, 497 + 52), pos=(462, 497), scale=STD, pad=2)
        heart_meter(a.ctx, part)
        name = {"inner": "Birth_Care_inner_stageButton.png", "outer": "Birth_Care_outer_stageButton.png",
                "empty": "Birth_Care_Empty_outer_stageButton.png"}[part]
        reg.picture(name, a, what)

    # tool cards on the trolley
    a = Art.around((367 - 50, 91 - 48, 367 + 50, 91 + 48), pos=(367, 91), scale=STD, pad=2)
    card(a.ctx, 367, 91, 96, 92, style.BABY_CLOTH)
    tools.duster(a.ctx, 367, 88, 0.9)
    reg.picture("Birth_Care_panel_duster.png", a, "tool card: the cotton duster on a blue-edged card")

    a = Art.around((245 - 62, 69 - 44, 245 + 62, 69 + 44), pos=(245, 69), scale=STD, pad=2)
    card(a.ctx, 245, 69, 120, 84, style.RED)
    tools.syringe(a.ctx, 245, 69, 0.0, 0.6)
    reg.picture("Birth_Care_panel_syringe.png", a, "tool card: an empty syringe on a red-edged card")

    a = Art.around((108 - 58, 73 - 52, 108 + 58, 73 + 52), pos=(108, 73), scale=std(0.7), pad=2)
    card(a.ctx, 108, 73, 112, 100, style.BLUE)
    tools.stethoscope(a.ctx, (140, 58), 0.5)
    reg.picture("Birth_Care_panel_stethoscope.png", a, "tool card: a blue stethoscope on a blue-edged card")

    a = Art.around((639 - 46, 707 - 44, 639 + 46, 707 + 44), pos=(639, 707), scale=std(0.8), pad=2)
    card(a.ctx, 639, 707, 88, 84, style.MOTHER_DRESS)
    tools.scissors(a.ctx, 652, 694, False, 0.42)
    reg.picture("Birth_care_scissors_Panel.png", a, "tool card: pink-handled scissors on a pink-edged card")

    # the instruments on their own
    a = Art.around((-80, -76, 80, 76), scale=std(0.8), pad=2)
    tools.scissors(a.ctx, 22, -22, False, 0.8)
    reg.picture("P4_WithoutS_scissors_Panel_.png", a, "the scissors alone, closed (the card while it is held)")
    for name, opened in (("Birth_care_scissorsOpen.png", True), ("Birth_care_scissorsClose.png", False)):
        px, py = SCISSORS_OPEN_PIVOT
        a = Art.around((px - 72, py - 64, px + 64, py + 72), pos=(390, 207), scale=std(0.8), pad=2)
        tools.scissors(a.ctx, px, py, opened, 0.8)
        reg.picture(name, a, "scissors at the cord, %s" % ("open" if opened else "closed (cutting)"))

    a = Art.around((-88, -26, 88, 26), scale=STD, pad=2)
    tools.syringe(a.ctx, 0, 0, 0.0)
    reg.picture("P4_WithoutS_syringe_Panel_.png", a, "the empty syringe alone (the syringe card while it is held)")
    for i in range(1, 5):
        a = Art.around((-88, -26, 88, 26), scale=STD, pad=2)
        tools.syringe(a.ctx, 0, 0, (i - 1) / 3.0)
        reg.picture("Birth_Care_main_syringe0%d.png" % i, a,
                    "syringe, needle to the left, %s" % ("empty", "a third full of red", "two thirds full of red",
                                                        "full of red")[i - 1])

    a = Art.around((-52, -40, 52, 46), scale=STD, pad=2)
    tools.duster(a.ctx, 0, 0)
    reg.picture("Birth_Care_main_duster.png", a, "the cotton duster: white cotton puff on a soft blue cloth")

    # stethoscope: anchored at its top-right corner; the chest piece 50 points under that corner
    a = Art(190, 190, pos=(0, 0), anchor=(1.0, 0.9), scale=STD)
    tools.stethoscope(a.ctx, (-24, -50), 0.9)
    reg.picture("Birth_Care_main_stethoscope_tool.png", a, "the stethoscope: earpieces, blue tube, chest piece at right")
