"""Drawing surface and shape helpers shared by every picture generator.

A picture is drawn in design coordinates (the 1024 x 768 space of the game, y up). Each `Art` is told how the
game shows it (position, anchor, scale), so a point drawn at design (x, y) lands exactly on screen point (x, y)
once the game has placed the sprite. Pictures the game shows squeezed (x scale 0.82) are thereby drawn wider,
and look right on screen.
"""

import math
import os
import subprocess
import sys

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..")))
import style  # noqa: E402  (tools/assets/style.py, shared with the skeleton generator)

SCALE_X = 0.82  # the game's horizontal size factor for most sprites
STD = (SCALE_X, 1.0)
OUT = style.OUTLINE
LW = style.OUTLINE_WIDTH


def col(c, a=1.0):
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(3))


def shade(c, k=0.82):
    return tuple(int(round(v * k)) for v in c)


def tint(c, k=0.35):
    return mix(c, (255, 255, 255), k)


class Art:
    """One picture of w x h pixels, shown by the game at `pos` with `anchor` and `scale`."""

    def __init__(self, w, h, pos=(0.0, 0.0), anchor=(0.5, 0.5), scale=(1.0, 1.0)):
        self.w, self.h = int(w), int(h)
        self.pos, self.anchor, self.scale = pos, anchor, scale
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        c = self.ctx = cairo.Context(self.surface)
        sx, sy = scale
        c.translate(anchor[0] * self.w - pos[0] / sx, self.h - anchor[1] * self.h + pos[1] / sy)
        c.scale(1.0 / sx, -1.0 / sy)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.set_line_cap(cairo.LINE_CAP_ROUND)

    @classmethod
    def around(cls, box, pos=(0.0, 0.0), anchor=(0.5, 0.5), scale=(1.0, 1.0), pad=4):
        """A picture just large enough to hold the design box (x0, y0, x1, y1) with its anchor at pos."""
        x0, y0, x1, y1 = box
        sx, sy = scale
        ax, ay = anchor

        def extent(lo, hi, p, a, s):
            need = []
            if a > 0:
                need.append((p - lo) / s / a)
            if a < 1:
                need.append((hi - p) / s / (1 - a))
            return int(math.ceil(max(need) + 2 * pad))

        return cls(extent(x0, x1, pos[0], ax, sx), extent(y0, y1, pos[1], ay, sy), pos, anchor, scale)

    def design_box(self):
        """The design rectangle (x0, y0, x1, y1) that the picture covers on screen."""
        sx, sy = self.scale
        x0 = self.pos[0] - self.anchor[0] * self.w * sx
        y0 = self.pos[1] - self.anchor[1] * self.h * sy
        return (x0, y0, x0 + self.w * sx, y0 + self.h * sy)

    def image(self):
        self.surface.flush()
        buf = np.ndarray((self.h, self.surface.get_stride() // 4, 4), np.uint8, self.surface.get_data())
        bgra = buf[:, : self.w, :].astype(np.uint32)
        a = bgra[:, :, 3]
        out = np.zeros((self.h, self.w, 4), np.uint8)
        safe = np.where(a == 0, 1, a)
        for i, ch in enumerate((2, 1, 0)):
            v = (bgra[:, :, ch] * 255 + safe // 2) // safe
            out[:, :, i] = np.where(a == 0, 0, np.minimum(v, 255)).astype(np.uint8)
        out[:, :, 3] = a.astype(np.uint8)
        return Image.fromarray(out, "RGBA")


# ---------------------------------------------------------------- paths


def rrect(c, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def ellipse(c, cx, cy, rx, ry, a0=0.0, a1=2 * math.pi):
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.new_sub_path()
    c.arc(0, 0, 1, a0, a1)
    c.restore()
    if a1 - a0 >= 2 * math.pi - 1e-9:
        c.close_path()


def circle(c, cx, cy, r):
    ellipse(c, cx, cy, r, r)


def poly(c, pts, close=True):
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    if close:
        c.close_path()


def _spline(c, pts, closed, t=0.5):
    n = len(pts)
    rng = range(n) if closed else range(n - 1)
    if not closed:
        c.move_to(*pts[0])
    else:
        c.move_to(*pts[0])
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 3.0, p1[1] + (p2[1] - p0[1]) * t / 3.0)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 3.0, p2[1] - (p3[1] - p1[1]) * t / 3.0)
        c.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        c.close_path()


def blob(c, pts, t=1.0):
    """A smooth closed outline through the points."""
    _spline(c, pts, True, t * 1.5)


def curve(c, pts, t=1.0):
    """A smooth open line through the points."""
    _spline(c, pts, False, t * 1.5)


def limb(c, p1, p2, r1, r2=None):
    """A rounded tapered capsule from p1 (radius r1) to p2 (radius r2)."""
    r2 = r1 if r2 is None else r2
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    d = math.hypot(dx, dy) or 1e-6
    a = math.atan2(dy, dx)
    k = max(-1.0, min(1.0, (r1 - r2) / d))
    b = math.acos(k)
    c.new_sub_path()
    c.arc(p2[0], p2[1], r2, a - b, a + b)
    c.arc(p1[0], p1[1], r1, a + b, a - b + 2 * math.pi)
    c.close_path()


def star(c, cx, cy, r_out, r_in, n=5, rot=90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    poly(c, pts)


def heart(c, cx, cy, s):
    """A heart of width about 2 s centred on (cx, cy), point down."""
    c.move_to(cx, cy - s * 0.95)
    c.curve_to(cx - s * 0.35, cy - s * 0.6, cx - s * 1.05, cy - s * 0.2, cx - s * 1.0, cy + s * 0.35)
    c.curve_to(cx - s * 0.95, cy + s * 0.85, cx - s * 0.25, cy + s * 1.0, cx, cy + s * 0.55)
    c.curve_to(cx + s * 0.25, cy + s * 1.0, cx + s * 0.95, cy + s * 0.85, cx + s * 1.0, cy + s * 0.35)
    c.curve_to(cx + s * 1.05, cy - s * 0.2, cx + s * 0.35, cy - s * 0.6, cx, cy - s * 0.95)
    c.close_path()


# ---------------------------------------------------------------- paint


def fill(c, color, outline=True, lw=LW, alpha=1.0, line=OUT):
    """Fill the current path, then draw the one warm outline round it."""
    c.set_source_rgba(*col(color, alpha))
    if outline:
        c.fill_preserve()
        c.set_source_rgba(*col(line))
        c.set_line_width(lw)
        c.stroke()
    else:
        c.fill()


def stroke(c, color=OUT, lw=LW, alpha=1.0):
    c.set_source_rgba(*col(color, alpha))
    c.set_line_width(lw)
    c.stroke()


def shape(c, build, color, outline=True, lw=LW, alpha=1.0):
    build(c)
    fill(c, color, outline, lw, alpha)


class clipped:
    """`with clipped(c, build):` paints only inside the path that `build` makes."""

    def __init__(self, c, build):
        self.c, self.build = c, build

    def __enter__(self):
        self.c.save()
        self.c.new_path()
        self.build(self.c)
        self.c.clip()
        return self.c

    def __exit__(self, *a):
        self.c.restore()


def shaded(c, build, color, shade_build=None, shade_color=None, outline=True, lw=LW):
    """Fill a shape, lay its darker second tone inside it (clipped), then outline it."""
    build(c)
    c.set_source_rgba(*col(color))
    c.fill()
    if shade_build is not None:
        with clipped(c, build):
            shade_build(c)
            c.set_source_rgba(*col(shade_color or shade(color)))
            c.fill()
    if outline:
        build(c)
        stroke(c, OUT, lw)


def highlight(c, x, y, rx, ry, alpha=0.55, rot=0.0):
    c.save()
    c.translate(x, y)
    c.rotate(math.radians(rot))
    ellipse(c, 0, 0, rx, ry)
    c.restore()
    c.set_source_rgba(1, 1, 1, alpha)
    c.fill()


# ---------------------------------------------------------------- text

FONT_DIR = "/usr/share/fonts/truetype"
FONTS = {
    "round": FONT_DIR + "/comfortaa/Comfortaa-Bold.ttf",
    "sans": FONT_DIR + "/dejavu/DejaVuSans-Bold.ttf",
    "cjk": FONT_DIR + "/wqy/wqy-microhei.ttc",
    "deva": FONT_DIR + "/lohit-devanagari/Lohit-Devanagari.ttf",
}
_font_cache = {}


def font(name, px):
    key = (name, px)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONTS[name], px, layout_engine=ImageFont.Layout.RAQM)
    return _font_cache[key]


def pil_surface(img):
    """A cairo surface holding a PIL RGBA image (premultiplied as cairo wants it)."""
    a = np.asarray(img.convert("RGBA")).astype(np.uint32)
    alpha = a[:, :, 3]
    bgra = np.zeros(a.shape, np.uint8)
    for src, dst in ((0, 2), (1, 1), (2, 0)):
        bgra[:, :, dst] = ((a[:, :, src] * alpha + 127) // 255).astype(np.uint8)
    bgra[:, :, 3] = alpha.astype(np.uint8)
    h, w = alpha.shape
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    data = np.zeros((h, stride // 4, 4), np.uint8)
    data[:, :w, :] = bgra
    surf = cairo.ImageSurface.create_for_data(bytearray(data.tobytes()), cairo.FORMAT_ARGB32, w, h, stride)
    return surf


def text_image(s, face, size, color, stroke_color=None, stroke_w=0, k=3):
    f = font(face, int(round(size * k)))
    sw = int(round(stroke_w * k))
    probe = ImageDraw.Draw(Image.new("L", (4, 4)))
    x0, y0, x1, y1 = probe.textbbox((0, 0), s, font=f, stroke_width=sw)
    img = Image.new("RGBA", (x1 - x0 + 4, y1 - y0 + 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    fill_c = tuple(color) + (255,)
    if stroke_color is not None and sw > 0:
        d.text((2 - x0, 2 - y0), s, font=f, fill=fill_c, stroke_width=sw, stroke_fill=tuple(stroke_color) + (255,))
    else:
        d.text((2 - x0, 2 - y0), s, font=f, fill=fill_c)
    return img, k


def text(c, s, face, size, cx, cy, color, stroke_color=None, stroke_w=0, max_w=None, max_h=None, stretch=1.0,
         rot=0.0):
    """Write s centred on design point (cx, cy); size is the font size in design points."""
    img, k = text_image(s, face, size, color, stroke_color, stroke_w)
    w, h = img.size[0] / k * stretch, img.size[1] / k
    f = 1.0
    if max_w is not None and w > max_w:
        f = max_w / w
    if max_h is not None and h * f > max_h:
        f = max_h / h
    surf = pil_surface(img)
    c.save()
    c.translate(cx, cy)
    c.rotate(math.radians(rot))
    c.scale(f * stretch / k, -f / k)
    c.set_source_surface(surf, -img.size[0] / 2.0, -img.size[1] / 2.0)
    c.get_source().set_filter(cairo.FILTER_BEST)
    c.paint()
    c.restore()
    return w * f, h * f


# ---------------------------------------------------------------- output


def save_png(img, path):
    """Write a PNG without time stamps or text chunks, then squeeze it losslessly."""
    img.save(path, format="PNG", optimize=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", path], check=True)
