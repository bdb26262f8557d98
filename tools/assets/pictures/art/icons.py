"""Round buttons and the white symbols on them (play, note, speaker, house, gear, share, globe, cross)."""

import math

from .canvas import (LW, OUT, circle, clipped, col, ellipse, fill, heart, highlight, limb, poly, rrect, shade,
                     stroke, style, tint)

WHITE = style.WHITE


def round_button(c, cx, cy, r, color):
    """A glossy flat disc: main colour, darker lower rim, a soft shine, one outline."""
    circle(c, cx, cy, r)
    c.set_source_rgba(*col(shade(color, 0.8)))
    c.fill()
    with clipped(c, lambda c: circle(c, cx, cy, r)):
        circle(c, cx, cy + r * 0.1, r * 0.92)
        c.set_source_rgba(*col(color))
        c.fill()
        highlight(c, cx - r * 0.3, cy + r * 0.48, r * 0.42, r * 0.2, 0.5, rot=20)
    circle(c, cx, cy, r)
    stroke(c, OUT, LW)


def _white(c, lw=LW):
    fill(c, WHITE, True, lw)


def union(c, builds, color=WHITE, lw=LW):
    """Several overlapping pieces painted as one shape with a single outline round the whole."""
    for b in builds:
        c.new_path()
        b(c)
        stroke(c, OUT, lw * 2)
    for b in builds:
        c.new_path()
        b(c)
        c.set_source_rgba(*col(color))
        c.fill()


def play(c, cx, cy, s):
    r = s * 0.12
    pts = [(cx - s * 0.38, cy - s * 0.55), (cx - s * 0.38, cy + s * 0.55), (cx + s * 0.58, cy)]
    # a triangle with rounded corners
    c.new_path()
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * r / s, p1[1] + (p0[1] - p1[1]) * r / s)
        b = (p1[0] + (p2[0] - p1[0]) * r / s, p1[1] + (p2[1] - p1[1]) * r / s)
        if i == 0:
            c.move_to(*a)
        else:
            c.line_to(*a)
        c.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    c.close_path()
    _white(c)


def note(c, cx, cy, s):
    """Two beamed eighth notes."""
    x1, x2 = cx - s * 0.34, cx + s * 0.42
    yb = cy - s * 0.42
    union(c, [
        lambda c: ellipse(c, x1 - s * 0.16, yb, s * 0.22, s * 0.17),
        lambda c: ellipse(c, x2 - s * 0.16, yb + s * 0.1, s * 0.22, s * 0.17),
        lambda c: rrect(c, x1 - s * 0.02, yb, s * 0.11, s * 0.82, s * 0.03),
        lambda c: rrect(c, x2 - s * 0.02, yb + s * 0.1, s * 0.11, s * 0.82, s * 0.03),
        lambda c: poly(c, [(x1 - s * 0.02, cy + s * 0.22), (x2 + s * 0.09, cy + s * 0.34),
                           (x2 + s * 0.09, cy + s * 0.58), (x1 - s * 0.02, cy + s * 0.46)]),
    ])


def speaker(c, cx, cy, s, waves=True):
    c.new_path()
    poly(c, [(cx - s * 0.55, cy - s * 0.2), (cx - s * 0.55, cy + s * 0.2), (cx - s * 0.3, cy + s * 0.2),
             (cx + s * 0.05, cy + s * 0.5), (cx + s * 0.05, cy - s * 0.5), (cx - s * 0.3, cy - s * 0.2)])
    _white(c)
    if waves:
        for k, rr in enumerate((0.32, 0.58)):
            c.new_path()
            c.arc(cx + s * 0.05, cy, s * rr, -0.8, 0.8)
            stroke(c, OUT, s * 0.2)
            c.new_path()
            c.arc(cx + s * 0.05, cy, s * rr, -0.8, 0.8)
            stroke(c, WHITE, s * 0.2 - LW * 1.4)


def cross(c, cx, cy, s, color=WHITE, w=0.26):
    def bar(a):
        def b(c):
            c.save()
            c.translate(cx, cy)
            c.rotate(math.radians(a))
            rrect(c, -s * 0.55, -s * w / 2, s * 1.1, s * w, s * w / 2)
            c.restore()
        return b
    union(c, [bar(45), bar(-45)], color)


def slash(c, cx, cy, s):
    """The red bar of an "off" switch."""
    c.save()
    c.translate(cx, cy)
    c.rotate(math.radians(-45))
    rrect(c, -s * 0.78, -s * 0.1, s * 1.56, s * 0.2, s * 0.1)
    c.restore()
    fill(c, style.RED)


def house(c, cx, cy, s):
    c.new_path()
    poly(c, [(cx - s * 0.62, cy + s * 0.02), (cx, cy + s * 0.6), (cx + s * 0.62, cy + s * 0.02),
             (cx + s * 0.44, cy + s * 0.02), (cx + s * 0.44, cy - s * 0.52), (cx + s * 0.12, cy - s * 0.52),
             (cx + s * 0.12, cy - s * 0.16), (cx - s * 0.12, cy - s * 0.16), (cx - s * 0.12, cy - s * 0.52),
             (cx - s * 0.44, cy - s * 0.52), (cx - s * 0.44, cy + s * 0.02)])
    _white(c)


def gear(c, cx, cy, s):
    c.new_path()
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = s * (0.62 if (i % 4) in (1, 2) else 0.46)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    poly(c, pts)
    circle(c, cx, cy, s * 0.18)
    c.set_fill_rule(1)  # even-odd: the hole stays open
    _white(c)
    c.set_fill_rule(0)


def share(c, cx, cy, s):
    pts = [(cx + s * 0.35, cy + s * 0.38), (cx - s * 0.35, cy), (cx + s * 0.35, cy - s * 0.38)]
    c.new_path()
    c.move_to(*pts[0])
    c.line_to(*pts[1])
    c.line_to(*pts[2])
    stroke(c, OUT, s * 0.2)
    c.move_to(*pts[0])
    c.line_to(*pts[1])
    c.line_to(*pts[2])
    stroke(c, WHITE, s * 0.2 - LW * 1.4)
    for p in pts:
        circle(c, p[0], p[1], s * 0.2)
        _white(c)


def globe(c, cx, cy, s):
    circle(c, cx, cy, s * 0.58)
    fill(c, style.SKY)
    with clipped(c, lambda c: circle(c, cx, cy, s * 0.58)):
        c.new_path()
        ellipse(c, cx - s * 0.22, cy + s * 0.18, s * 0.24, s * 0.22)
        ellipse(c, cx + s * 0.25, cy - s * 0.2, s * 0.26, s * 0.3)
        fill(c, style.GREEN, True, LW * 0.6)
        c.new_path()
        ellipse(c, cx, cy, s * 0.25, s * 0.58)
        stroke(c, OUT, LW * 0.6)
        c.move_to(cx - s * 0.6, cy)
        c.line_to(cx + s * 0.6, cy)
        stroke(c, OUT, LW * 0.6)
    circle(c, cx, cy, s * 0.58)
    stroke(c, OUT, LW)


def bubble_heart(c, cx, cy, s, color=style.RED):
    heart(c, cx, cy, s)
    fill(c, color)
    highlight(c, cx - s * 0.45, cy + s * 0.45, s * 0.22, s * 0.14, 0.6, rot=30)


def limbline(c, p1, p2, r, color):
    limb(c, p1, p2, r)
    fill(c, color)


def tile(c, x, y, w, h, color=None, r=None):
    """A rounded card with a darker lower edge."""
    color = color or style.PANEL
    r = r if r is not None else min(w, h) * 0.18
    rrect(c, x, y, w, h, r)
    c.set_source_rgba(*col(shade(color, 0.86)))
    c.fill()
    rrect(c, x, y + h * 0.06, w, h * 0.94, r)
    c.set_source_rgba(*col(color))
    c.fill()
    rrect(c, x + w * 0.06, y + h * 0.55, w * 0.88, h * 0.38, r * 0.8)
    c.set_source_rgba(*col(tint(color, 0.35), 0.5))
    c.fill()
    rrect(c, x, y, w, h, r)
    stroke(c, OUT, LW)
