"""Authoring model for our skeletons: bones, slots, region attachments and clips, written out as
Spine JSON (3.8 layout) with a libGDX text atlas and one page picture.

Everything is authored in "look space": the character as it should appear on screen, y up,
degrees counter-clockwise, one unit per design point at the scale the scene shows it. When a
scene squeezes the node horizontally (the game's 0.82 `scaleX`), the root bone carries the
inverse stretch, so rotations below it keep their shapes.
"""

import base64
import hashlib
import json
import math

EASE = (0.25, 0.0, 0.75, 1.0)  # ease in and out
EASE_OUT = (0.0, 0.0, 0.58, 1.0)
EASE_IN = (0.42, 0.0, 1.0, 1.0)
STEPPED = "stepped"
LINEAR = None


def _r(value, digits=2):
    out = round(float(value), digits)
    if out == 0:
        return 0
    if out == int(out):
        return int(out)
    return out


class Bone:
    def __init__(self, name, parent, x, y, rotation, length, scale_x=1.0):
        self.name = name
        self.parent = parent
        self.wx, self.wy, self.wrot = x, y, rotation  # look-space setup pose
        self.length = length
        self.scale_x = scale_x

    def local(self):
        """Setup pose relative to the parent (parents are rigid below the root)."""
        if self.parent is None or self.parent.parent is None:
            return self.wx, self.wy, self.wrot
        p = self.parent
        dx, dy = self.wx - p.wx, self.wy - p.wy
        c, s = math.cos(math.radians(-p.wrot)), math.sin(math.radians(-p.wrot))
        return dx * c - dy * s, dx * s + dy * c, self.wrot - p.wrot

    def to_local_vector(self, dx, dy):
        """A look-space offset expressed in this bone's own frame."""
        c, s = math.cos(math.radians(-self.wrot)), math.sin(math.radians(-self.wrot))
        if self.parent is None:
            return dx, dy
        return dx * c - dy * s, dx * s + dy * c


class Region:
    def __init__(self, name, width, height, draw, centre=(0.0, 0.0)):
        self.name, self.width, self.height, self.draw = name, int(width), int(height), draw
        self.centre = centre  # the drawing's point that lands on the canvas centre


class Clip:
    def __init__(self, skeleton, name, duration, loop):
        self.skeleton, self.name, self.duration, self.loop = skeleton, name, duration, loop
        self.bones = {}  # bone -> {timeline: [keys]}
        self.slots = {}  # slot -> {timeline: [keys]}

    def _bone_line(self, bone, kind):
        assert bone in self.skeleton.bone_map, f"{self.name}: no bone {bone}"
        return self.bones.setdefault(bone, {}).setdefault(kind, [])

    def rotate(self, bone, keys):
        """keys: (time, degrees counter-clockwise added to the setup rotation[, curve])."""
        line = self._bone_line(bone, "rotate")
        for k in keys:
            line.append((k[0], (k[1],), k[2] if len(k) > 2 else EASE))
        return self

    def translate(self, bone, keys, look=True):
        """keys: (time, dx, dy[, curve]); offsets in look space unless look is False."""
        line = self._bone_line(bone, "translate")
        parent = self.skeleton.bone_map[bone].parent
        for k in keys:
            dx, dy = k[1], k[2]
            if look and parent is not None:
                dx, dy = parent.to_local_vector(dx, dy)
            line.append((k[0], (dx, dy), k[3] if len(k) > 3 else EASE))
        return self

    def scale(self, bone, keys):
        """keys: (time, sx, sy[, curve]) multiplying the setup scale."""
        line = self._bone_line(bone, "scale")
        for k in keys:
            line.append((k[0], (k[1], k[2]), k[3] if len(k) > 3 else EASE))
        return self

    def attachment(self, slot, keys):
        """keys: (time, attachment name or None)."""
        assert slot in self.skeleton.slot_map, f"{self.name}: no slot {slot}"
        line = self.slots.setdefault(slot, {}).setdefault("attachment", [])
        for t, name in keys:
            if name is not None:
                assert name in self.skeleton.attachments.get(slot, {}), f"{slot} has no {name}"
            line.append((t, name))
        return self

    def color(self, slot, keys):
        """keys: (time, "RRGGBBAA"[, curve])."""
        assert slot in self.skeleton.slot_map, f"{self.name}: no slot {slot}"
        line = self.slots.setdefault(slot, {}).setdefault("color", [])
        for k in keys:
            line.append((k[0], k[1], k[2] if len(k) > 2 else EASE))
        return self

    def blink(self, slots, at, open_name="eye_open", closed_name="eye_closed", hold=0.12):
        """Eyes shut for `hold` seconds at each time in `at` (stepped attachment keys)."""
        for slot in slots:
            keys = [(0, open_name)]
            for t in at:
                keys += [(t, closed_name), (round(t + hold, 4), open_name)]
            self.attachment(slot, keys)
        return self


class Skeleton:
    def __init__(self, name, page, root_scale_x=1.0, outline_scale=1.0):
        self.name = name
        self.page = page
        self.outline_scale = outline_scale  # the scene shows the node at this size
        self.bones = []
        self.bone_map = {}
        self.slots = []
        self.slot_map = {}
        self.regions = {}
        self.attachments = {}  # slot -> {key: dict}
        self.clips = []
        self.bone("root", None, 0, 0, 0, 0, scale_x=root_scale_x)

    # -- setup pose -------------------------------------------------------------------------
    def bone(self, name, parent, x, y, rotation=0.0, length=0.0, scale_x=1.0):
        assert name not in self.bone_map, name
        p = self.bone_map[parent] if parent else None
        b = Bone(name, p, x, y, rotation, length, scale_x)
        self.bones.append(b)
        self.bone_map[name] = b
        return b

    def slot(self, name, bone, attachment=None, color=None):
        assert name not in self.slot_map and bone in self.bone_map, name
        s = {"name": name, "bone": bone, "attachment": attachment, "color": color}
        self.slots.append(s)
        self.slot_map[name] = s
        return s

    def region(self, name, width, height, draw, centre=(0.0, 0.0)):
        if name not in self.regions:
            self.regions[name] = Region(name, width, height, draw, centre)
        return self.regions[name]

    def attach(self, slot, key, region, at, rotation=0.0, scale=(1.0, 1.0)):
        """Put `region` on `slot` under `key`, its centre at look-space `at`, turned by `rotation`."""
        bone = self.bone_map[self.slot_map[slot]["bone"]]
        reg = self.regions[region]
        dx, dy = at[0] - bone.wx, at[1] - bone.wy
        if bone.parent is None:
            lx, ly, lrot = dx, dy, rotation
        else:
            lx, ly = bone.to_local_vector(dx, dy)
            lrot = rotation - bone.wrot
        att = {"x": lx, "y": ly, "rotation": lrot, "width": reg.width, "height": reg.height}
        if scale != (1.0, 1.0):
            att["scaleX"], att["scaleY"] = scale
        if region != key:
            att["path"] = region
        self.attachments.setdefault(slot, {})[key] = att

    def clip(self, name, duration, loop=True):
        c = Clip(self, name, duration, loop)
        self.clips.append(c)
        return c

    # -- output -----------------------------------------------------------------------------
    def _complete_clips(self):
        """Every clip keys every property that any clip animates, so switching clips on a track
        leaves nothing behind from the previous one, whatever the runtime does when mixing."""
        bone_lines, slot_lines = {}, {}
        for c in self.clips:
            for b, lines in c.bones.items():
                for kind in lines:
                    bone_lines.setdefault(b, set()).add(kind)
            for s, lines in c.slots.items():
                for kind in lines:
                    slot_lines.setdefault(s, set()).add(kind)
        identity = {"rotate": (0.0,), "translate": (0.0, 0.0), "scale": (1.0, 1.0)}
        for c in self.clips:
            for b, kinds in bone_lines.items():
                for kind in kinds:
                    line = c.bones.setdefault(b, {}).setdefault(kind, [])
                    if not line:
                        line.append((0, identity[kind], LINEAR))
            for s, kinds in slot_lines.items():
                setup = self.slot_map[s]
                for kind in kinds:
                    line = c.slots.setdefault(s, {}).setdefault(kind, [])
                    if not line and kind == "attachment":
                        line.append((0, setup["attachment"]))
                    if not line and kind == "color":
                        line.append((0, setup["color"] or "FFFFFFFF", LINEAR))

    @staticmethod
    def _curve(key, curve):
        if curve is STEPPED:
            key["curve"] = "stepped"
        elif curve is not None:
            c1, c2, c3, c4 = curve
            key["curve"] = _r(c1, 3)
            if c2 != 0:
                key["c2"] = _r(c2, 3)
            if c3 != 1:
                key["c3"] = _r(c3, 3)
            if c4 != 1:
                key["c4"] = _r(c4, 3)

    def _clip_json(self, c):
        out = {}
        last = 0.0
        slots = {}
        for s in [s["name"] for s in self.slots if s["name"] in c.slots]:
            lines = {}
            for kind in ("attachment", "color"):
                keys = c.slots[s].get(kind)
                if not keys:
                    continue
                keys = sorted(keys, key=lambda k: k[0])
                js = []
                for k in keys:
                    key = {}
                    if k[0]:
                        key["time"] = _r(k[0], 4)
                    if kind == "attachment":
                        key["name"] = k[1]
                    else:
                        key["color"] = k[1]
                        if k is not keys[-1]:
                            self._curve(key, k[2])
                    js.append(key)
                    last = max(last, k[0])
                lines[kind] = js
            slots[s] = lines
        bones = {}
        for b in [b.name for b in self.bones if b.name in c.bones]:
            lines = {}
            for kind in ("rotate", "translate", "scale"):
                keys = c.bones[b].get(kind)
                if not keys:
                    continue
                keys = sorted(keys, key=lambda k: k[0])
                js = []
                for k in keys:
                    key = {}
                    if k[0]:
                        key["time"] = _r(k[0], 4)
                    if kind == "rotate":
                        if _r(k[1][0]):
                            key["angle"] = _r(k[1][0])
                    elif kind == "translate":
                        if _r(k[1][0]):
                            key["x"] = _r(k[1][0])
                        if _r(k[1][1]):
                            key["y"] = _r(k[1][1])
                    else:
                        if _r(k[1][0], 3) != 1:
                            key["x"] = _r(k[1][0], 3)
                        if _r(k[1][1], 3) != 1:
                            key["y"] = _r(k[1][1], 3)
                    if k is not keys[-1]:
                        self._curve(key, k[2])
                    js.append(key)
                    last = max(last, k[0])
                lines[kind] = js
            bones[b] = lines
        assert abs(last - c.duration) < 1e-6, f"{self.name}/{c.name}: last key {last} != {c.duration}"
        if slots:
            out["slots"] = slots
        if bones:
            out["bones"] = bones
        return out

    def to_json(self, bounds):
        self._complete_clips()
        bones = []
        for b in self.bones:
            x, y, rot = b.local()
            entry = {"name": b.name}
            if b.parent is not None:
                entry["parent"] = b.parent.name
            if b.length:
                entry["length"] = _r(b.length)
            if _r(rot):
                entry["rotation"] = _r(rot)
            if _r(x):
                entry["x"] = _r(x)
            if _r(y):
                entry["y"] = _r(y)
            if b.scale_x != 1.0:
                entry["scaleX"] = _r(b.scale_x, 4)
            bones.append(entry)
        slots = []
        for s in self.slots:
            entry = {"name": s["name"], "bone": s["bone"]}
            if s["color"]:
                entry["color"] = s["color"]
            if s["attachment"]:
                entry["attachment"] = s["attachment"]
            slots.append(entry)
        skin = {}
        for s in self.slots:
            atts = self.attachments.get(s["name"])
            if not atts:
                continue
            entry = {}
            for key in sorted(atts):
                a = atts[key]
                att = {}
                if "path" in a:
                    att["path"] = a["path"]
                for f in ("x", "y", "rotation"):
                    if _r(a[f]):
                        att[f] = _r(a[f])
                for f in ("scaleX", "scaleY"):
                    if f in a:
                        att[f] = _r(a[f], 3)
                att["width"] = a["width"]
                att["height"] = a["height"]
                entry[key] = att
            skin[s["name"]] = entry
        animations = {c.name: self._clip_json(c) for c in self.clips}
        x0, y0, x1, y1 = bounds
        doc = {
            "skeleton": {
                "hash": "",
                "spine": "3.8.99",
                "x": _r(x0),
                "y": _r(y0),
                "width": _r(x1 - x0),
                "height": _r(y1 - y0),
                "images": "./images/",
            },
            "bones": bones,
            "slots": slots,
            "skins": [{"name": "default", "attachments": skin}],
            "animations": animations,
        }
        body = json.dumps(doc, separators=(",", ":"), sort_keys=False)
        digest = base64.b64encode(hashlib.sha1(body.encode()).digest()).decode()[:27]
        doc["skeleton"]["hash"] = digest.replace("+", "/")
        return doc


def dump_json(doc):
    """Stable, diff-friendly text: one bone, slot, attachment or key per line."""
    lines = ["{"]
    sk = json.dumps(doc["skeleton"], separators=(", ", ": "))
    lines.append(f'"skeleton": {sk},')
    lines.append('"bones": [')
    lines.append(",\n".join("\t" + json.dumps(b, separators=(", ", ": ")) for b in doc["bones"]))
    lines.append("],")
    lines.append('"slots": [')
    lines.append(",\n".join("\t" + json.dumps(s, separators=(", ", ": ")) for s in doc["slots"]))
    lines.append("],")
    lines.append('"skins": [')
    skin = doc["skins"][0]
    lines.append('\t{')
    lines.append('\t\t"name": "default",')
    lines.append('\t\t"attachments": {')
    slot_texts = []
    for slot, atts in skin["attachments"].items():
        inner = ",\n".join(
            f"\t\t\t\t{json.dumps(k)}: {json.dumps(v, separators=(', ', ': '))}" for k, v in atts.items()
        )
        slot_texts.append(f"\t\t\t{json.dumps(slot)}: {{\n{inner}\n\t\t\t}}")
    lines.append(",\n".join(slot_texts))
    lines.append("\t\t}")
    lines.append("\t}")
    lines.append("],")
    lines.append('"animations": {')
    clip_texts = []
    for name, clip in doc["animations"].items():
        parts = []
        for group in ("slots", "bones"):
            if group not in clip:
                continue
            items = []
            for target, lines_ in clip[group].items():
                tl = []
                for kind, keys in lines_.items():
                    ks = ",\n".join("\t\t\t\t\t" + json.dumps(k, separators=(", ", ": ")) for k in keys)
                    tl.append(f"\t\t\t\t{json.dumps(kind)}: [\n{ks}\n\t\t\t\t]")
                items.append(f"\t\t\t{json.dumps(target)}: {{\n" + ",\n".join(tl) + "\n\t\t\t}")
            parts.append(f'\t\t"{group}": {{\n' + ",\n".join(items) + "\n\t\t}")
        clip_texts.append(f"\t{json.dumps(name)}: {{\n" + ",\n".join(parts) + "\n\t}")
    lines.append(",\n".join(clip_texts))
    lines.append("}")
    lines.append("}")
    text = "\n".join(lines) + "\n"
    assert json.loads(text) == doc
    return text
