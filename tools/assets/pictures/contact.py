"""Contact sheet: every picture of the package as a thumbnail on a checkerboard, its name below."""

import os

from PIL import Image, ImageDraw, ImageFont

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker(w, h, s=8):
    img = Image.new("RGB", (w, h), (236, 236, 236))
    d = ImageDraw.Draw(img)
    for y in range(0, h, s):
        for x in range(0, w, s):
            if (x // s + y // s) % 2:
                d.rectangle([x, y, x + s - 1, y + s - 1], fill=(210, 210, 210))
    return img


def sheet(names, assetdir, out, cols=9, cell=(210, 190), thumb=(190, 150)):
    font = ImageFont.truetype(LABEL_FONT, 11)
    rows = (len(names) + cols - 1) // cols
    img = Image.new("RGB", (cols * cell[0], rows * cell[1]), (255, 255, 255))
    d = ImageDraw.Draw(img)
    for i, name in enumerate(names):
        x, y = (i % cols) * cell[0], (i // cols) * cell[1]
        pic = Image.open(os.path.join(assetdir, name)).convert("RGBA")
        size = "%dx%d" % pic.size
        pic.thumbnail(thumb, Image.LANCZOS)
        bg = checker(thumb[0], thumb[1])
        bg.paste(pic, ((thumb[0] - pic.size[0]) // 2, (thumb[1] - pic.size[1]) // 2), pic)
        img.paste(bg, (x + (cell[0] - thumb[0]) // 2, y + 4))
        label = name if len(name) <= 34 else name[:32] + "…"
        tw = d.textlength(label, font=font)
        d.text((x + (cell[0] - tw) / 2, y + thumb[1] + 8), label, fill=(40, 40, 40), font=font)
        tw = d.textlength(size, font=font)
        d.text((x + (cell[0] - tw) / 2, y + thumb[1] + 22), size, fill=(120, 120, 120), font=font)
    img.save(out, optimize=True)
