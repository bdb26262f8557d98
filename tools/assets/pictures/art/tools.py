"""The care instruments, drawn in any frame: scissors, syringe, stethoscope, cotton duster, towel, vials."""

import math

from .canvas import (LW, OUT, circle, clipped, col, curve, fill, highlight, limb, rrect,
                     stroke, style, tint)

SYRINGE_LEN = 170.0  # design points, needle tip to plunger end
LIQUID = (214, 40, 60)


def syringe(c, cx, cy, fullness, s=1.0, rot=0.0):
    """A syringe lying left to right, needle to the left, filled to `fullness` (0..1) from the needle end."""
    c.save()
    c.translate(cx, cy)
    c.rotate(math.radians(rot))
    c.scale(s, s)
    _syringe(c, 0.0, 0.0, fullness)
    c.restore()


def _syringe(c, cx, cy, fullness):
    L = SYRINGE_LEN
    x0 = cx - L / 2  # needle tip
    needle_end = x0 + 34
    bx0, bx1 = needle_end + 6, needle_end + 6 + 92  # barrel
    h = 30
    # needle and its hub
    c.move_to(x0, cy)
    c.line_to(needle_end, cy)
    stroke(c, OUT, 6)
    c.move_to(x0 + 1, cy)
    c.line_to(needle_end, cy)
    stroke(c, style.METAL, 2.5)
    rrect(c, needle_end - 4, cy - 8, 14, 16, 3)
    fill(c, style.GREEN, True, LW * 0.7)
    # plunger rod and thumb rest
    pr = bx0 + 4 + (bx1 - bx0 - 8) * fullness
    rrect(c, pr, cy - 5, bx1 + 26 - pr, 10, 3)
    fill(c, style.WHITE, True, LW * 0.7)
    rrect(c, bx1 + 22, cy - 17, 10, 34, 4)
    fill(c, style.WHITE, True, LW * 0.7)
    # barrel: glass, liquid, markings
    rrect(c, bx0, cy - h / 2, bx1 - bx0, h, 6)
    c.set_source_rgba(*col(tint(style.SKY, 0.55)))
    c.fill()
    if fullness > 0:
        with clipped(c, lambda c: rrect(c, bx0, cy - h / 2, bx1 - bx0, h, 6)):
            c.rectangle(bx0, cy - h / 2, (bx1 - bx0) * fullness, h)
            c.set_source_rgba(*col(LIQUID))
            c.fill()
            c.rectangle(bx0, cy + 2, (bx1 - bx0) * fullness, 6)
            c.set_source_rgba(*col(tint(LIQUID, 0.35)))
            c.fill()
    rrect(c, pr - 2, cy - h / 2 + 2, 8, h - 4, 2)
    fill(c, (70, 70, 80), False)
    for i in range(1, 6):
        x = bx0 + i * (bx1 - bx0) / 6
        c.move_to(x, cy + h / 2 - 2)
        c.line_to(x, cy + h / 2 - (9 if i % 2 else 13))
        stroke(c, OUT, 2)
    highlight(c, (bx0 + bx1) / 2, cy + 9, (bx1 - bx0) * 0.4, 2.5, 0.75)
    rrect(c, bx0, cy - h / 2, bx1 - bx0, h, 6)
    stroke(c, OUT, LW)
    rrect(c, bx1 - 3, cy - 21, 8, 42, 3)
    fill(c, style.WHITE, True, LW * 0.7)


def scissors(c, cx, cy, opened, s=1.0):
    """Scissors with pink handle rings at the lower right and blades reaching up-left; (cx, cy) is the pivot."""
    spread = 17 if opened else 3
    base = 135  # blades point up-left
    for k, sign in enumerate((-1, 1)):
        a = math.radians(base + sign * spread)
        tip = (cx + 92 * s * math.cos(a), cy + 92 * s * math.sin(a))
        back = math.radians(base + 180 - sign * spread * 1.6)
        ring = (cx + 52 * s * math.cos(back + sign * 0.35), cy + 52 * s * math.sin(back + sign * 0.35))
        # handle arm and ring
        limb(c, (cx, cy), ring, 7 * s, 7 * s)
        fill(c, style.MOTHER_DRESS)
        circle(c, ring[0], ring[1], 20 * s)
        circle(c, ring[0], ring[1], 11 * s)
        c.set_fill_rule(1)
        fill(c, style.MOTHER_DRESS)
        c.set_fill_rule(0)
        # blade
        perp = a + math.pi / 2 * sign
        c.new_path()
        c.move_to(cx + 9 * s * math.cos(perp), cy + 9 * s * math.sin(perp))
        c.line_to(*tip)
        c.line_to(cx - 9 * s * math.cos(perp) * 0.3, cy - 9 * s * math.sin(perp) * 0.3)
        c.close_path()
        fill(c, style.METAL)
        c.move_to(cx + 4 * s * math.cos(perp), cy + 4 * s * math.sin(perp))
        c.line_to(cx + 60 * s * math.cos(a), cy + 60 * s * math.sin(a))
        stroke(c, style.WHITE, 2.5)
    circle(c, cx, cy, 6 * s)
    fill(c, style.METAL_SHADE)


def stethoscope(c, disc, s=1.0):
    """Earpieces at the top left, tubes down to the round chest piece at `disc`."""
    dx, dy = disc
    ear_l, ear_r = (dx - 118 * s, dy + 58 * s), (dx - 72 * s, dy + 62 * s)
    join = (dx - 92 * s, dy - 10 * s)
    for ear in (ear_l, ear_r):
        c.new_path()
        curve(c, [ear, (ear[0] + (join[0] - ear[0]) * 0.3, ear[1] - 30 * s), (join[0], join[1] + 22 * s), join])
        stroke(c, OUT, 12 * s)
        c.new_path()
        curve(c, [ear, (ear[0] + (join[0] - ear[0]) * 0.3, ear[1] - 30 * s), (join[0], join[1] + 22 * s), join])
        stroke(c, style.METAL, 12 * s - LW * 1.4)
        circle(c, ear[0], ear[1], 8 * s)
        fill(c, style.BLUE, True, LW * 0.7)
    c.new_path()
    curve(c, [join, (join[0] + 8 * s, dy - 48 * s), (dx - 30 * s, dy - 46 * s), (dx - 6 * s, dy - 18 * s)])
    stroke(c, OUT, 14 * s)
    c.new_path()
    curve(c, [join, (join[0] + 8 * s, dy - 48 * s), (dx - 30 * s, dy - 46 * s), (dx - 6 * s, dy - 18 * s)])
    stroke(c, style.BLUE, 14 * s - LW * 1.4)
    circle(c, dx, dy, 20 * s)
    fill(c, style.METAL)
    circle(c, dx, dy, 12 * s)
    fill(c, tint(style.METAL, 0.4), True, LW * 0.6)
    highlight(c, dx - 5 * s, dy + 5 * s, 4 * s, 3 * s, 0.8)


def duster(c, cx, cy, s=1.0):
    """A fluffy white cotton pad on a soft blue cloth."""
    rrect(c, cx - 44 * s, cy - 30 * s, 88 * s, 44 * s, 14 * s)
    fill(c, style.BABY_CLOTH)
    c.move_to(cx - 36 * s, cy - 16 * s)
    c.line_to(cx + 36 * s, cy - 16 * s)
    c.set_dash([6, 6])
    stroke(c, style.WHITE, 3)
    c.set_dash([])
    c.new_path()
    for dxy in ((-26, 14, 18), (-6, 24, 20), (16, 20, 19), (30, 6, 15), (0, 4, 20), (-28, 0, 14)):
        c.new_sub_path()
        c.arc(cx + dxy[0] * s, cy + dxy[1] * s, dxy[2] * s, 0, 2 * math.pi)
    c.set_source_rgba(*col(OUT))
    c.set_line_width(LW * 2)
    c.stroke_preserve()
    c.set_source_rgba(*col(style.WHITE))
    c.fill()
    for dxy in ((-14, 20), (10, 26), (22, 10)):
        circle(c, cx + dxy[0] * s, cy + dxy[1] * s, 4 * s)
        c.set_source_rgba(*col(style.SKY, 0.7))
        c.fill()


def towel(c, cx, cy, s=1.0):
    """A folded towel, white with pink stripes."""
    for k, (dy, w) in enumerate(((-16, 112), (4, 106), (22, 100))):
        rrect(c, cx - w / 2 * s, cy + (dy - 10) * s, w * s, 22 * s, 9 * s)
        fill(c, style.WHITE if k != 1 else tint(style.MOTHER_DRESS, 0.6))
    rrect(c, cx - 50 * s, cy + 12 * s, 100 * s, 22 * s, 9 * s)
    fill(c, style.WHITE)
    for x in (-30, 24):
        c.rectangle(cx + x * s, cy + 12 * s, 8 * s, 22 * s)
        c.set_source_rgba(*col(style.MOTHER_DRESS))
        c.fill()
    rrect(c, cx - 50 * s, cy + 12 * s, 100 * s, 22 * s, 9 * s)
    stroke(c, OUT, LW)


def vial(c, cx, cy, color=LIQUID, level=0.7, s=1.0):
    """A small medicine vial standing upright, cap on top; (cx, cy) is its middle."""
    h, w = 60 * s, 28 * s
    y0 = cy - h / 2
    rrect(c, cx - w / 2, y0, w, h * 0.78, 8 * s)
    c.set_source_rgba(*col(tint(style.SKY, 0.6)))
    c.fill()
    with clipped(c, lambda c: rrect(c, cx - w / 2, y0, w, h * 0.78, 8 * s)):
        c.rectangle(cx - w / 2, y0, w, h * 0.78 * level)
        c.set_source_rgba(*col(color))
        c.fill()
    rrect(c, cx - w / 2 + 3 * s, y0 + h * 0.2, w - 6 * s, h * 0.22, 3 * s)
    fill(c, style.WHITE, True, LW * 0.5)
    highlight(c, cx - w * 0.22, cy, 2.5 * s, h * 0.18, 0.7)
    rrect(c, cx - w / 2, y0, w, h * 0.78, 8 * s)
    stroke(c, OUT, LW)
    rrect(c, cx - w * 0.3, y0 + h * 0.76, w * 0.6, h * 0.1, 2 * s)
    fill(c, style.METAL)
    rrect(c, cx - w * 0.4, y0 + h * 0.84, w * 0.8, h * 0.16, 4 * s)
    fill(c, style.BLUE)
