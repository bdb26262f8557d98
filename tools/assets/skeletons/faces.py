"""Faces shared by the grown-ups: head, hair, eyes, brows, mouths, cheeks and a sweat drop, drawn
at a size factor f (f = 1: a head 100 x 112 units). Every skeleton that has a face uses the same
slot and attachment names, so the clips read alike:

  eyes    eye_open, eye_closed, eye_happy, eye_half, eye_down, eye_squeeze
  brows   brow, brow_sad, brow_worry, brow_up
  mouth   mouth_smile, mouth_neutral, mouth_frown, mouth_open, mouth_o, mouth_big, mouth_pain,
          mouth_tired
"""

import math

import style

EYE_NAMES = ("eye_open", "eye_closed", "eye_happy", "eye_half", "eye_down", "eye_squeeze")
MOUTH_NAMES = (
    "mouth_smile",
    "mouth_neutral",
    "mouth_frown",
    "mouth_open",
    "mouth_o",
    "mouth_big",
    "mouth_pain",
    "mouth_tired",
)


def _size(v):
    return int(round(v)) + (int(round(v)) % 2)


def add_eye_regions(sk, f, lash=True):
    w, h = _size(30 * f) + 4, _size(36 * f) + 4
    rx, ry = 7.5 * f, 10.5 * f
    lw = 3.6 * f

    def eye_open(p):
        p.ellipse(0, 0, rx, ry).fill(style.EYE, outline=False)
        p.circle(2.4 * f, 3.6 * f, 2.6 * f).fill(style.WHITE, outline=False)
        p.circle(-2.2 * f, -4.0 * f, 1.2 * f).fill(style.WHITE, outline=False)

    def eye_closed(p):  # relaxed lids: a soft downward curve
        p.line([(-9 * f, 1 * f), (0, -5 * f), (9 * f, 1 * f)], width=lw, color=style.EYE, smooth=True)
        if lash:
            p.line([(-9 * f, 1 * f), (-12 * f, 4 * f)], width=lw * 0.7, color=style.EYE)

    def eye_happy(p):  # smiling eyes: an upward arc
        p.line([(-9 * f, -3 * f), (0, 5 * f), (9 * f, -3 * f)], width=lw, color=style.EYE, smooth=True)

    def eye_half(p):  # tired: heavy lid over the upper half
        c = p.c
        c.save()
        p.ellipse(0, 0, rx, ry)
        c.clip()
        p.ellipse(0, -1 * f, rx, ry).fill(style.EYE, outline=False)
        p.circle(2.0 * f, -2.0 * f, 2.0 * f).fill(style.WHITE, outline=False)
        p.rrect(-rx - 2, 0.5 * f, 2 * rx + 4, ry + 4, 1).fill(style.SKIN_SHADE, outline=False)
        c.restore()
        p.line([(-rx - 1 * f, 1 * f), (rx + 1 * f, 1 * f)], width=lw * 0.8, color=style.EYE)

    def eye_down(p):  # looking down: lowered, curved lid, pupil low
        c = p.c
        c.save()
        p.ellipse(0, 0, rx, ry)
        c.clip()
        p.ellipse(0, -3 * f, rx, ry).fill(style.EYE, outline=False)
        p.circle(1.6 * f, -5.0 * f, 1.8 * f).fill(style.WHITE, outline=False)
        p.ellipse(0, 5.5 * f, rx + 3, 7.5 * f).fill(style.SKIN_SHADE, outline=False)
        c.restore()
        p.line([(-rx - 1 * f, -1 * f), (0, -2.6 * f), (rx + 1 * f, -1 * f)], width=lw * 0.8, color=style.EYE, smooth=True)

    def eye_squeeze(p):  # pain or crying: shut tight, a sideways V
        p.line([(-8 * f, 6 * f), (6 * f, 0), (-8 * f, -6 * f)], width=lw, color=style.EYE)

    for name, fn in zip(EYE_NAMES, (eye_open, eye_closed, eye_happy, eye_half, eye_down, eye_squeeze)):
        sk.region(name, w, h, fn)


def add_brow_region(sk, f, color=style.HAIR):
    def brow(p):
        p.line([(-10 * f, -2 * f), (0, 2.5 * f), (10 * f, -1 * f)], width=3.8 * f, color=color, smooth=True)

    sk.region("brow", _size(28 * f), _size(14 * f), brow)


def add_mouth_regions(sk, f):
    lw = 3.6 * f

    def smile(p):
        p.line([(-11 * f, 3 * f), (0, -4 * f), (11 * f, 3 * f)], width=lw, color=style.OUTLINE, smooth=True)

    def neutral(p):
        p.line([(-7 * f, 1.5 * f), (0, -1.5 * f), (7 * f, 1.5 * f)], width=lw, color=style.OUTLINE, smooth=True)

    def frown(p):
        p.line([(-9 * f, -3 * f), (0, 3 * f), (9 * f, -3 * f)], width=lw, color=style.OUTLINE, smooth=True)

    def open_(p):
        p.ellipse(0, 0, 8 * f, 9 * f).fill(style.MOUTH)
        p.c.save()
        p.ellipse(0, 0, 8 * f, 9 * f)
        p.c.clip()
        p.ellipse(0, -7 * f, 6 * f, 4.5 * f).fill(style.CHEEK, outline=False)
        p.c.restore()
        p.ellipse(0, 0, 8 * f, 9 * f).stroke()

    def o(p):
        p.ellipse(0, 0, 4.5 * f, 5.5 * f).fill(style.MOUTH)

    def big(p):
        pts = [(-13 * f, 5 * f), (0, 6 * f), (13 * f, 5 * f), (9 * f, -5 * f), (0, -10 * f), (-9 * f, -5 * f)]
        p.blob(pts).fill(style.MOUTH)
        p.c.save()
        p.blob(pts)
        p.c.clip()
        p.ellipse(0, -9 * f, 7 * f, 4 * f).fill(style.CHEEK, outline=False)
        p.rrect(-12 * f, 2 * f, 24 * f, 5 * f, 1).fill(style.WHITE, outline=False)
        p.c.restore()
        p.blob(pts).stroke()

    def pain(p):
        p.rrect(-12 * f, -5 * f, 24 * f, 10 * f, 4 * f).fill(style.WHITE)
        p.line([(-11 * f, 0), (11 * f, 0)], width=lw * 0.6)
        p.line([(-4 * f, -4 * f), (-4 * f, 4 * f)], width=lw * 0.5)
        p.line([(4 * f, -4 * f), (4 * f, 4 * f)], width=lw * 0.5)

    def tired(p):
        p.line([(-8 * f, 0), (-3 * f, 1.5 * f), (3 * f, -1.0 * f), (8 * f, 0.5 * f)], width=lw * 0.9, smooth=True)

    for name, fn, (w, h) in zip(
        MOUTH_NAMES,
        (smile, neutral, frown, open_, o, big, pain, tired),
        ((34, 18), (24, 14), (28, 16), (26, 28), (16, 18), (36, 26), (34, 20), (26, 12)),
    ):
        sk.region(name, _size(w * f) + 6, _size(h * f) + 6, fn)


def add_cheek_region(sk, f):
    sk.region("cheek", _size(26 * f), _size(16 * f), lambda p: p.ellipse(0, 0, 10 * f, 6 * f).fill(style.CHEEK, outline=False))


def add_sweat_region(sk, f):
    def drop(p):
        pts = [(0, 9 * f), (4.5 * f, -1 * f), (0, -6 * f), (-4.5 * f, -1 * f)]
        p.blob(pts).fill((200, 232, 250))
        p.circle(-1.2 * f, -1.5 * f, 1.4 * f).fill(style.WHITE, outline=False)

    sk.region("sweat", _size(20 * f) + 4, _size(28 * f) + 4, drop)


HAIR_BACK_CENTRE = (0.0, -7.0)
HAIR_FRONT_CENTRE = (0.0, 34.0)


def add_mother_head_regions(sk, f):
    """Head, long brown hair and bangs of the mother, drawn about the head centre."""

    def head(p):
        pts = [(0, 56), (40, 46), (50, 10), (44, -28), (22, -52), (0, -57), (-22, -52), (-44, -28), (-50, 10), (-40, 46)]
        p.blob([(x * f, y * f) for x, y in pts]).fill(style.SKIN)

    def hair_back(p):
        half = [(0, 73), (34, 68), (58, 48), (68, 16), (70, -24), (69, -60), (62, -86), (46, -80), (28, -74), (0, -68)]
        pts = half + [(-x, y) for x, y in reversed(half[1:-1])]
        p.blob([(x * f, y * f) for x, y in pts]).fill(style.HAIR)

    def hair_front(p):
        pts = [(-52, 2), (-52, 34), (-32, 58), (0, 66), (32, 60), (52, 40), (54, 6), (44, 22), (24, 34), (4, 26), (-18, 34), (-40, 22)]
        p.blob([(x * f, y * f) for x, y in pts]).fill(style.HAIR)
        p.line([(-20 * f, 50 * f), (6 * f, 56 * f), (26 * f, 48 * f)], width=2.5 * f, color=(140, 92, 66), smooth=True)

    sk.region("head", _size(108 * f), _size(122 * f), head)
    sk.region("hair_back", _size(150 * f), _size(172 * f), hair_back, (HAIR_BACK_CENTRE[0] * f, HAIR_BACK_CENTRE[1] * f))
    sk.region("hair_front", _size(122 * f), _size(82 * f), hair_front, (HAIR_FRONT_CENTRE[0] * f, HAIR_FRONT_CENTRE[1] * f))


def attach_mother_head(sk, centre, f, tilt=0.0):
    """head, hair_back and hair_front slots: each picture's canvas centre in look space."""
    ca, sa = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def at(off):
        x, y = off[0] * f, off[1] * f
        return (centre[0] + x * ca - y * sa, centre[1] + x * sa + y * ca)

    sk.attach("head", "head", "head", centre, rotation=tilt)
    sk.attach("hair_back", "hair_back", "hair_back", at(HAIR_BACK_CENTRE), rotation=tilt)
    sk.attach("hair_front", "hair_front", "hair_front", at(HAIR_FRONT_CENTRE), rotation=tilt)


def add_nose_region(sk, f):
    sk.region("nose", _size(16 * f), _size(14 * f), lambda p: p.line([(-2 * f, 3 * f), (3 * f, -2 * f), (-1 * f, -3 * f)], width=3 * f, color=style.SKIN_SHADE, smooth=True))


def add_face_regions(sk, f):
    add_eye_regions(sk, f)
    add_brow_region(sk, f)
    add_mouth_regions(sk, f)
    add_cheek_region(sk, f)
    add_sweat_region(sk, f)
    add_nose_region(sk, f)


def face_layout(f, turn=0.0):
    """Feature centres relative to the head centre; turn (-1..1) shifts them to one side."""
    s = turn * 9 * f
    return {
        "eye_left": (-18 * f + s, 4 * f),
        "eye_right": (18 * f + s, 4 * f),
        "brow_left": (-18 * f + s, 22 * f),
        "brow_right": (18 * f + s, 22 * f),
        "mouth": (s * 1.1, -28 * f),
        "cheek_left": (-30 * f + s, -14 * f),
        "cheek_right": (30 * f + s, -14 * f),
        "nose": (s * 1.2, -9 * f),
        "sweat": (40 * f, 30 * f),
    }


def attach_face(sk, centre, f, turn=0.0, tilt=0.0, brow_tilt=(14, 24)):
    """Attachments of the face slots (slots named as in face_layout), the face turned by `tilt`
    degrees about the head centre."""
    cx, cy = centre
    lay = face_layout(f, turn)
    ca, sa = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def at(name, dx=0.0, dy=0.0):
        x, y = lay[name]
        x, y = x + dx, y + dy
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    for side in ("left", "right"):
        slot = f"eye_{side}"
        for name in EYE_NAMES:
            # the squeezed eyes point inwards: the left one as drawn, the right one turned over
            rot = 180 if (name == "eye_squeeze" and side == "right") else 0
            sk.attach(slot, name, name, at(slot), rotation=rot + tilt)
        sign = 1 if side == "left" else -1
        slot = f"brow_{side}"
        sad, worry = brow_tilt
        sk.attach(slot, "brow", "brow", at(slot), rotation=tilt)
        sk.attach(slot, "brow_sad", "brow", at(slot, 0, -1 * f), rotation=tilt + sign * sad)
        sk.attach(slot, "brow_worry", "brow", at(slot, sign * 2 * f, -3 * f), rotation=tilt + sign * worry)
        sk.attach(slot, "brow_up", "brow", at(slot, 0, 5 * f), rotation=tilt - sign * 4)
        sk.attach(f"cheek_{side}", "cheek", "cheek", at(f"cheek_{side}"), rotation=tilt)
    for name in MOUTH_NAMES:
        sk.attach("mouth", name, name, at("mouth"), rotation=tilt)
    if "nose" in sk.slot_map:
        sk.attach("nose", "nose", "nose", at("nose"), rotation=tilt)
    if "sweat" in sk.slot_map:
        sk.attach("sweat", "sweat", "sweat", at("sweat"), rotation=tilt)


def face_points(centre, f, turn=0.0, tilt=0.0):
    """Look-space centres of the features, for placing their bones."""
    cx, cy = centre
    ca, sa = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    out = {}
    for name, (x, y) in face_layout(f, turn).items():
        out[name] = (cx + x * ca - y * sa, cy + x * sa + y * ca)
    ex = [(out["eye_left"][i] + out["eye_right"][i]) / 2 for i in (0, 1)]
    bx = [(out["brow_left"][i] + out["brow_right"][i]) / 2 for i in (0, 1)]
    out["eyes"], out["brows"] = tuple(ex), tuple(bx)
    return out
