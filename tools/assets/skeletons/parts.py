"""Body-part pictures shared by the characters: limbs as tapered capsules, with an optional
hand or foot at the far end, and the angle helpers the character files use."""

import math


def direction(a, b):
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def along(p, angle, d):
    return (p[0] + d * math.cos(math.radians(angle)), p[1] + d * math.sin(math.radians(angle)))


def limb_region(sk, name, a, b, r0, r1, color, end=None, end_color=None, cuff=None):
    """A limb picture between points a and b (look space). `end` = (dx, dy, rx, ry) draws a hand
    or foot at b; `cuff` = (colour, fraction) paints the upper part as a sleeve. Returns the
    picture's centre, where its attachment goes."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    pa, pb = (a[0] - mx, a[1] - my), (b[0] - mx, b[1] - my)
    ext = max(r0, r1) + 8
    xs = [pa[0], pb[0]]
    ys = [pa[1], pb[1]]
    if end:
        xs += [pb[0] + end[0] - end[2], pb[0] + end[0] + end[2]]
        ys += [pb[1] + end[1] - end[3], pb[1] + end[1] + end[3]]
    w = int(2 * (max(abs(v) for v in xs) + ext))
    h = int(2 * (max(abs(v) for v in ys) + ext))

    def draw(p):
        if end:
            p.ellipse(pb[0] + end[0], pb[1] + end[1], end[2], end[3]).fill(end_color or color)
        p.limb(pa, pb, r0, r1).fill(color)
        if cuff:
            colour, frac = cuff
            cut = (pa[0] + (pb[0] - pa[0]) * frac, pa[1] + (pb[1] - pa[1]) * frac)
            r_cut = r0 + (r1 - r0) * frac
            p.limb(pa, cut, r0 + 3, r_cut + 3).fill(colour)

    sk.region(name, w + w % 2, h + h % 2, draw)
    return (mx, my)


def wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


def reach(shoulder, elbow, hand, target, bend=1.0):
    """Two-bone reach: the rotation deltas (upper, lower) that bring `hand` to `target`, the
    elbow bending to the side `bend` (+1 counter-clockwise of the line, -1 clockwise)."""
    l1 = math.dist(shoulder, elbow)
    l2 = math.dist(elbow, hand)
    d = min(math.dist(shoulder, target), l1 + l2 - 1e-6)
    to_target = direction(shoulder, target)
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    a = math.degrees(math.acos(max(-1.0, min(1.0, cos_a))))
    upper = to_target + bend * a
    new_elbow = along(shoulder, upper, l1)
    lower = direction(new_elbow, target)
    setup_upper = direction(shoulder, elbow)
    setup_lower = direction(elbow, hand)
    d_upper = wrap(upper - setup_upper)
    d_lower = wrap((lower - upper) - (setup_lower - setup_upper))
    return d_upper, d_lower
