"""face.json: the mother's head after the birth, on the mother-and-baby rig.

The rig puts the node at (238, 238) with scale (0.81 * scaleX, 0.81); the body, arms and breast
are pictures of their own, drawn under the head. The head sits above the shoulders at about
(218, 472) on screen, its chin at about y 404 over the neck of the body picture, and looks down to
the right, at the baby in her arms.
"""

import math

import faces
import style
from rig import EASE_OUT, LINEAR, STEPPED, Skeleton

NODE_SCALE = 0.81
F = 1.48  # head size factor: a head about 120 points wide on screen
CENTRE = (-24.0, 289.0)  # head centre, look space (root frame)
TILT = -8.0  # the head leans towards the baby
TURN = 0.45  # the face is turned a little to the right
NECK_BASE = (-32.0, 200.0)  # on screen about (212, 400), inside the body picture's neckline


def _along(p, angle, d):
    return (p[0] + d * math.cos(math.radians(angle)), p[1] + d * math.sin(math.radians(angle)))


def _neck(p):
    # only the part under the chin: the body picture carries the neck on into the gown
    p.limb((0, -22), (0, 26), 22, 22).fill(style.SKIN)
    p.shade(lambda: p.limb((0, -22), (0, 26), 22, 22), lambda: p.ellipse(0, 30, 30, 18), style.SKIN_SHADE)
    p.limb((0, -22), (0, 26), 22, 22).stroke()


def build():
    sk = Skeleton("face", "face_page.png", root_scale_x=1 / 0.82, outline_scale=NODE_SCALE)
    up = 90 + TILT
    pivot = _along(CENTRE, up + 180, 0.8 * 57 * F)
    neck_base = NECK_BASE
    pts = faces.face_points(CENTRE, F, TURN, TILT)

    sk.bone("neck", "root", neck_base[0], neck_base[1], 90 + TILT / 2, 44)
    sk.bone("head", "neck", pivot[0], pivot[1], up, 130)
    top = _along(CENTRE, up, 48 * F)
    sk.bone("hair", "head", top[0], top[1], up, 30)
    sk.bone("eyes", "head", pts["eyes"][0], pts["eyes"][1], up)
    sk.bone("brows", "head", pts["brows"][0], pts["brows"][1], up)
    sk.bone("mouth", "head", pts["mouth"][0], pts["mouth"][1], up)
    sk.bone("sweat", "head", pts["sweat"][0], pts["sweat"][1], up)

    faces.add_face_regions(sk, F)
    faces.add_mother_head_regions(sk, F)
    sk.region("neck", 60, 104, _neck)

    sk.slot("hair_back", "hair", "hair_back")
    sk.slot("neck", "neck", "neck")
    sk.slot("head", "head", "head")
    sk.slot("cheek_left", "head", "cheek", "FFFFFF80")
    sk.slot("cheek_right", "head", "cheek", "FFFFFF80")
    sk.slot("nose", "head", "nose")
    sk.slot("eye_left", "eyes", "eye_open")
    sk.slot("eye_right", "eyes", "eye_open")
    sk.slot("brow_left", "brows", "brow")
    sk.slot("brow_right", "brows", "brow")
    sk.slot("mouth", "mouth", "mouth_smile")
    sk.slot("hair_front", "hair", "hair_front")
    sk.slot("sweat", "sweat", None, "FFFFFF00")

    sk.attach("neck", "neck", "neck", _along(neck_base, 90 + TILT / 2, 24))
    faces.attach_mother_head(sk, CENTRE, F, TILT)
    faces.attach_face(sk, CENTRE, F, TURN, TILT)

    _clips(sk)
    return sk


def _calm(c, dur, head_amp=2.0):
    """Quiet breathing: the head rises and settles, the hair follows a little late."""
    h = dur / 2
    c.rotate("head", [(0, 0), (h, head_amp), (dur, 0)])
    c.translate("neck", [(0, 0, 0), (h, 0, 2.5), (dur, 0, 0)])
    c.rotate("hair", [(0, 0), (h * 1.2, -1.5), (dur, 0)])
    c.scale("neck", [(0, 1, 1), (h, 1.02, 1.0), (dur, 1, 1)])


def _face(c, eyes="eye_open", mouth="mouth_smile", brows="brow"):
    c.attachment("eye_left", [(0, eyes)]).attachment("eye_right", [(0, eyes)])
    c.attachment("mouth", [(0, mouth)])
    c.attachment("brow_left", [(0, brows)]).attachment("brow_right", [(0, brows)])


def _clips(sk):
    # Idle: resting, a soft smile, breathing (loops).
    c = sk.clip("Idle", 2.4)
    _calm(c, 2.4)
    _face(c)

    # Idle_EB: the same rest with one blink; the scenes queue it once before "Idle".
    c = sk.clip("Idle_EB", 2.0, loop=False)
    _calm(c, 2.0)
    c.blink(["eye_left", "eye_right"], [0.9])
    c.attachment("mouth", [(0, "mouth_smile")])
    c.attachment("brow_left", [(0, "brow")]).attachment("brow_right", [(0, "brow")])

    # Idle_Happy: a beaming smile, smiling eyes, blush, a little nod of joy; ends at rest.
    c = sk.clip("Idle_Happy", 2.0, loop=False)
    c.rotate("head", [(0, 0), (0.25, 7, EASE_OUT), (0.6, 3), (0.95, 7), (1.4, 4), (2.0, 0)])
    c.translate("neck", [(0, 0, 0), (0.2, 0, 6, EASE_OUT), (0.45, 0, 0), (0.7, 0, 5), (0.95, 0, 0), (2.0, 0, 0)])
    c.scale("mouth", [(0, 1, 1), (0.2, 1.15, 1.15), (1.6, 1.1, 1.1), (2.0, 1, 1)])
    c.rotate("hair", [(0, 0), (0.35, -4), (0.8, 2), (1.3, -1.5), (2.0, 0)])
    c.attachment("eye_left", [(0, "eye_open"), (0.1, "eye_happy"), (1.8, "eye_open")])
    c.attachment("eye_right", [(0, "eye_open"), (0.1, "eye_happy"), (1.8, "eye_open")])
    c.attachment("mouth", [(0, "mouth_smile"), (0.1, "mouth_big"), (1.75, "mouth_smile")])
    c.attachment("brow_left", [(0, "brow"), (0.1, "brow_up"), (1.8, "brow")])
    c.attachment("brow_right", [(0, "brow"), (0.1, "brow_up"), (1.8, "brow")])
    for side in ("cheek_left", "cheek_right"):
        c.color(side, [(0, "FFFFFF80"), (0.3, "FFFFFFFF"), (1.5, "FFFFFFFF"), (2.0, "FFFFFF80")])

    # Idle_sad: drooping head, sad brows, a frown, pale cheeks, a slow blink (loops).
    c = sk.clip("Idle_sad", 3.0)
    c.rotate("head", [(0, -6), (1.5, -8.5), (3.0, -6)])
    c.translate("neck", [(0, 0, -3), (1.5, 0, -5), (3.0, 0, -3)])
    c.rotate("hair", [(0, 1), (1.6, 2.5), (3.0, 1)])
    c.scale("neck", [(0, 1, 1), (1.5, 1, 1), (3.0, 1, 1)])
    c.translate("eyes", [(0, 0, -2, LINEAR), (3.0, 0, -2)])
    c.attachment("eye_left", [(0, "eye_open"), (1.8, "eye_half"), (1.95, "eye_closed"), (2.2, "eye_half"), (2.35, "eye_open")])
    c.attachment("eye_right", [(0, "eye_open"), (1.8, "eye_half"), (1.95, "eye_closed"), (2.2, "eye_half"), (2.35, "eye_open")])
    c.attachment("mouth", [(0, "mouth_frown")])
    c.attachment("brow_left", [(0, "brow_sad")]).attachment("brow_right", [(0, "brow_sad")])
    for side in ("cheek_left", "cheek_right"):
        c.color(side, [(0, "FFFFFF30", LINEAR), (3.0, "FFFFFF30")])
    c.color("head", [(0, "F2F4FFFF", LINEAR), (3.0, "F2F4FFFF")])

    # Sleep: eyes shut, head resting to one side, slow deep breaths (loops).
    c = sk.clip("Sleep", 3.0)
    c.rotate("head", [(0, 10), (1.5, 12.5), (3.0, 10)])
    c.rotate("neck", [(0, 3), (1.5, 4), (3.0, 3)])
    c.translate("neck", [(0, 0, -4), (1.5, 0, -1), (3.0, 0, -4)])
    c.scale("neck", [(0, 1, 1), (1.5, 1.04, 1), (3.0, 1, 1)])
    c.rotate("hair", [(0, -2), (1.6, -3.5), (3.0, -2)])
    c.scale("mouth", [(0, 0.8, 0.8), (1.5, 1.1, 1.1), (3.0, 0.8, 0.8)])
    _face(c, "eye_closed", "mouth_o")
    for side in ("cheek_left", "cheek_right"):
        c.color(side, [(0, "FFFFFFA0", LINEAR), (3.0, "FFFFFFA0")])

    # Idle_Down: she bends her head to watch the baby feed, blinks, and looks up again.
    c = sk.clip("Idle_Down", 3.0, loop=False)
    c.rotate("head", [(0, 0), (0.45, -11), (1.5, -12.5), (2.5, -11), (3.0, 0)])
    c.rotate("neck", [(0, 0), (0.45, -4), (2.5, -4), (3.0, 0)])
    c.translate("neck", [(0, 0, 0), (0.45, 2, -4), (2.5, 2, -4), (3.0, 0, 0)])
    c.translate("eyes", [(0, 0, 0), (0.4, 1, -3), (2.6, 1, -3), (3.0, 0, 0)])
    c.rotate("hair", [(0, 0), (0.6, 3), (1.6, 1.5), (2.7, 3), (3.0, 0)])
    c.attachment("eye_left", [(0, "eye_open"), (0.3, "eye_down"), (1.6, "eye_closed"), (1.75, "eye_down"), (2.7, "eye_open")])
    c.attachment("eye_right", [(0, "eye_open"), (0.3, "eye_down"), (1.6, "eye_closed"), (1.75, "eye_down"), (2.7, "eye_open")])
    c.attachment("mouth", [(0, "mouth_smile")])
    c.scale("mouth", [(0, 1, 1), (0.5, 0.85, 0.9), (2.5, 0.85, 0.9), (3.0, 1, 1)])
    c.attachment("brow_left", [(0, "brow")]).attachment("brow_right", [(0, "brow")])

    # Idle_Tried_EB: worn out after the birth: heavy lids, a weak smile, a bead of sweat that
    # runs down, flushed cheeks, slow breaths and a slow blink (loops).
    c = sk.clip("Idle_Tried_EB", 3.0)
    c.rotate("head", [(0, -3), (1.5, -5.5), (3.0, -3)])
    c.translate("neck", [(0, 0, -2), (1.5, 0, 2), (3.0, 0, -2)])
    c.scale("neck", [(0, 1, 1), (1.5, 1.03, 1), (3.0, 1, 1)])
    c.rotate("hair", [(0, 0.5), (1.6, 2), (3.0, 0.5)])
    blink = [(0, "eye_half"), (1.3, "eye_closed"), (1.6, "eye_half")]
    c.attachment("eye_left", blink).attachment("eye_right", blink)
    c.attachment("mouth", [(0, "mouth_tired"), (1.2, "mouth_o"), (1.8, "mouth_tired")])
    c.attachment("brow_left", [(0, "brow_sad")]).attachment("brow_right", [(0, "brow_sad")])
    c.attachment("sweat", [(0, "sweat")])
    c.color("sweat", [(0, "FFFFFF00"), (0.4, "FFFFFFFF"), (2.3, "FFFFFFFF"), (2.8, "FFFFFF00", STEPPED), (3.0, "FFFFFF00")])
    c.translate("sweat", [(0, 0, 0, LINEAR), (2.8, 3, -30, STEPPED), (3.0, 0, 0)])
    for side in ("cheek_left", "cheek_right"):
        c.color(side, [(0, "FFFFFFD0", LINEAR), (3.0, "FFFFFFD0")])
