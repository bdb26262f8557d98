"""The mother's body parts for the birth care rig, drawn where the rig puts them.

Every part is drawn in the birth care scene's design points, at the place the rig builder gives it (position,
anchor, scale). The arm pictures' sizes fix their anchors: the upper arms turn about the shoulder (their anchor),
each forearm hangs at its elbow (the raw pixel in the upper arm's picture where the rig puts the forearm).
"""

import math

from .canvas import (LW, OUT, STD, Art, clipped, col, ellipse, fill, heart, highlight, limb,
                     stroke, style, tint)

K = 0.82  # standard x scale of the rig parts

# body: at (530, 277), x scale 0.87
BODY_POS, BODY_SCALE = (530.0, 277.0), (0.87, 1.0)
BODY_BOX = (120, 140, 890, 462)

# arm over the baby ("up hand"): shoulder at (167, 356); forearm at raw pixel (80, 11), anchored (0.1, 0.1)
UP1 = dict(pos=(167.0, 356.0), anchor=(0.1, 0.85), w=300, h=170, child_raw=(80, 11))
UP2 = dict(anchor=(0.1, 0.1), w=290, h=210)
# arm under the baby ("down hand"): shoulder at (283, 416); forearm at raw pixel (117, 37), anchored (0.8, 0.9)
DN1 = dict(pos=(283.0, 416.0), anchor=(0.1, 0.85), w=300, h=220, child_raw=(117, 37))
DN2 = dict(anchor=(0.8, 0.9), w=230, h=210)

ARM_R, FORE_R, HAND_R = 18.0, 15.0, 16.0
NECK = (207.0, 432.0)
HEAD = (218.0, 472.0)  # where the face skeleton draws the head (its chin at about y 404, over the neckline)
BABY_HEAD = (304.0, 330.0)  # where the baby skeleton draws the face; its body lies along the upper forearm
BLANKET = tint(style.PURPLE, 0.55)
BLANKET_SHADE = tint(style.PURPLE, 0.3)


def joint(part, raw):
    """Design point of a raw pixel of an upper-arm picture (the rig does not turn the arms at rest)."""
    px0 = part["anchor"][0] * part["w"]
    py0 = part["anchor"][1] * part["h"]
    return (part["pos"][0] + (raw[0] - px0) * K, part["pos"][1] + (raw[1] - py0))


UP_ELBOW = joint(UP1, UP1["child_raw"])
DN_ELBOW = joint(DN1, DN1["child_raw"])
# Her right arm (screen left) runs down her side and its forearm under the baby's bottom, the hand
# hidden behind the baby; her left arm (screen right) makes the crook the baby's head lies in, the
# hand coming back up behind the head. The two forearms never cross, and neither meets the baby's feet.
UP_HAND = (UP_ELBOW[0] + 66, UP_ELBOW[1] + 38)
DN_HAND = (DN_ELBOW[0] - 20, DN_ELBOW[1] + 86)


def arm_segment(c, p1, p2, r1, r2, sleeve=0.0):
    """Skin limb from p1 to p2; the first `sleeve` part of it covered by the gown's short puffed sleeve."""
    limb(c, p1, p2, r1, r2)
    fill(c, style.SKIN)
    if sleeve > 0:
        ps = (p1[0] + (p2[0] - p1[0]) * sleeve, p1[1] + (p2[1] - p1[1]) * sleeve)
        limb(c, p1, ps, r1 + 4, r1 + 2)
        fill(c, style.MOTHER_DRESS)


def hand(c, p, direction, r=HAND_R):
    """A mitten hand at p, fingers towards `direction` (degrees, counter-clockwise from +x)."""
    a = math.radians(direction)
    tip = (p[0] + r * 0.9 * math.cos(a), p[1] + r * 0.9 * math.sin(a))
    limb(c, p, tip, r, r * 0.8)
    fill(c, style.SKIN)
    ta = a + math.radians(70)
    limb(c, p, (p[0] + r * 0.9 * math.cos(ta), p[1] + r * 0.9 * math.sin(ta)), r * 0.45, r * 0.4)
    fill(c, style.SKIN)


def body(c):
    # neck (the face skeleton sits on top of it)
    limb(c, (NECK[0] + 8, NECK[1] - 30), NECK, 19, 17)
    fill(c, style.SKIN)
    # torso in the gown, leaning back against the pillows
    def torso(c):
        c.new_path()
        c.move_to(150, 360)
        c.curve_to(150, 392, 180, 410, 205, 414)
        c.curve_to(232, 440, 268, 442, 300, 424)
        c.curve_to(330, 410, 352, 360, 372, 300)
        c.curve_to(390, 250, 392, 220, 380, 200)
        c.line_to(232, 196)
        c.curve_to(198, 230, 160, 300, 150, 360)
        c.close_path()
    shaded(c, torso, style.MOTHER_DRESS,
           lambda c: (c.new_path(), ellipse(c, 290, 250, 120, 70)), style.MOTHER_DRESS_SHADE)
    # the gown's v-neck and a little heart print
    c.new_path()
    c.move_to(196, 414)
    c.curve_to(210, 396, 226, 392, 238, 396)
    c.curve_to(250, 414, 262, 428, 268, 434)
    c.curve_to(244, 444, 218, 436, 196, 414)
    fill(c, style.SKIN)
    for (x, y) in ((250, 330), (300, 360), (215, 300), (330, 280), (265, 260)):
        heart(c, x, y, 7)
        c.set_source_rgba(*col(style.WHITE, 0.7))
        c.fill()
    # blanket over the legs: folded cuff at her waist, knees up, feet at the far end
    def blanket(c):
        c.new_path()
        c.move_to(330, 160)
        c.line_to(330, 292)
        c.curve_to(380, 318, 430, 334, 500, 336)
        c.curve_to(560, 338, 600, 320, 650, 296)
        c.curve_to(700, 276, 760, 276, 800, 282)
        c.curve_to(830, 300, 866, 304, 876, 276)
        c.curve_to(884, 250, 880, 200, 872, 150)
        c.curve_to(700, 142, 480, 144, 330, 160)
        c.close_path()
    shaded(c, blanket, BLANKET, lambda c: (c.new_path(), c.rectangle(300, 100, 620, 88)), BLANKET_SHADE)
    for x in (460, 600, 740):
        c.move_to(x, 156)
        c.curve_to(x + 10, 200, x - 10, 250, x + 4, 300 - abs(x - 560) * 0.1)
        stroke(c, BLANKET_SHADE, 3)
    # the blanket's hem at her waist
    c.move_to(330, 170)
    c.line_to(330, 292)
    stroke(c, style.WHITE, 8)
    c.move_to(330, 170)
    c.line_to(330, 292)
    c.set_dash([6, 6])
    stroke(c, BLANKET_SHADE, 2)
    c.set_dash([])


def shaded(c, build, color, shade_build, shade_color):
    build(c)
    c.set_source_rgba(*col(color))
    c.fill()
    with clipped(c, build):
        shade_build(c)
        c.set_source_rgba(*col(shade_color))
        c.fill()
    build(c)
    stroke(c, OUT, LW)


def make(reg):
    a = Art.around(BODY_BOX, pos=BODY_POS, scale=BODY_SCALE, pad=2)
    body(a.ctx)
    reg.picture("Birth_Care_body.png", a,
                "the mother's body in bed: pink hospital gown with white hearts, lavender blanket over her legs")

    # arm over the baby: shoulder, down to the elbow by her side
    a = Art(UP1["w"], UP1["h"], UP1["pos"], UP1["anchor"], STD)
    arm_segment(a.ctx, UP1["pos"], UP_ELBOW, ARM_R, FORE_R, sleeve=0.26)
    reg.picture("Birth_Care_up hand 01.png", a, "mother's arm round the baby, upper part: shoulder (pink sleeve) to elbow")
    a = Art(UP2["w"], UP2["h"], UP_ELBOW, UP2["anchor"], STD)
    arm_segment(a.ctx, UP_ELBOW, UP_HAND, FORE_R, FORE_R * 0.85)
    hand(a.ctx, UP_HAND, 60)
    reg.picture("Birth_Care_up hand 02.png", a, "mother's arm round the baby, forearm and hand under the baby's bottom")

    a = Art(DN1["w"], DN1["h"], DN1["pos"], DN1["anchor"], STD)
    arm_segment(a.ctx, DN1["pos"], DN_ELBOW, ARM_R, FORE_R, sleeve=0.24)
    reg.picture("Birth_Care_dwon hand 01.png", a, "mother's arm under the baby, upper part: shoulder (pink sleeve) to elbow")
    a = Art(DN2["w"], DN2["h"], DN_ELBOW, DN2["anchor"], STD)
    arm_segment(a.ctx, DN_ELBOW, DN_HAND, FORE_R, FORE_R * 0.85)
    hand(a.ctx, DN_HAND, 120)
    reg.picture("Birth_Care_dwon hand 02.png", a, "mother's arm under the baby, forearm and hand behind the baby's head")

    # empty-arms pose: her right arm across her belly (above the body), her left arm on her knees (below it)
    pos = (310.0, 270.0)
    elbow, hnd = (206.0, 238.0), (322.0, 262.0)
    a = Art.around((140, 205, 360, 385), pos=pos, scale=STD, pad=2)
    arm_segment(a.ctx, UP1["pos"], elbow, ARM_R, FORE_R, sleeve=0.26)
    arm_segment(a.ctx, elbow, hnd, FORE_R, FORE_R * 0.85)
    hand(a.ctx, hnd, 10)
    reg.picture("Birth_Care_Big_Right_hand.png", a, "mother's right arm resting across her belly (arms empty)")
    pos = (369.0, 374.0)
    elbow, hnd = (372.0, 352.0), (452.0, 344.0)
    a = Art.around((255, 316, 482, 444), pos=pos, scale=STD, pad=2)
    arm_segment(a.ctx, DN1["pos"], elbow, ARM_R, FORE_R, sleeve=0.24)
    arm_segment(a.ctx, elbow, hnd, FORE_R, FORE_R * 0.85)
    hand(a.ctx, hnd, -5)
    reg.picture("Birth_Care_Big_left_hand.png", a, "mother's left arm resting on her knees (arms empty)")

    # breast for the feeding, where the baby's mouth turns to: at the left of its head (the baby is
    # drawn over it), the pink gown folded back above it
    pos = (276.0, 382.0)
    a = Art.around((206, 310, 276, 376), pos=pos, scale=STD, pad=2)
    c = a.ctx
    ellipse(c, 238, 338, 24, 22)
    fill(c, style.SKIN)
    c.new_path()
    c.move_to(212, 352)
    c.curve_to(226, 366, 252, 368, 266, 354)
    c.line_to(268, 372)
    c.curve_to(246, 378, 222, 376, 210, 366)
    c.close_path()
    fill(c, style.MOTHER_DRESS)
    reg.picture("Birth_Care_boobs.png", a, "the mother's breast for the feeding, at the left of the baby's head, the pink gown folded back above it")

    # sweat on the baby's face: shown on the face bone at uniform scale 0.9
    a = Art(76, 56, scale=(0.9, 0.9))
    c = a.ctx
    for (x, y, s) in ((-20, 6, 1.0), (4, 14, 0.8), (22, -2, 1.1), (-2, -12, 0.7)):
        c.new_path()
        c.move_to(x, y + 14 * s)
        c.curve_to(x + 4 * s, y + 6 * s, x + 9 * s, y, x + 9 * s, y - 4 * s)
        c.curve_to(x + 9 * s, y - 10 * s, x - 9 * s, y - 10 * s, x - 9 * s, y - 4 * s)
        c.curve_to(x - 9 * s, y, x - 4 * s, y + 6 * s, x, y + 14 * s)
        c.close_path()
        fill(c, tint(style.SKY, 0.2), True, 3)
        highlight(c, x - 3 * s, y - 2 * s, 2.2 * s, 3.5 * s, 0.85)
    reg.picture("Birth_Care_Baby_m.png", a, "sweat on the baby's face: four light-blue drops")

    # the cut mark across the cord (the baby skeleton draws the cord itself, leaving the belly to the right)
    pos = (370.0, 253.0)
    a = Art.around((350, 228, 390, 278), pos=pos, scale=STD, pad=2)
    c = a.ctx
    p0, p1 = (362.0, 274.0), (378.0, 232.0)
    c.move_to(*p0)
    c.line_to(*p1)
    stroke(c, OUT, 12)
    c.move_to(*p0)
    c.line_to(*p1)
    stroke(c, style.WHITE, 8)
    c.move_to(*p0)
    c.line_to(*p1)
    c.set_dash([7, 5])
    stroke(c, style.RED, 5)
    c.set_dash([])
    reg.picture("Birth_care_RedLine.png", a, "cut mark: a short red dashed line with a white rim, across the baby's cord")
