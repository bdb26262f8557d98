"""Cairo drawing helpers for skeleton parts, in the package's flat cartoon look: filled shapes,
rounded ends, one warm outline (style.OUTLINE). A part is drawn in its own region canvas with
the origin at the canvas centre, y up, angles in degrees counter-clockwise.
"""

import math

import cairo

import style


def rgb(color):
    return tuple(c / 255.0 for c in color[:3])


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Painter:
    def __init__(self, ctx, outline_width):
        self.c = ctx
        self.ow = outline_width
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    # -- paths ------------------------------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, rotation=0.0):
        c = self.c
        c.save()
        c.translate(cx, cy)
        c.rotate(math.radians(rotation))
        c.scale(max(rx, 0.01), max(ry, 0.01))
        c.new_sub_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.close_path()
        c.restore()
        return self

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def rrect(self, x, y, w, h, r):
        """Rounded rectangle with lower-left corner (x, y)."""
        c = self.c
        r = min(r, w / 2, h / 2)
        c.new_sub_path()
        c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        c.close_path()
        return self

    def poly(self, pts, closed=True):
        c = self.c
        c.new_sub_path()
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        if closed:
            c.close_path()
        return self

    def blob(self, pts, closed=True, tension=1.0):
        """Smooth curve through the points (Catmull-Rom turned into Bezier segments)."""
        c = self.c
        n = len(pts)
        c.new_sub_path()
        c.move_to(*pts[0])
        last = n if closed else n - 1
        for i in range(last):
            p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
            p1 = pts[i]
            p2 = pts[(i + 1) % n]
            p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[(i + 1) % n]
            k = tension / 6.0
            c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
            c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
            c.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
        if closed:
            c.close_path()
        return self

    def limb(self, p0, p1, r0, r1):
        """A tapered capsule from p0 (radius r0) to p1 (radius r1)."""
        c = self.c
        a = math.atan2(p1[1] - p0[1], p1[0] - p0[0])
        up = a + math.pi / 2
        c.new_sub_path()
        c.move_to(p0[0] + r0 * math.cos(up), p0[1] + r0 * math.sin(up))
        c.arc(p0[0], p0[1], r0, up, up + math.pi)
        c.line_to(p1[0] + r1 * math.cos(a - math.pi / 2), p1[1] + r1 * math.sin(a - math.pi / 2))
        c.arc(p1[0], p1[1], r1, a - math.pi / 2, a + math.pi / 2)
        c.close_path()
        return self

    # -- paint ------------------------------------------------------------------------------
    def fill(self, color, outline=True, alpha=1.0):
        c = self.c
        c.set_source_rgba(*rgb(color), alpha)
        if outline:
            c.fill_preserve()
            c.set_source_rgb(*rgb(style.OUTLINE))
            c.set_line_width(self.ow)
            c.stroke()
        else:
            c.fill()
        return self

    def stroke(self, color=None, width=None, alpha=1.0):
        c = self.c
        c.set_source_rgba(*rgb(color or style.OUTLINE), alpha)
        c.set_line_width(width if width is not None else self.ow)
        c.stroke()
        return self

    def line(self, pts, width=None, color=None, smooth=False):
        if smooth:
            self.blob(pts, closed=False)
        else:
            self.poly(pts, closed=False)
        return self.stroke(color, width)

    def shade(self, clip_path, shade_path, color, alpha=1.0):
        """Fill shade_path inside clip_path (the two-tone shading), without outline."""
        c = self.c
        c.save()
        clip_path()
        c.clip()
        shade_path()
        c.set_source_rgba(*rgb(color), alpha)
        c.fill()
        c.restore()
        return self
