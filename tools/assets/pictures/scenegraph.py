"""A tiny stand-in for the game's scene graph, enough to compose the pictures the way the scenes place them.

Coordinates are design points, y up. A sprite's children live in its picture's own pixel space (origin at the
bottom-left corner); a layer is 1024 x 768 and scales and turns about its centre, as the game's layers do.
Rotation is in degrees clockwise, as in the game.
"""

import math
import os

import cairo
from PIL import Image

from art.canvas import col, pil_surface, text

W, H = 1024, 768


class Node:
    def __init__(self, pos=(0, 0), scale=(1.0, 1.0), rot=0.0, z=0, opacity=255, visible=True, children=None):
        self.pos, self.rot, self.z, self.opacity, self.visible = pos, rot, z, opacity, visible
        self.scale = scale if isinstance(scale, tuple) else (scale, scale)
        self.children = list(children or [])

    def add(self, *nodes):
        self.children.extend(nodes)
        return self

    def local(self, c):
        pass

    def draw_self(self, c, env):
        pass

    def render(self, c, env):
        if not self.visible or self.scale[0] == 0 or self.scale[1] == 0:
            return
        c.save()
        self.local(c)
        kids = sorted(enumerate(self.children), key=lambda p: (p[1].z, p[0]))
        for _, k in kids:
            if k.z < 0:
                k.render(c, env)
        self.draw_self(c, env)
        for _, k in kids:
            if k.z >= 0:
                k.render(c, env)
        c.restore()


class Layer(Node):
    def local(self, c):
        c.translate(self.pos[0] + W / 2, self.pos[1] + H / 2)
        c.rotate(-math.radians(self.rot))
        c.scale(*self.scale)
        c.translate(-W / 2, -H / 2)


class Sprite(Node):
    def __init__(self, file, pos=(0, 0), anchor=(0.5, 0.5), tint=None, **kw):
        super().__init__(pos, **kw)
        self.file, self.anchor, self.tint = file, anchor, tint

    def size(self, env):
        return env.image(self.file).size

    def local(self, c):
        w, h = self._size
        c.translate(*self.pos)
        c.rotate(-math.radians(self.rot))
        c.scale(*self.scale)
        c.translate(-self.anchor[0] * w, -self.anchor[1] * h)

    def render(self, c, env):
        self._size = self.size(env)
        super().render(c, env)

    def draw_self(self, c, env):
        img = env.image(self.file)
        if self.tint is not None:
            img = tinted(img, self.tint)
        w, h = img.size
        c.save()
        c.translate(0, h)
        c.scale(1, -1)
        c.set_source_surface(env.surface(self.file, img, self.tint), 0, 0)
        c.get_source().set_filter(cairo.FILTER_GOOD)
        c.paint_with_alpha(self.opacity / 255.0)
        c.restore()


class Skeleton(Node):
    """A faint outline where another engineer's skeleton stands; shape points are in skeleton units."""

    def __init__(self, label, pos, scale, shapes, label_at=(0, 40), **kw):
        super().__init__(pos, scale=scale, **kw)
        self.label, self.shapes, self.label_at = label, shapes, label_at

    def local(self, c):
        c.translate(*self.pos)
        c.rotate(-math.radians(self.rot))
        c.scale(*self.scale)

    def draw_self(self, c, env):
        c.save()
        for kind, a in self.shapes:
            c.new_path()
            if kind == "ellipse":
                x, y, rx, ry = a
                c.save()
                c.translate(x, y)
                c.scale(rx, ry)
                c.arc(0, 0, 1, 0, 2 * math.pi)
                c.restore()
            else:
                c.move_to(*a[0])
                for p in a[1:]:
                    c.line_to(*p)
                c.close_path()
            c.set_source_rgba(0.3, 0.3, 0.9, 0.10)
            c.fill_preserve()
            c.set_source_rgba(0.2, 0.2, 0.8, 0.55)
            c.set_line_width(2.0 / max(abs(self.scale[0]), 1e-3))
            c.set_dash([8.0, 6.0])
            c.stroke()
            c.set_dash([])
        c.move_to(-8, 0)
        c.line_to(8, 0)
        c.move_to(0, -8)
        c.line_to(0, 8)
        c.set_source_rgba(0.2, 0.2, 0.8, 0.8)
        c.set_line_width(2)
        c.stroke()
        c.save()
        c.translate(*self.label_at)
        c.scale(1.0 / self.scale[0], 1.0 / self.scale[1])
        text(c, self.label, "sans", 13, 0, 0, (40, 40, 160), (255, 255, 255), 2)
        c.restore()
        c.restore()


class Label(Node):
    def __init__(self, s, size, pos, color=(255, 255, 255), face="round", **kw):
        super().__init__(pos, **kw)
        self.s, self.size_, self.color, self.face = s, size, color, face

    def local(self, c):
        c.translate(*self.pos)
        c.scale(*self.scale)

    def draw_self(self, c, env):
        text(c, self.s, self.face, self.size_, 0, 0, self.color)


class Note(Node):
    """A small caption in the preview (not part of the game)."""

    def __init__(self, s, pos, **kw):
        super().__init__(pos, **kw)
        self.s = s

    def local(self, c):
        c.translate(*self.pos)

    def draw_self(self, c, env):
        text(c, self.s, "sans", 13, 0, 0, (30, 30, 30), (255, 255, 255), 2.5)


class Box(Node):
    """A dashed frame (hit areas, target rectangles) in the preview only."""

    def __init__(self, rect, color=(220, 40, 40), **kw):
        super().__init__((0, 0), **kw)
        self.rect, self.color = rect, color

    def draw_self(self, c, env):
        x, y, w, h = self.rect
        c.rectangle(x, y, w, h)
        c.set_source_rgba(*col(self.color, 0.9))
        c.set_line_width(2)
        c.set_dash([6.0, 4.0])
        c.stroke()
        c.set_dash([])


def tinted(img, rgb):
    r, g, b, a = img.split()
    r = r.point(lambda v: v * rgb[0] // 255)
    g = g.point(lambda v: v * rgb[1] // 255)
    b = b.point(lambda v: v * rgb[2] // 255)
    return Image.merge("RGBA", (r, g, b, a))


class Env:
    def __init__(self, assetdir):
        self.assetdir = assetdir
        self._img, self._surf = {}, {}

    def image(self, name):
        if name not in self._img:
            self._img[name] = Image.open(os.path.join(self.assetdir, name)).convert("RGBA")
        return self._img[name]

    def surface(self, name, img, tint):
        key = (name, tint)
        if key not in self._surf:
            self._surf[key] = pil_surface(img)
        return self._surf[key]


def compose(root, env, path, title=None):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(surf)
    c.set_source_rgb(0.15, 0.15, 0.18)
    c.paint()
    c.translate(0, H)
    c.scale(1, -1)
    c.rectangle(0, 0, W, H)
    c.clip()
    root.render(c, env)
    if title:
        c.reset_clip()
        text(c, title, "sans", 15, 512, 12, (255, 255, 255), (0, 0, 0), 3)
    surf.flush()
    from art.canvas import Art
    a = Art(W, H)
    a.surface = surf
    a.image().convert("RGB").save(path, optimize=True)
