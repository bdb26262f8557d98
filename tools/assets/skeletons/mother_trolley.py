"""face_hispital.json: the expectant mother arriving at the hospital, sitting up on a trolley.

The title screen and the hospital arrival put the node at (290, 220) with scale (0.9 * scaleX,
0.9) in the layer that slides in beside the nurse (Side_charcter.json); when it stops the node is
at (240, 220) on screen. The origin is the middle of the mattress top; the wheels stand on y 30
like the nurse's feet. Her head is at the trolley's left end, by the nurse, at about (215, 346)
on screen; the head rail that the nurse holds is at about (186, 265); the trolley reaches to
x 465 under a blanket over her legs and her round belly.
"""

import faces
import style
from art import mix
from parts import direction, limb_region
from rig import LINEAR, Skeleton

NODE_SCALE = 0.9
F = 1.05
HEAD = (-30.0, 140.0)
TURN = -0.35
TILT = 10.0
HIPS = (64.0, 20.0)
SHOULDER, ELBOW, HAND = (-6.0, 92.0), (28.0, 54.0), (78.0, 66.0)
BLANKET = style.BED
BLANKET_SHADE = mix(style.BED, style.OUTLINE, 0.2)


def _frame(p):
    for x in (-30, 220):
        p.rrect(x - 6, -170, 12, 150, 4).fill(style.METAL)
        p.rrect(x - 16, -174, 32, 10, 4).fill(style.METAL_SHADE)
        p.circle(x, -186, 13).fill(style.OUTLINE)
        p.circle(x, -186, 5).fill(style.METAL, outline=False)
    p.rrect(-40, -110, 270, 10, 4).fill(style.METAL_SHADE)
    p.rrect(-56, -30, 310, 14, 6).fill(style.METAL)


def _mattress(p):
    p.rrect(-58, -26, 312, 30, 12).fill(style.SHEET)


def _pillow(p):
    p.blob([(-40, -48), (-56, 0), (-40, 54), (0, 64), (36, 44), (44, -10), (24, -54), (-6, -60)]).fill(style.WHITE)
    p.line([(-30, 30), (-4, 40), (20, 28)], width=3, color=(222, 226, 232), smooth=True)


def _blanket(p):
    pts = [(-90, -6), (-84, 30), (-48, 58), (-10, 62), (26, 48), (80, 36), (130, 34), (150, 22), (152, -6), (60, -14)]
    p.blob(pts).fill(BLANKET)
    p.shade(lambda: p.blob(pts), lambda: p.rrect(-100, -20, 260, 16, 4), BLANKET_SHADE)
    p.blob(pts).stroke()
    p.line([(-60, 40), (-20, 30), (20, 34)], width=3, color=BLANKET_SHADE, smooth=True)
    p.line([(60, 20), (100, 14), (130, 18)], width=3, color=BLANKET_SHADE, smooth=True)


def _torso(p):
    pts = [(-40, 56), (-46, 10), (-36, -52), (0, -60), (40, -46), (46, 10), (38, 56), (0, 66)]
    p.blob(pts).fill(style.MOTHER_DRESS)
    p.blob([(-16, 58), (0, 40), (16, 58), (0, 64)]).fill(style.SKIN)


def _rail(p):
    p.rrect(-6, -48, 12, 96, 5).fill(style.METAL)
    p.rrect(-6, 30, 40, 12, 5).fill(style.METAL)
    p.circle(0, 48, 8).fill(style.METAL_SHADE)


def _neck(p):
    p.limb((0, -16), (0, 18), 15, 14).fill(style.SKIN)


def build():
    sk = Skeleton("face_hispital", "face_hispital_page.png", root_scale_x=1 / 0.82, outline_scale=NODE_SCALE)
    pts = faces.face_points(HEAD, F, TURN, TILT)
    sk.bone("trolley", "root", 0, 0, 90)
    sk.bone("hips", "root", HIPS[0], HIPS[1], direction(HIPS, (-14, 100)), 60)
    sk.bone("chest", "hips", 30, 52, direction(HIPS, (-14, 100)), 60)
    sk.bone("neck", "chest", -16, 104, 100, 20)
    sk.bone("head", "neck", -20, 120, 90 + TILT, 80)
    sk.bone("hair", "head", HEAD[0] - 8, HEAD[1] + 52, 90 + TILT, 20)
    for name in ("eyes", "brows", "mouth"):
        sk.bone(name, "head", pts[name][0], pts[name][1], 90 + TILT)
    sk.bone("arm", "chest", SHOULDER[0], SHOULDER[1], direction(SHOULDER, ELBOW), 50)
    sk.bone("forearm", "arm", ELBOW[0], ELBOW[1], direction(ELBOW, HAND), 50)

    faces.add_face_regions(sk, F)
    faces.add_mother_head_regions(sk, F)
    sk.region("frame", 330, 420, _frame, (99, -100))
    sk.region("mattress", 330, 48, _mattress, (98, -11))
    sk.region("pillow", 124, 146, _pillow)
    sk.region("blanket", 296, 104, _blanket, (31, 24))
    sk.region("torso", 104, 144, _torso)
    sk.region("rail", 60, 124, _rail, (12, 4))
    sk.region("neck", 44, 80, _neck)
    arm = limb_region(sk, "arm", SHOULDER, ELBOW, 15, 12, style.SKIN, cuff=(style.MOTHER_DRESS, 0.6))
    fore = limb_region(sk, "forearm", ELBOW, HAND, 12, 10, style.SKIN, end=(2, 0, 13, 11))

    for slot, bone, att in (
        ("frame", "trolley", "frame"),
        ("mattress", "trolley", "mattress"),
        ("pillow", "trolley", "pillow"),
        ("hair_back", "hair", "hair_back"),
        ("torso", "chest", "torso"),
        ("neck", "neck", "neck"),
        ("head", "head", "head"),
        ("cheek_left", "head", "cheek"),
        ("cheek_right", "head", "cheek"),
        ("nose", "head", "nose"),
        ("eye_left", "eyes", "eye_open"),
        ("eye_right", "eyes", "eye_open"),
        ("brow_left", "brows", "brow"),
        ("brow_right", "brows", "brow"),
        ("mouth", "mouth", "mouth_smile"),
        ("hair_front", "hair", "hair_front"),
        ("blanket", "hips", "blanket"),
        ("arm", "arm", "arm"),
        ("forearm", "forearm", "forearm"),
        ("rail", "trolley", "rail"),
    ):
        color = {"cheek_left": "FFFFFF80", "cheek_right": "FFFFFF80"}.get(slot)
        sk.slot(slot, bone, att, color)

    sk.attach("frame", "frame", "frame", (99, -100))
    sk.attach("mattress", "mattress", "mattress", (98, -11))
    sk.attach("pillow", "pillow", "pillow", (-30, 92), rotation=12)
    sk.attach("torso", "torso", "torso", (14, 60), rotation=direction(HIPS, (-14, 100)) - 90)
    sk.attach("neck", "neck", "neck", (-20, 112), rotation=10)
    sk.attach("blanket", "blanket", "blanket", (130, 24))
    sk.attach("rail", "rail", "rail", (-48, 18))
    sk.attach("arm", "arm", "arm", arm)
    sk.attach("forearm", "forearm", "forearm", fore)
    faces.attach_mother_head(sk, HEAD, F, TILT)
    faces.attach_face(sk, HEAD, F, TURN, TILT)

    _clips(sk)
    return sk


def _clips(sk):
    # Idle_EB: resting against the pillow, breathing, a hand on her belly, one blink (loops).
    c = sk.clip("Idle_EB", 3.0)
    c.rotate("chest", [(0, 0), (1.5, 1.5), (3.0, 0)])
    c.scale("chest", [(0, 1, 1), (1.5, 1.02, 1.02), (3.0, 1, 1)])
    c.rotate("head", [(0, 0), (1.1, 3), (2.3, -1), (3.0, 0)])
    c.rotate("hair", [(0, 0), (1.3, -2), (3.0, 0)])
    c.rotate("forearm", [(0, 0), (0.75, 4), (1.5, 0), (2.25, 4), (3.0, 0)])
    for s in ("eye_left", "eye_right"):
        c.attachment(s, [(0, "eye_open")])
    c.blink(["eye_left", "eye_right"], [1.4])
    c.attachment("mouth", [(0, "mouth_smile")])
    c.attachment("brow_left", [(0, "brow")]).attachment("brow_right", [(0, "brow")])

    # Idle_sad: anxious and aching: sad brows, a frown, the head sinks into the pillow, her
    # hand rubs her belly; a slow, tired blink (loops).
    c = sk.clip("Idle_sad", 3.0)
    c.rotate("chest", [(0, -1), (1.5, 1), (3.0, -1)])
    c.scale("chest", [(0, 1, 1), (1.5, 1.03, 1.02), (3.0, 1, 1)])
    c.rotate("head", [(0, 5), (1.5, 8), (3.0, 5)])
    c.translate("neck", [(0, 0, -3), (1.5, 0, -5), (3.0, 0, -3)])
    c.rotate("hair", [(0, -1), (1.6, -3), (3.0, -1)])
    c.rotate("forearm", [(0, 0), (0.5, 8), (1.0, -4), (1.5, 8), (2.0, -4), (2.5, 8), (3.0, 0)])
    c.rotate("arm", [(0, 0), (0.5, -3), (1.0, 2), (1.5, -3), (2.0, 2), (2.5, -3), (3.0, 0)])
    blink = [(0, "eye_open"), (1.9, "eye_half"), (2.05, "eye_closed"), (2.35, "eye_half"), (2.5, "eye_open")]
    c.attachment("eye_left", blink).attachment("eye_right", blink)
    c.attachment("mouth", [(0, "mouth_frown")])
    c.attachment("brow_left", [(0, "brow_sad")]).attachment("brow_right", [(0, "brow_sad")])
    for s in ("cheek_left", "cheek_right"):
        c.color(s, [(0, "FFFFFF40", LINEAR), (3.0, "FFFFFF40")])
    c.color("head", [(0, "F6F6FFFF", LINEAR), (3.0, "F6F6FFFF")])
