"""Collects every generated file with its description, writes it, and writes the manifest fragment."""

import os

from .canvas import Art, save_png


class Registry:
    def __init__(self, outdir):
        self.outdir = outdir
        self.items = []  # (file name, "WxH" or kind, what it shows)
        self.images = {}

    def picture(self, name, art, what):
        img = art.image() if isinstance(art, Art) else art
        if name in self.images:
            raise ValueError("picture made twice: " + name)
        save_png(img, os.path.join(self.outdir, name))
        self.images[name] = img
        self.items.append((name, "%d x %d" % img.size, what))
        return img

    def file(self, name, data, size, what):
        mode = "wb" if isinstance(data, bytes) else "w"
        with open(os.path.join(self.outdir, name), mode) as f:
            f.write(data)
        self.items.append((name, size, what))

    def manifest(self, path):
        lines = ["## Pictures, particles and font", "",
                 "Made by tools/assets/pictures/build. One line per file: name, pixel size, what it shows.", ""]
        for name, size, what in sorted(self.items, key=lambda i: i[0].lower()):
            lines.append('- "%s" (%s): %s' % (name, size, what))
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
