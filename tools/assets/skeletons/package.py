"""Turns an authored skeleton into its three package files: the JSON, the text atlas and one page
picture. The output depends on nothing but the sources, so a rebuild is byte-identical."""

import io
import os

import cairo
from PIL import Image

import art
import rig
import spine_eval

PAD = 2  # transparent pixels between regions on the page


def render_region(region, outline_width):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, region.width, region.height)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    ctx.set_matrix(cairo.Matrix(1, 0, 0, -1, region.width / 2.0, region.height / 2.0))
    ctx.translate(-region.centre[0], -region.centre[1])
    region.draw(art.Painter(ctx, outline_width))
    surface.flush()
    data = bytes(surface.get_data())
    image = Image.frombuffer("RGBa", (region.width, region.height), data, "raw", "BGRa", surface.get_stride(), 1)
    image = image.convert("RGBA")
    alpha = image.getchannel("A")
    w, h = image.size
    edge = max(
        max(alpha.crop((0, 0, w, 1)).getdata()),
        max(alpha.crop((0, h - 1, w, h)).getdata()),
        max(alpha.crop((0, 0, 1, h)).getdata()),
        max(alpha.crop((w - 1, 0, w, h)).getdata()),
    )
    if edge > 0:
        raise SystemExit(f"region {region.name}: the drawing runs off its {w}x{h} canvas (bbox {alpha.getbbox()})")
    return image


def _shelf(sizes, width):
    """Places (name, w, h) rows left to right, tallest first; returns positions and used height."""
    x = y = shelf = 0
    placed = {}
    for name, w, h in sizes:
        if w + 2 * PAD > width:
            return None, None
        if x + w + PAD > width:
            y += shelf + PAD
            x = shelf = 0
        placed[name] = (x + PAD, y + PAD)
        x += w + PAD
        shelf = max(shelf, h + PAD)
    return placed, y + shelf + PAD


def pack(images):
    sizes = sorted(((n, im.width, im.height) for n, im in images.items()), key=lambda s: (-s[2], -s[1], s[0]))
    best = None
    for width in (256, 512, 1024, 2048):
        placed, used = _shelf(sizes, width)
        if placed is None:
            continue
        height = 1
        while height < used:
            height *= 2
        if height > 2048:
            continue
        rank = (width * height, max(width, height) / min(width, height))
        if best is None or rank < best[3]:
            best = (placed, width, height, rank)
    assert best is not None, "regions do not fit on a 2048 page"
    return best[:3]


def atlas_text(page_name, width, height, images, placed):
    out = ["", page_name, f"size: {width},{height}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for name in sorted(images):
        im = images[name]
        x, y = placed[name]
        out += [
            name,
            "  rotate: false",
            f"  xy: {x}, {y}",
            f"  size: {im.width}, {im.height}",
            f"  orig: {im.width}, {im.height}",
            "  offset: 0, 0",
            "  index: -1",
        ]
    return "\n".join(out) + "\n"


def png_bytes(image):
    buf = io.BytesIO()
    image.save(buf, format="PNG", optimize=True)
    return buf.getvalue()


def build(sk, outdir):
    """Writes <name>.json, <name>.atlas and the page; returns a summary for the manifest."""
    ow = art.style.OUTLINE_WIDTH / sk.outline_scale
    images = {name: render_region(r, ow) for name, r in sorted(sk.regions.items())}
    placed, width, height = pack(images)
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, im in images.items():
        page.paste(im, placed[name])
    atlas = atlas_text(sk.page, width, height, images, placed)

    draft = sk.to_json((0, 0, 0, 0))
    model = spine_eval.Model(draft, spine_eval.parse_atlas(atlas))
    doc = sk.to_json(spine_eval.bounds(model))
    text = rig.dump_json(doc)

    files = {f"{sk.name}.json": text.encode(), f"{sk.name}.atlas": atlas.encode(), sk.page: png_bytes(page)}
    for fname, data in files.items():
        with open(os.path.join(outdir, fname), "wb") as f:
            f.write(data)
    model = spine_eval.Model(doc, spine_eval.parse_atlas(atlas))
    return {
        "name": sk.name,
        "page": sk.page,
        "page_size": (width, height),
        "bones": len(doc["bones"]),
        "slots": len(doc["slots"]),
        "regions": len(images),
        "clips": [(c, model.duration(c)) for c in doc["animations"]],
        "bone_names": [b["name"] for b in doc["bones"]],
        "slot_names": [s["name"] for s in doc["slots"]],
    }
