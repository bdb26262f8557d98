"""BG_Anaa.json: the expectant mother at home, on the sofa by the telephone table.

The telephone scene puts the node at (510, -70) at window scale inside a layer squeezed to 0.9
horizontally; the root bone undoes that squeeze. She sits on the sofa of the room picture (its
seat at y 220, centred on x 510), facing us, turned a little towards the table on her left; her
head is at about (506, 470) on screen, the top of her hair near y 545, under the thought bubble
at (662, 640); her feet rest on the rug. Her own mobile phone comes out only in the clip "Phone".
"""

import faces
import style
from art import mix
from parts import direction, limb_region, reach
from rig import EASE_IN, EASE_OUT, LINEAR, Skeleton

F = 1.15
HEAD = (-4.0, 540.0)
TURN = -0.3

SHOULDER_L, ELBOW_L, HAND_L = (-58.0, 460.0), (-92.0, 385.0), (-30.0, 351.0)
SHOULDER_R, ELBOW_R, HAND_R = (58.0, 460.0), (92.0, 385.0), (30.0, 351.0)


def _legs(p):
    for sx in (-1, 1):
        p.limb((sx * 34, 40), (sx * 38, -70), 17, 13).fill(style.SKIN)
        p.ellipse(sx * 44, -80, 24, 12).fill(style.RED)
    skirt = [(-88, 20), (-84, 60), (-40, 78), (0, 80), (40, 78), (84, 60), (88, 20), (60, 6), (0, 10), (-60, 6)]
    p.blob(skirt).fill(style.MOTHER_DRESS)
    p.line([(-4, 70), (0, 18)], width=3, color=style.MOTHER_DRESS_SHADE)


def _torso(p):
    pts = [(-64, 52), (-70, 20), (-60, -40), (-50, -78), (0, -84), (50, -78), (60, -40), (70, 20), (64, 52), (30, 64), (0, 60), (-30, 64)]
    p.blob(pts).fill(style.MOTHER_DRESS)
    p.blob([(-22, 60), (0, 40), (22, 60), (0, 66)]).fill(style.SKIN)


def _belly(p):
    p.ellipse(0, 0, 74, 66).fill(style.MOTHER_DRESS)
    p.shade(lambda: p.ellipse(0, 0, 74, 66), lambda: p.ellipse(18, -22, 66, 52), style.MOTHER_DRESS_SHADE, 0.6)
    p.ellipse(0, 0, 74, 66).stroke()
    p.ellipse(-24, 24, 16, 9, 30).fill(mix(style.MOTHER_DRESS, style.WHITE, 0.35), outline=False)


def _neck(p):
    p.limb((0, -16), (0, 22), 17, 16).fill(style.SKIN)


def _phone(p):
    p.rrect(-14, -24, 28, 48, 7).fill(style.BLUE)
    p.rrect(-9, -14, 18, 30, 3).fill(style.SKY, outline=False)
    p.circle(0, -19, 2.2).fill(style.WHITE, outline=False)


def build():
    sk = Skeleton("BG_Anaa", "BG_Anaa_page.png", root_scale_x=1 / 0.9, outline_scale=1.0)
    pts = faces.face_points(HEAD, F, TURN)
    sk.bone("hips", "root", 0, 300, 90, 40)
    sk.bone("belly", "hips", 0, 335, 90, 40)
    sk.bone("chest", "hips", 0, 365, 90, 90)
    sk.bone("neck", "chest", 0, 465, 90, 20)
    sk.bone("head", "neck", 0, 487, 90, 110)
    sk.bone("hair", "head", HEAD[0], HEAD[1] + 50 * F, 90, 20)
    for name in ("eyes", "brows", "mouth", "sweat"):
        sk.bone(name, "head", pts[name][0], pts[name][1], 90)
    for side, s, e, h in (("left", SHOULDER_L, ELBOW_L, HAND_L), ("right", SHOULDER_R, ELBOW_R, HAND_R)):
        sk.bone(f"arm_{side}", "chest", s[0], s[1], direction(s, e), 80)
        sk.bone(f"forearm_{side}", f"arm_{side}", e[0], e[1], direction(e, h), 70)
        sk.bone(f"hand_{side}", f"forearm_{side}", h[0], h[1], direction(e, h), 12)

    faces.add_face_regions(sk, F)
    faces.add_mother_head_regions(sk, F)
    sk.region("legs", 200, 184, _legs, (0, -6))
    sk.region("torso", 156, 184, _torso)
    sk.region("belly", 162, 146, _belly)
    sk.region("neck", 56, 90, _neck)
    sk.region("phone", 40, 60, _phone)
    arm_l = limb_region(sk, "arm_left", SHOULDER_L, ELBOW_L, 17, 14, style.SKIN, cuff=(style.MOTHER_DRESS, 0.55))
    arm_r = limb_region(sk, "arm_right", SHOULDER_R, ELBOW_R, 17, 14, style.SKIN, cuff=(style.MOTHER_DRESS, 0.55))
    fore_l = limb_region(sk, "forearm_left", ELBOW_L, HAND_L, 14, 11, style.SKIN, end=(2, 0, 15, 13))
    fore_r = limb_region(sk, "forearm_right", ELBOW_R, HAND_R, 14, 11, style.SKIN, end=(-2, 0, 15, 13))

    for slot, bone, att in (
        ("legs", "hips", "legs"),
        ("hair_back", "hair", "hair_back"),
        ("torso", "chest", "torso"),
        ("neck", "neck", "neck"),
        ("belly", "belly", "belly"),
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
        ("sweat", "sweat", None),
        ("arm_left", "arm_left", "arm_left"),
        ("forearm_left", "forearm_left", "forearm_left"),
        ("arm_right", "arm_right", "arm_right"),
        ("phone", "hand_right", None),
        ("forearm_right", "forearm_right", "forearm_right"),
    ):
        color = {"cheek_left": "FFFFFF80", "cheek_right": "FFFFFF80", "sweat": "FFFFFF00"}.get(slot)
        sk.slot(slot, bone, att, color)

    sk.attach("legs", "legs", "legs", (0, 225))
    sk.attach("torso", "torso", "torso", (0, 407))
    sk.attach("belly", "belly", "belly", (0, 335))
    sk.attach("neck", "neck", "neck", (0, 475))
    sk.attach("arm_left", "arm_left", "arm_left", arm_l)
    sk.attach("arm_right", "arm_right", "arm_right", arm_r)
    sk.attach("forearm_left", "forearm_left", "forearm_left", fore_l)
    sk.attach("forearm_right", "forearm_right", "forearm_right", fore_r)
    sk.attach("phone", "phone", "phone", (HAND_R[0] + 2, HAND_R[1] + 14), rotation=24)
    faces.attach_mother_head(sk, HEAD, F)
    faces.attach_face(sk, HEAD, F, TURN)

    _clips(sk)
    return sk


def _rest_face(c):
    for s in ("eye_left", "eye_right"):
        c.attachment(s, [(0, "eye_open")])
    c.attachment("mouth", [(0, "mouth_smile")])
    c.attachment("brow_left", [(0, "brow")]).attachment("brow_right", [(0, "brow")])


def _clips(sk):
    # Idle_EB: she sits and breathes, rubs her belly a little, and blinks (loops).
    c = sk.clip("Idle_EB", 3.0)
    c.scale("belly", [(0, 1, 1), (1.5, 1.02, 1.02), (3.0, 1, 1)])
    c.translate("chest", [(0, 0, 0), (1.5, 0, 3), (3.0, 0, 0)])
    c.rotate("head", [(0, 0), (1.0, 3), (2.2, -1.5), (3.0, 0)])
    c.rotate("hair", [(0, 0), (1.2, -2), (2.4, 1), (3.0, 0)])
    c.rotate("forearm_left", [(0, 0), (0.8, 5), (1.6, 0), (2.4, 5), (3.0, 0)])
    c.rotate("forearm_right", [(0, 0), (1.5, -3), (3.0, 0)])
    _rest_face(c)
    c.blink(["eye_left", "eye_right"], [1.3])

    # pain: a contraction: she hunches over her belly, screws her eyes shut, grimaces and
    # cries out, trembling, with a bead of sweat (1.5 s, the scene loops it).
    c = sk.clip("pain", 1.5)
    c.translate("chest", [(0, 0, 0), (0.3, 0, -8), (1.2, 0, -8), (1.5, 0, 0)])
    c.rotate("chest", [(0, 0), (0.3, 2), (0.45, -1.5), (0.6, 2), (0.75, -1.5), (0.9, 2), (1.05, -1.5), (1.2, 1), (1.5, 0)])
    c.translate("neck", [(0, 0, 0), (0.3, 0, -8), (1.2, 0, -8), (1.5, 0, 0)])
    c.rotate("head", [(0, 0), (0.3, -9), (0.9, -6), (1.2, -9), (1.5, 0)])
    c.rotate("hair", [(0, 0), (0.35, 4), (1.5, 0)])
    c.scale("belly", [(0, 1, 1), (0.3, 1.03, 0.98), (1.2, 1.03, 0.98), (1.5, 1, 1)])
    c.rotate("arm_left", [(0, 0), (0.3, -8), (1.2, -8), (1.5, 0)])
    c.rotate("forearm_left", [(0, 0), (0.3, 14), (1.2, 14), (1.5, 0)])
    c.rotate("arm_right", [(0, 0), (0.3, 8), (1.2, 8), (1.5, 0)])
    c.rotate("forearm_right", [(0, 0), (0.3, -14), (1.2, -14), (1.5, 0)])
    for s in ("eye_left", "eye_right"):
        c.attachment(s, [(0, "eye_half"), (0.2, "eye_squeeze"), (1.3, "eye_half")])
    c.attachment("mouth", [(0, "mouth_frown"), (0.2, "mouth_pain"), (0.7, "mouth_open"), (1.0, "mouth_pain"), (1.3, "mouth_frown")])
    c.scale("mouth", [(0, 1, 1), (0.7, 1, 1), (0.85, 1.1, 1.2), (1.0, 1, 1), (1.5, 1, 1)])
    c.attachment("brow_left", [(0, "brow_worry")]).attachment("brow_right", [(0, "brow_worry")])
    c.attachment("sweat", [(0, "sweat")])
    c.color("sweat", [(0, "FFFFFF00"), (0.3, "FFFFFFFF"), (1.2, "FFFFFFFF"), (1.5, "FFFFFF00")])
    c.translate("sweat", [(0, 0, 4, LINEAR), (1.5, 0, -14)])
    c.color("head", [(0, "FFF0F0FF"), (0.4, "FFDCDCFF"), (1.2, "FFDCDCFF"), (1.5, "FFF0F0FF")])
    for s in ("cheek_left", "cheek_right"):
        c.color(s, [(0, "FFFFFF80"), (0.4, "FFFFFFFF"), (1.2, "FFFFFFFF"), (1.5, "FFFFFF80")])

    # Phone: the call for help: the phone comes out, goes to her ear, she talks, she puts it
    # away and sits back; it ends in her resting pose (3.0 s).
    c = sk.clip("Phone", 3.0, loop=False)
    c.attachment("phone", [(0, None), (0.15, "phone"), (2.85, None)])
    up, fore = reach(SHOULDER_R, ELBOW_R, HAND_R, (68, 497), bend=-1)
    mid_up, mid_fore = reach(SHOULDER_R, ELBOW_R, HAND_R, (96, 435), bend=1)
    c.rotate("arm_right", [(0, 0), (0.3, mid_up, EASE_IN), (0.7, up, EASE_OUT), (2.3, up), (2.6, mid_up, EASE_IN), (3.0, 0)])
    c.rotate("forearm_right", [(0, 0), (0.3, mid_fore, EASE_IN), (0.7, fore, EASE_OUT), (2.3, fore), (2.6, mid_fore, EASE_IN), (3.0, 0)])
    c.rotate("hand_right", [(0, 0), (0.7, -(up + fore) + 8), (2.3, -(up + fore) + 8), (3.0, 0)])
    c.rotate("head", [(0, 0), (0.7, -7), (1.2, -5), (1.7, -8), (2.3, -6), (3.0, 0)])
    c.rotate("hair", [(0, 0), (0.8, 3), (2.3, 2), (3.0, 0)])
    c.translate("chest", [(0, 0, 0), (0.7, 0, 2), (2.3, 0, 2), (3.0, 0, 0)])
    c.rotate("forearm_left", [(0, 0), (0.8, 6), (1.6, 0), (2.3, 6), (3.0, 0)])
    talk = [(0, "mouth_frown"), (0.8, "mouth_open")]
    t = 0.8
    words = ["mouth_neutral", "mouth_open", "mouth_o", "mouth_open", "mouth_neutral", "mouth_open", "mouth_o", "mouth_open", "mouth_neutral"]
    for w in words:
        t = round(t + 0.17, 3)
        talk.append((t, w))
    talk.append((2.5, "mouth_smile"))
    c.attachment("mouth", talk)
    c.attachment("brow_left", [(0, "brow_worry"), (2.4, "brow")]).attachment("brow_right", [(0, "brow_worry"), (2.4, "brow")])
    c.blink(["eye_left", "eye_right"], [1.5])
    c.color("head", [(0, "FFF0F0FF"), (1.0, "FFFFFFFF"), (3.0, "FFFFFFFF")])
