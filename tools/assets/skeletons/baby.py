"""Baby.json: the new-born in its mother's arms.

The rig puts the node at (278, 200) with the standard scale (scaleX, 1). The baby lies on its
back along the mother's forearm, head up to the right: the face is at about (304, 328) on screen,
where the scene's sweat picture (bone "front_face" plus (-10, -10)) and the wiping, listening and
cuddling hints are, the chest at about (262, 292) where the blood sample and the injection go,
and the cord leaves the belly to the right, under the cut mark at (370, 253). Turned by 40 degrees
(clockwise on screen) at (735, 50) it lies flat in its bed, head to the right.
"""

import math

import style
from art import mix
from rig import EASE_OUT, LINEAR, STEPPED, Skeleton

AXIS = 40.0  # the body's head-ward direction, look space
TILT = AXIS - 90.0  # pictures drawn upright are turned by this
HIPS = (-58.7, 58.6)  # look space; the upright frame's origin
SKIN = mix(style.SKIN, style.CHEEK, 0.42)  # a rosy new-born, apart from the mother's arms round it
CORD = (214, 224, 232)


def U(x, y):
    """Upright frame (baby standing, facing us, hips at the origin) to look space."""
    a = math.radians(TILT)
    return (HIPS[0] + x * math.cos(a) - y * math.sin(a), HIPS[1] + x * math.sin(a) + y * math.cos(a))


def _dir(a, b):
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def _limb_region(sk, name, a, b, r0, r1, end=None):
    """A limb between upright points a and b, optional hand or foot (dx, dy, rx, ry) at b."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    pa, pb = (a[0] - mx, a[1] - my), (b[0] - mx, b[1] - my)
    span = max(abs(pa[0]), abs(pa[1]), abs(pb[0]), abs(pb[1]))
    extra = max(r0, r1) + (max(end[2], end[3]) + max(abs(end[0]), abs(end[1])) if end else 0)
    size = int(2 * (span + extra) + 12)

    def draw(p):
        p.limb(pa, pb, r0, r1).fill(SKIN)
        if end:
            p.ellipse(pb[0] + end[0], pb[1] + end[1], end[2], end[3]).fill(SKIN)

    sk.region(name, size + size % 2, size + size % 2, draw)
    return (mx, my)


def _head(p):
    for sx in (-1, 1):
        p.ellipse(sx * 37, -2, 8, 10).fill(SKIN)
        p.ellipse(sx * 37, -2, 3.5, 5).fill(style.SKIN_SHADE, outline=False)
    p.ellipse(0, 0, 40, 37).fill(SKIN)


def _hair(p):
    pts = [(-10, -6), (-12, 4), (-4, 12), (6, 12), (12, 4), (8, -4), (2, -2), (4, 4), (-2, 4), (-4, -2)]
    p.blob(pts).fill(style.HAIR)


def _torso(p):
    p.ellipse(0, 0, 31, 42).fill(SKIN)
    p.shade(lambda: p.ellipse(0, 0, 31, 42), lambda: p.ellipse(14, -16, 26, 30), style.SKIN_SHADE, 0.35)
    p.ellipse(0, 0, 31, 42).stroke()


def _cloth(p):
    outline = [(0, 76), (30, 70), (44, 40), (46, 0), (42, -40), (30, -64), (0, -72), (-30, -64), (-42, -40), (-46, 0), (-44, 40), (-30, 70)]
    p.blob(outline).fill(style.BABY_CLOTH)
    p.c.save()
    p.blob(outline)
    p.c.clip()
    p.blob([(-48, 60), (10, 40), (48, 10), (48, 80), (-48, 80)]).fill(mix(style.BABY_CLOTH, style.WHITE, 0.45))
    p.c.restore()
    p.line([(-40, 54), (8, 36), (44, 8)], width=3, smooth=True)
    p.line([(-30, -20), (-6, -30), (18, -24)], width=3, color=mix(style.BABY_CLOTH, style.OUTLINE, 0.35), smooth=True)
    p.line([(-26, -44), (0, -52), (22, -46)], width=3, color=mix(style.BABY_CLOTH, style.OUTLINE, 0.35), smooth=True)
    p.blob(outline).stroke()


def _eye_regions(sk):
    def eye_open(p):
        p.ellipse(0, 0, 6.5, 8).fill(style.EYE, outline=False)
        p.circle(2.2, 3, 2.4).fill(style.WHITE, outline=False)
        p.circle(-1.8, -3, 1.1).fill(style.WHITE, outline=False)

    def eye_closed(p):
        p.line([(-8, 2), (0, -4), (8, 2)], width=3.2, color=style.EYE, smooth=True)

    def eye_squeeze(p):  # crying: screwed shut, with a crease
        p.line([(-8, -3), (0, 3), (8, -3)], width=3.6, color=style.EYE, smooth=True)
        p.line([(-6, 6), (0, 8), (6, 6)], width=2.0, color=style.SKIN_SHADE, smooth=True)

    def eye_half(p):
        p.c.save()
        p.ellipse(0, 0, 6.5, 8)
        p.c.clip()
        p.ellipse(0, -2, 6.5, 8).fill(style.EYE, outline=False)
        p.rrect(-9, 0, 18, 10, 1).fill(style.SKIN_SHADE, outline=False)
        p.c.restore()
        p.line([(-7, 0.5), (7, 0.5)], width=2.8, color=style.EYE)

    for name, fn in (("eye_open", eye_open), ("eye_closed", eye_closed), ("eye_squeeze", eye_squeeze), ("eye_half", eye_half)):
        sk.region(name, 28, 28, fn)

    def tear(p):
        pts = [(0, 7), (3.6, -1), (0, -5), (-3.6, -1)]
        p.blob(pts).fill((190, 226, 248))

    sk.region("tear", 18, 22, tear)


def _mouth_regions(sk):
    def smile(p):
        p.line([(-7, 2), (0, -3), (7, 2)], width=3.0, smooth=True)

    def cry(p):
        pts = [(-11, 6), (0, 8), (11, 6), (8, -6), (0, -11), (-8, -6)]
        p.blob(pts).fill(style.MOUTH)
        p.c.save()
        p.blob(pts)
        p.c.clip()
        p.ellipse(0, -10, 7, 5).fill(style.CHEEK, outline=False)
        p.c.restore()
        p.blob(pts).stroke()

    def o(p):
        p.ellipse(0, 0, 3.8, 4.4).fill(style.MOUTH)

    def yawn(p):
        p.ellipse(0, 0, 6.5, 9).fill(style.MOUTH)
        p.c.save()
        p.ellipse(0, 0, 6.5, 9)
        p.c.clip()
        p.ellipse(0, -8, 5, 4).fill(style.CHEEK, outline=False)
        p.c.restore()
        p.ellipse(0, 0, 6.5, 9).stroke()

    def sleep(p):
        p.line([(-4, 1), (0, -1.5), (4, 1)], width=2.6, smooth=True)

    for name, fn, w, h in (
        ("mouth_smile", smile, 24, 16),
        ("mouth_cry", cry, 32, 28),
        ("mouth_o", o, 16, 16),
        ("mouth_yawn", yawn, 22, 28),
        ("mouth_sleep", sleep, 16, 12),
    ):
        sk.region(name, w, h, fn)


CORD = (206, 218, 240)  # bluish white, as a cord is: never mistaken for an arm or a leg
CORD_STRIPE = (150, 168, 206)
CORD_CENTRE = (10.0, 76.0)  # look space
CORD_PATH = [(-38, 60), (-14, 70), (14, 86), (38, 92), (58, 78)]  # look space, ends under the cut mark


def _cord(p):
    pts = [(x - CORD_CENTRE[0], y - CORD_CENTRE[1]) for x, y in CORD_PATH]
    p.line(pts, width=16, color=style.OUTLINE, smooth=True)
    p.line(pts, width=16 - 4 * 1.4, color=CORD, smooth=True)
    for (x0, y0), (x1, y1) in zip(pts[1:-1], pts[2:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        p.line([(mx - 2, my - 4), (mx + 2, my + 4)], width=2, color=CORD_STRIPE)
    cx, cy = pts[0][0] + 10, pts[0][1] + 4
    p.rrect(cx - 6, cy - 10, 12, 20, 3).fill(style.YELLOW)


def build():
    sk = Skeleton("Baby", "Baby_page.png", root_scale_x=1 / 0.82, outline_scale=1.0)

    def bone(name, parent, at, direction=90.0, length=0.0):
        x, y = U(*at)
        return sk.bone(name, parent, x, y, direction + TILT, length)

    bone("body", "root", (0, 0), 90, 40)
    bone("chest", "body", (0, 40), 90, 30)
    bone("cloth", "body", (0, 0), 90, 30)
    bone("head", "chest", (0, 74), 90, 70)
    bone("front_face", "head", (-1, 122), 90, 10)
    bone("eyes", "head", (0, 112), 90)
    bone("tears", "eyes", (0, 104), 90)
    bone("mouth", "head", (0, 90), 90)
    # fists up by the face, as a new-born holds them; they never reach down to the mother's arms
    shoulder_f, elbow_f, hand_f = (23, 62), (34, 46), (24, 70)
    shoulder_b, elbow_b, hand_b = (-23, 62), (-34, 46), (-24, 70)
    bone("arm_front", "chest", shoulder_f, _dir(shoulder_f, elbow_f), 26)
    bone("hand_front", "arm_front", elbow_f, _dir(elbow_f, hand_f), 24)
    bone("arm_back", "chest", shoulder_b, _dir(shoulder_b, elbow_b), 26)
    bone("hand_back", "arm_back", elbow_b, _dir(elbow_b, hand_b), 24)
    # the legs drawn up, knees out and feet together, as a new-born lies: they stay on the bottom
    hip_f, knee_f, foot_f = (12, 4), (24, -10), (6, -20)
    hip_b, knee_b, foot_b = (-12, 4), (-22, -10), (-4, -20)
    bone("leg_front", "body", hip_f, _dir(hip_f, knee_f), 30)
    bone("foot_front", "leg_front", knee_f, _dir(knee_f, foot_f), 28)
    bone("leg_back", "body", hip_b, _dir(hip_b, knee_b), 30)
    bone("foot_back", "leg_back", knee_b, _dir(knee_b, foot_b), 28)

    # pictures
    sk.region("head", 104, 88, _head)
    sk.region("hair", 40, 36, _hair)
    sk.region("torso", 74, 96, _torso)
    sk.region("cloth", 104, 160, _cloth)
    sk.region("cord", 124, 64, _cord)
    sk.region("cheek", 22, 14, lambda p: p.ellipse(0, 0, 8, 5).fill(style.CHEEK, outline=False))
    _eye_regions(sk)
    _mouth_regions(sk)
    limbs = {
        "arm_front": ("arm", _limb_region(sk, "arm", shoulder_f, elbow_f, 9.5, 8)),
        "hand_front": ("hand", _limb_region(sk, "hand", elbow_f, hand_f, 8, 7, (0, 0, 9, 9))),
        "leg_front": ("leg", _limb_region(sk, "leg", hip_f, knee_f, 14, 12)),
        "foot_front": ("foot", _limb_region(sk, "foot", knee_f, foot_f, 10.5, 8.5, (-3, -3, 11, 8))),
        "arm_back": ("arm_far", _limb_region(sk, "arm_far", shoulder_b, elbow_b, 9.5, 8)),
        "hand_back": ("hand_far", _limb_region(sk, "hand_far", elbow_b, hand_b, 8, 7, (0, 0, 9, 9))),
        "leg_back": ("leg_far", _limb_region(sk, "leg_far", hip_b, knee_b, 14, 12)),
        "foot_back": ("foot_far", _limb_region(sk, "foot_far", knee_b, foot_b, 10.5, 8.5, (3, -3, 11, 8))),
    }

    # draw order: far limbs, body, near legs, cord, cloth, near arm, head
    for slot, b, att in (
        ("arm_back", "arm_back", "arm_far"),
        ("hand_back", "hand_back", "hand_far"),
        ("leg_back", "leg_back", "leg_far"),
        ("foot_back", "foot_back", "foot_far"),
        ("torso", "chest", "torso"),
        ("leg_front", "leg_front", "leg"),
        ("foot_front", "foot_front", "foot"),
        ("cord", "body", "cord"),
        ("cloth", "cloth", None),
        ("arm_front", "arm_front", "arm"),
        ("hand_front", "hand_front", "hand"),
        ("head", "head", "head"),
        ("hair", "head", "hair"),
        ("cheek_left", "head", "cheek"),
        ("cheek_right", "head", "cheek"),
        ("eye_left", "eyes", "eye_open"),
        ("eye_right", "eyes", "eye_open"),
        ("tear_left", "tears", None),
        ("tear_right", "tears", None),
        ("mouth", "mouth", "mouth_smile"),
    ):
        color = {"cheek_left": "FFFFFFB0", "cheek_right": "FFFFFFB0", "tear_left": "FFFFFF00", "tear_right": "FFFFFF00"}.get(slot)
        sk.slot(slot, b, att, color)

    for slot, (region, (mx, my)) in limbs.items():
        sk.attach(slot, region, region, U(mx, my), rotation=TILT)
    sk.attach("torso", "torso", "torso", U(0, 38), rotation=TILT)
    sk.attach("cloth", "cloth", "cloth", U(0, 6), rotation=TILT)
    sk.attach("cord", "cord", "cord", CORD_CENTRE)
    sk.attach("head", "head", "head", U(0, 108), rotation=TILT)
    sk.attach("hair", "hair", "hair", U(2, 142), rotation=TILT)
    for side, sx in (("left", -1), ("right", 1)):
        sk.attach(f"cheek_{side}", "cheek", "cheek", U(sx * 24, 98), rotation=TILT)
        for name in ("eye_open", "eye_closed", "eye_squeeze", "eye_half"):
            sk.attach(f"eye_{side}", name, name, U(sx * 15, 112), rotation=TILT)
        sk.attach(f"tear_{side}", "tear", "tear", U(sx * 23, 104), rotation=TILT)
    for name in ("mouth_smile", "mouth_cry", "mouth_o", "mouth_yawn", "mouth_sleep"):
        sk.attach("mouth", name, name, U(0, 90), rotation=TILT)

    _clips(sk)
    return sk


NAKED = ("arm_front", "hand_front", "arm_back", "hand_back")


def _dressed(c, cloth):
    """Cloth on or off; under the cloth the arms are tucked in and the cord is gone."""
    c.attachment("cloth", [(0, "cloth" if cloth else None)])
    c.attachment("cord", [(0, None if cloth else "cord")])
    for slot, att in zip(NAKED, ("arm", "hand", "arm_far", "hand_far")):
        c.attachment(slot, [(0, None if cloth else att)])


def _face(c, eyes, mouth):
    c.attachment("eye_left", [(0, eyes)]).attachment("eye_right", [(0, eyes)])
    c.attachment("mouth", [(0, mouth)])


def _crying(c, dur):
    """Sobbing: the head shakes, the mouth wails, tears run, the face goes red."""
    q = dur / 4
    c.rotate("head", [(0, 0), (q, 5), (2 * q, 0), (3 * q, -5), (dur, 0)])
    c.scale("mouth", [(0, 1, 1), (q, 1.18, 1.12), (2 * q, 0.92, 0.95), (3 * q, 1.18, 1.12), (dur, 1, 1)])
    c.scale("chest", [(0, 1, 1), (2 * q, 1.04, 1.03), (dur, 1, 1)])
    _face(c, "eye_squeeze", "mouth_cry")
    for side in ("tear_left", "tear_right"):
        c.attachment(side, [(0, "tear")])
        c.color(side, [(0, "FFFFFF00"), (0.25 * dur, "FFFFFFFF"), (0.8 * dur, "FFFFFFFF"), (dur, "FFFFFF00")])
    c.translate("tears", [(0, 0, 0, LINEAR), (dur, -6, -10, STEPPED)])
    c.color("head", [(0, "FFE6E6FF"), (2 * q, "FFD2D2FF"), (dur, "FFE6E6FF")])
    for side in ("cheek_left", "cheek_right"):
        c.color(side, [(0, "FFFFFFE0", LINEAR), (dur, "FFFFFFE0")])


def _calm(c, dur, amp=2.0):
    h = dur / 2
    c.rotate("head", [(0, 0), (h, amp), (dur, 0)])
    c.scale("chest", [(0, 1, 1), (h, 1.03, 1.02), (dur, 1, 1)])
    c.scale("cloth", [(0, 1, 1), (h, 1.02, 1.015), (dur, 1, 1)])


SIDE = 24.0  # how far the head turns towards the breast while feeding


def _side_hold(c, dur):
    """Held towards the breast, sucking in small pulls."""
    c.rotate("head", [(0, SIDE), (dur / 2, SIDE + 2), (dur, SIDE)])
    c.translate("head", [(0, -4, 4, LINEAR), (dur, -4, 4)])
    c.translate("eyes", [(0, -6, 1, LINEAR), (dur, -6, 1)])
    c.translate("mouth", [(0, -10, 2, LINEAR), (dur, -10, 2)])
    keys = []
    t = 0.0
    while t + 0.15 < dur - 1e-6:
        keys += [(round(t, 3), 1, 1), (round(t + 0.15, 3), 0.8, 1.15)]
        t += 0.3
    keys.append((dur, 1, 1))
    c.scale("mouth", keys)
    c.attachment("mouth", [(0, "mouth_o")])
    c.scale("chest", [(0, 1, 1), (dur / 2, 1.02, 1.015), (dur, 1, 1)])


def _clips(sk):
    # Cry: just born, bare, kicking and wailing (loops).
    c = sk.clip("Cry", 1.2)
    _crying(c, 1.2)
    _dressed(c, cloth=False)
    c.rotate("arm_front", [(0, 0), (0.3, -28), (0.6, 0), (0.9, -22), (1.2, 0)])
    c.rotate("hand_front", [(0, 0), (0.3, 20), (0.6, 0), (0.9, 16), (1.2, 0)])
    c.rotate("arm_back", [(0, 0), (0.3, 24), (0.6, 0), (0.9, 30), (1.2, 0)])
    c.rotate("hand_back", [(0, 0), (0.3, -18), (0.6, 0), (0.9, -22), (1.2, 0)])
    c.rotate("leg_front", [(0, 0), (0.3, 16), (0.6, -6), (0.9, 14), (1.2, 0)])
    c.rotate("foot_front", [(0, 0), (0.3, -20), (0.6, 6), (0.9, -16), (1.2, 0)])
    c.rotate("leg_back", [(0, 0), (0.3, -10), (0.6, 12), (0.9, -8), (1.2, 0)])
    c.rotate("foot_back", [(0, 0), (0.3, 14), (0.6, -14), (0.9, 10), (1.2, 0)])

    # Cry_Cloth: wrapped in the towel, still crying; the bundle squirms (loops).
    c = sk.clip("Cry_Cloth", 1.2)
    _crying(c, 1.2)
    _dressed(c, cloth=True)
    c.scale("cloth", [(0, 1, 1), (0.3, 1.03, 0.98), (0.6, 0.98, 1.02), (0.9, 1.03, 0.98), (1.2, 1, 1)])
    c.rotate("cloth", [(0, 0), (0.3, 1.5), (0.9, -1.5), (1.2, 0)])

    # Idle_Normal_Cloth: calm in the towel, looking about, one blink (loops).
    c = sk.clip("Idle_Normal_Cloth", 2.0)
    _calm(c, 2.0)
    _dressed(c, cloth=True)
    c.blink(["eye_left", "eye_right"], [1.1], hold=0.14)
    c.attachment("mouth", [(0, "mouth_smile")])

    # Feeding, four clips the scene plays one after the other (4.0 s in all): turn to the
    # breast, suck with a blink, suck with contented half-closed eyes, turn back.
    c = sk.clip("Idle_Normal_to_Side_1", 0.8, loop=False)
    _dressed(c, cloth=True)
    c.rotate("head", [(0, 0), (0.8, SIDE)])
    c.translate("head", [(0, 0, 0), (0.8, -4, 4)])
    c.translate("eyes", [(0, 0, 0), (0.6, -6, 1)])
    c.translate("mouth", [(0, 0, 0), (0.6, -10, 2)])
    c.scale("mouth", [(0, 1, 1, LINEAR), (0.8, 1, 1)])
    c.scale("chest", [(0, 1, 1, LINEAR), (0.8, 1, 1)])
    _face(c, "eye_open", "mouth_smile")
    c.attachment("mouth", [(0, "mouth_smile"), (0.5, "mouth_o")])

    c = sk.clip("Idle_Normal_to_Side_2_EB", 1.2, loop=False)
    _dressed(c, cloth=True)
    _side_hold(c, 1.2)
    c.blink(["eye_left", "eye_right"], [0.6], hold=0.15)

    c = sk.clip("Idle_Normal_to_Side_2", 1.0, loop=False)
    _dressed(c, cloth=True)
    _side_hold(c, 1.0)
    c.attachment("eye_left", [(0, "eye_open"), (0.2, "eye_half")])
    c.attachment("eye_right", [(0, "eye_open"), (0.2, "eye_half")])
    for side in ("cheek_left", "cheek_right"):
        c.color(side, [(0, "FFFFFFB0"), (0.5, "FFFFFFFF"), (1.0, "FFFFFFB0")])

    c = sk.clip("Idle_Normal_to_Side_4", 1.0, loop=False)
    _dressed(c, cloth=True)
    c.rotate("head", [(0, SIDE), (0.7, -2), (1.0, 0)])
    c.translate("head", [(0, -4, 4), (0.7, 0, 0)])
    c.translate("eyes", [(0, -6, 1), (0.6, 0, 0)])
    c.translate("mouth", [(0, -10, 2), (0.6, 0, 0)])
    c.scale("mouth", [(0, 1, 1), (0.3, 1.1, 1.1), (1.0, 1, 1)])
    c.scale("chest", [(0, 1, 1), (0.5, 1.03, 1.02), (1.0, 1, 1)])
    c.attachment("eye_left", [(0, "eye_half"), (0.2, "eye_open")])
    c.attachment("eye_right", [(0, "eye_half"), (0.2, "eye_open")])
    c.attachment("mouth", [(0, "mouth_o"), (0.25, "mouth_smile")])

    # Idle_To_Sleep_Cloth: a big yawn, the eyes droop and close.
    c = sk.clip("Idle_To_Sleep_Cloth", 1.5, loop=False)
    _dressed(c, cloth=True)
    c.rotate("head", [(0, 0), (0.5, 6, EASE_OUT), (1.0, 3), (1.5, 4)])
    c.scale("mouth", [(0, 1, 1), (0.2, 0.9, 0.9), (0.55, 1.2, 1.25), (0.9, 1, 1), (1.5, 1, 1)])
    c.scale("chest", [(0, 1, 1), (0.55, 1.05, 1.03), (1.0, 1, 1), (1.5, 1, 1)])
    c.attachment("mouth", [(0, "mouth_smile"), (0.2, "mouth_yawn"), (0.95, "mouth_sleep")])
    c.attachment("eye_left", [(0, "eye_open"), (0.2, "eye_squeeze"), (0.9, "eye_half"), (1.2, "eye_closed")])
    c.attachment("eye_right", [(0, "eye_open"), (0.2, "eye_squeeze"), (0.9, "eye_half"), (1.2, "eye_closed")])

    # Sleep_Cloth: fast asleep, slow breaths (loops).
    c = sk.clip("Sleep_Cloth", 3.0)
    _dressed(c, cloth=True)
    c.rotate("head", [(0, 4), (1.5, 5.5), (3.0, 4)])
    c.scale("chest", [(0, 1, 1), (1.5, 1.04, 1.03), (3.0, 1, 1)])
    c.scale("cloth", [(0, 1, 1), (1.5, 1.03, 1.02), (3.0, 1, 1)])
    c.scale("mouth", [(0, 1, 1), (1.5, 1.2, 1.2), (3.0, 1, 1)])
    _face(c, "eye_closed", "mouth_sleep")
