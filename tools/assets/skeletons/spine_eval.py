"""Reads a Spine JSON skeleton (3.8 layout) and its text atlas the way a runtime does, and poses it:
setup pose, a clip applied at a time (first track, alpha 1), world transforms (y up, degrees
counter-clockwise) and the corners of every region attachment. Written from the file-format
notes only; the generator never shares code with it, so it is an independent check of the files.
"""

import json
import math


def parse_atlas(text):
    pages, page = [], None
    lines = text.replace("\r", "").split("\n")
    i = 0
    while i < len(lines) and not lines[i].strip():
        i += 1
    expect_page = True
    region = None
    while i < len(lines):
        raw = lines[i]
        line = raw.strip()
        i += 1
        if not line:
            expect_page = True
            continue
        if ":" in line:
            key, value = [s.strip() for s in line.split(":", 1)]
            target = region if region is not None else page
            target[key] = value
            continue
        if expect_page:
            page = {"name": line, "regions": {}}
            pages.append(page)
            region = None
            expect_page = False
        else:
            region = {"name": line, "page": page["name"]}
            page["regions"][line] = region
    for p in pages:
        for r in p["regions"].values():
            r["x"], r["y"] = [int(v) for v in r["xy"].split(",")]
            r["w"], r["h"] = [int(v) for v in r["size"].split(",")]
            r["ow"], r["oh"] = [int(v) for v in r.get("orig", r["size"]).split(",")]
            r["offx"], r["offy"] = [int(v) for v in r.get("offset", "0,0").split(",")]
            r["rotated"] = r.get("rotate", "false") == "true"
    return pages


class Model:
    def __init__(self, doc, atlas_pages):
        self.doc = doc
        self.bones = []
        index = {}
        for b in doc["bones"]:
            bone = {
                "name": b["name"],
                "parent": index.get(b.get("parent")),
                "x": b.get("x", 0.0),
                "y": b.get("y", 0.0),
                "rotation": b.get("rotation", 0.0),
                "scaleX": b.get("scaleX", 1.0),
                "scaleY": b.get("scaleY", 1.0),
                "shearX": b.get("shearX", 0.0),
                "shearY": b.get("shearY", 0.0),
            }
            if b.get("parent") is not None and bone["parent"] is None:
                raise ValueError(f"bone {b['name']} comes before its parent {b['parent']}")
            index[b["name"]] = len(self.bones)
            self.bones.append(bone)
        self.bone_index = index
        self.slots = []
        for s in doc.get("slots", []):
            self.slots.append(
                {
                    "name": s["name"],
                    "bone": index[s["bone"]],
                    "color": s.get("color", "FFFFFFFF"),
                    "attachment": s.get("attachment"),
                }
            )
        skins = doc.get("skins", [])
        if isinstance(skins, dict):
            skins = [{"name": k, "attachments": v} for k, v in skins.items()]
        self.skin = {}
        for skin in skins:
            if skin["name"] == "default":
                self.skin = skin.get("attachments", {})
        self.regions = {}
        for p in atlas_pages:
            self.regions.update(p["regions"])
        self.pages = atlas_pages
        self.animations = doc.get("animations", {})

    def duration(self, clip):
        anim = self.animations[clip]
        last = 0.0
        for group in ("bones", "slots"):
            for lines in anim.get(group, {}).values():
                for keys in lines.values():
                    if keys:
                        last = max(last, keys[-1].get("time", 0.0))
        for key in ("events", "drawOrder", "draworder"):
            keys = anim.get(key, [])
            if keys:
                last = max(last, keys[-1].get("time", 0.0))
        return last


def _bezier_percent(key, p):
    c = key.get("curve")
    if c is None:
        return p
    if c == "stepped":
        return 0.0
    if isinstance(c, list):
        cx1, cy1, cx2, cy2 = c
    else:
        cx1, cy1, cx2, cy2 = c, key.get("c2", 0.0), key.get("c3", 1.0), key.get("c4", 1.0)
    lo, hi = 0.0, 1.0
    for _ in range(40):
        s = (lo + hi) / 2
        x = 3 * (1 - s) ** 2 * s * cx1 + 3 * (1 - s) * s * s * cx2 + s**3
        if x < p:
            lo = s
        else:
            hi = s
    s = (lo + hi) / 2
    return 3 * (1 - s) ** 2 * s * cy1 + 3 * (1 - s) * s * s * cy2 + s**3


def _sample(keys, t, fields, defaults):
    """Value of a curve timeline at time t; None before the first key."""
    if not keys or t < keys[0].get("time", 0.0):
        return None
    for i, key in enumerate(keys):
        t0 = key.get("time", 0.0)
        nxt = keys[i + 1] if i + 1 < len(keys) else None
        if nxt is None or t < nxt.get("time", 0.0):
            v0 = [key.get(f, d) for f, d in zip(fields, defaults)]
            if nxt is None:
                return v0
            t1 = nxt.get("time", 0.0)
            p = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            p = _bezier_percent(key, p)
            v1 = [nxt.get(f, d) for f, d in zip(fields, defaults)]
            return v0, v1, p
    return None


def _hex(c):
    c = c + "FF" if len(c) == 6 else c
    return [int(c[i : i + 2], 16) / 255.0 for i in (0, 2, 4, 6)]


def pose(model, clip=None, t=0.0):
    """Local bone values and slot states after applying `clip` at time `t` over the setup pose."""
    bones = [dict(b) for b in model.bones]
    slots = [{"attachment": s["attachment"], "color": _hex(s["color"])} for s in model.slots]
    if clip is not None:
        anim = model.animations[clip]
        for name, lines in anim.get("bones", {}).items():
            b = bones[model.bone_index[name]]
            setup = model.bones[model.bone_index[name]]
            for kind, keys in lines.items():
                if kind == "rotate":
                    v = _sample(keys, t, ["angle"], [0.0])
                    if v is None:
                        continue
                    if isinstance(v, tuple):
                        a0, a1, p = v[0][0], v[1][0], v[2]
                        d = (a1 - a0 + 180.0) % 360.0 - 180.0
                        value = a0 + d * p
                    else:
                        value = v[0]
                    b["rotation"] = setup["rotation"] + value
                else:
                    d = 1.0 if kind == "scale" else 0.0
                    v = _sample(keys, t, ["x", "y"], [d, d])
                    if v is None:
                        continue
                    if isinstance(v, tuple):
                        x = v[0][0] + (v[1][0] - v[0][0]) * v[2]
                        y = v[0][1] + (v[1][1] - v[0][1]) * v[2]
                    else:
                        x, y = v
                    if kind == "translate":
                        b["x"], b["y"] = setup["x"] + x, setup["y"] + y
                    elif kind == "scale":
                        b["scaleX"], b["scaleY"] = setup["scaleX"] * x, setup["scaleY"] * y
                    elif kind == "shear":
                        b["shearX"], b["shearY"] = setup["shearX"] + x, setup["shearY"] + y
        slot_index = {s["name"]: i for i, s in enumerate(model.slots)}
        for name, lines in anim.get("slots", {}).items():
            s = slots[slot_index[name]]
            keys = lines.get("attachment", [])
            current = None
            for key in keys:
                if key.get("time", 0.0) <= t:
                    current = key
            if current is not None:
                s["attachment"] = current.get("name")
            keys = lines.get("color", [])
            if keys:
                hexes = [dict(k, c=_hex(k["color"])) for k in keys]
                v = None
                if t >= hexes[0].get("time", 0.0):
                    for i, key in enumerate(hexes):
                        nxt = hexes[i + 1] if i + 1 < len(hexes) else None
                        if nxt is None or t < nxt.get("time", 0.0):
                            if nxt is None:
                                v = key["c"]
                            else:
                                t0, t1 = key.get("time", 0.0), nxt.get("time", 0.0)
                                p = _bezier_percent(key, (t - t0) / (t1 - t0))
                                v = [a + (b_ - a) * p for a, b_ in zip(key["c"], nxt["c"])]
                            break
                if v is not None:
                    s["color"] = v
    return bones, slots


def world(model, bones, sx=1.0, sy=1.0):
    """World matrices (a, b, c, d, x, y) per bone, in the skeleton node's own coordinates."""
    out = []
    for b in bones:
        rx, ry = math.radians(b["rotation"] + b["shearX"]), math.radians(b["rotation"] + 90 + b["shearY"])
        la, lb = math.cos(rx) * b["scaleX"], math.cos(ry) * b["scaleY"]
        lc, ld = math.sin(rx) * b["scaleX"], math.sin(ry) * b["scaleY"]
        if b["parent"] is None:
            out.append((la * sx, lb * sx, lc * sy, ld * sy, b["x"] * sx, b["y"] * sy))
        else:
            pa, pb, pc, pd, px, py = out[b["parent"]]
            out.append(
                (
                    pa * la + pb * lc,
                    pa * lb + pb * ld,
                    pc * la + pd * lc,
                    pc * lb + pd * ld,
                    pa * b["x"] + pb * b["y"] + px,
                    pc * b["x"] + pd * b["y"] + py,
                )
            )
    return out


def attachment_data(model, slot_i, name):
    slot = model.slots[slot_i]
    att = model.skin.get(slot["name"], {}).get(name)
    return att


def quads(model, clip=None, t=0.0, sx=1.0, sy=1.0):
    """Drawn region attachments in draw order: (slot name, region, matrix, tint rgba).

    The matrix maps the attachment's own box (centre origin, width x height) to node space."""
    bones, slots = pose(model, clip, t)
    w = world(model, bones, sx, sy)
    out = []
    for i, s in enumerate(slots):
        if not s["attachment"]:
            continue
        att = attachment_data(model, i, s["attachment"])
        if att is None or att.get("type", "region") != "region":
            continue
        region = model.regions[att.get("path", att.get("name", s["attachment"]))]
        a, b, c, d, x, y = w[model.slots[i]["bone"]]
        r = math.radians(att.get("rotation", 0.0))
        ax, ay = att.get("scaleX", 1.0), att.get("scaleY", 1.0)
        # attachment-local affine: scale, rotate, move
        ma, mb = math.cos(r) * ax, -math.sin(r) * ay
        mc, md = math.sin(r) * ax, math.cos(r) * ay
        tx, ty = att.get("x", 0.0), att.get("y", 0.0)
        m = (
            a * ma + b * mc,
            a * mb + b * md,
            c * ma + d * mc,
            c * mb + d * md,
            a * tx + b * ty + x,
            c * tx + d * ty + y,
        )
        tint = [u * v for u, v in zip(s["color"], _hex(att.get("color", "FFFFFFFF")))]
        out.append((model.slots[i]["name"], region, att, m, tint))
    return out


def corners(att, m):
    w, h = att["width"], att["height"]
    pts = []
    for px, py in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        pts.append((m[0] * px + m[1] * py + m[4], m[2] * px + m[3] * py + m[5]))
    return pts


def bounds(model, clip=None, t=0.0, sx=1.0, sy=1.0):
    xs, ys = [], []
    for _, _, att, m, _ in quads(model, clip, t, sx, sy):
        for px, py in corners(att, m):
            xs.append(px)
            ys.append(py)
    if not xs:
        return 0.0, 0.0, 0.0, 0.0
    return min(xs), min(ys), max(xs), max(ys)


def load(json_path, atlas_path):
    with open(json_path, encoding="utf-8") as f:
        doc = json.load(f)
    with open(atlas_path, encoding="utf-8") as f:
        pages = parse_atlas(f.read())
    return Model(doc, pages)
