"""Simple front-view figures for the splash and the titles: a mother cradling her swaddled baby."""

from .canvas import (LW, circle, col, ellipse, fill, heart, highlight, limb, rrect, stroke,
                     style)


def face(c, cx, cy, r, hair=style.HAIR, happy=True, closed_eyes=False, cheeks=True):
    ellipse(c, cx, cy, r, r * 1.02)
    fill(c, style.SKIN)
    if cheeks:
        for dx in (-0.5, 0.5):
            ellipse(c, cx + r * dx, cy - r * 0.22, r * 0.17, r * 0.11)
            c.set_source_rgba(*col(style.CHEEK, 0.8))
            c.fill()
    for dx in (-0.33, 0.33):
        if closed_eyes:
            c.new_path()
            c.arc_negative(cx + r * dx, cy + r * 0.08, r * 0.12, 0, 3.14159)
            stroke(c, style.EYE, max(2.0, r * 0.06))
        else:
            ellipse(c, cx + r * dx, cy + r * 0.05, r * 0.09, r * 0.12)
            c.set_source_rgba(*col(style.EYE))
            c.fill()
            circle(c, cx + r * dx + r * 0.03, cy + r * 0.1, r * 0.035)
            c.set_source_rgba(1, 1, 1, 1)
            c.fill()
    c.new_path()
    if happy:
        c.arc_negative(cx, cy - r * 0.2, r * 0.22, -0.35, -2.8)
    else:
        c.arc(cx, cy - r * 0.45, r * 0.18, 0.6, 2.5)
    stroke(c, style.MOUTH, max(2.0, r * 0.07))


def mother_front(c, cx, cy, s):
    """A smiling mother, waist up, holding a swaddled baby; (cx, cy) is her chin, s her head radius."""
    # hair behind the head
    ellipse(c, cx, cy + s * 0.95, s * 1.25, s * 1.3)
    fill(c, style.HAIR)
    # body (dress)
    c.new_path()
    c.move_to(cx - s * 1.6, cy - s * 3.2)
    c.curve_to(cx - s * 1.7, cy - s * 1.2, cx - s * 1.4, cy - s * 0.45, cx - s * 0.4, cy - s * 0.35)
    c.line_to(cx + s * 0.4, cy - s * 0.35)
    c.curve_to(cx + s * 1.4, cy - s * 0.45, cx + s * 1.7, cy - s * 1.2, cx + s * 1.6, cy - s * 3.2)
    c.close_path()
    fill(c, style.MOTHER_DRESS)
    # neck and head
    rrect(c, cx - s * 0.25, cy - s * 0.5, s * 0.5, s * 0.7, s * 0.2)
    fill(c, style.SKIN)
    face(c, cx, cy + s * 0.85, s)
    # fringe
    c.new_path()
    c.move_to(cx - s * 1.02, cy + s * 1.1)
    c.curve_to(cx - s * 0.9, cy + s * 2.1, cx + s * 0.9, cy + s * 2.2, cx + s * 1.05, cy + s * 1.05)
    c.curve_to(cx + s * 0.5, cy + s * 1.55, cx - s * 0.2, cy + s * 1.5, cx - s * 1.02, cy + s * 1.1)
    fill(c, style.HAIR)
    # the baby in its blanket, across her arms
    bx, by = cx + s * 0.1, cy - s * 1.75
    ellipse(c, bx, by, s * 1.35, s * 0.72)
    fill(c, style.BABY_BLANKET)
    face(c, bx - s * 0.62, by + s * 0.12, s * 0.5, happy=True, closed_eyes=True)
    ellipse(c, bx - s * 0.62, by + s * 0.58, s * 0.45, s * 0.16)
    fill(c, style.BABY_BLANKET, True, LW * 0.8)
    # her arms round the baby
    for sign in (-1, 1):
        limb(c, (cx + sign * s * 1.35, cy - s * 0.9), (cx + sign * s * 0.9, cy - s * 2.25), s * 0.3, s * 0.28)
        fill(c, style.MOTHER_DRESS)
    limb(c, (cx - s * 0.85, cy - s * 2.3), (cx + s * 0.75, cy - s * 2.15), s * 0.26, s * 0.24)
    fill(c, style.SKIN)
    circle(c, cx + s * 0.85, cy - s * 2.12, s * 0.27)
    fill(c, style.SKIN)


def baby_face_heart(c, cx, cy, s):
    heart(c, cx, cy, s)
    fill(c, style.RED)
    highlight(c, cx - s * 0.5, cy + s * 0.5, s * 0.2, s * 0.12, 0.6, rot=30)
