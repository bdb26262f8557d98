"""Side_charcter.json: the nurse who brings the mother in.

The title screen and the hospital arrival put the node at (115, 30) with scale (0.9 * scaleX,
0.9) in a layer that slides in from the right and stops at x -50; her feet stand on y 30. She
faces right, towards the mother on the trolley, and walks backwards pulling it: both hands grip
the trolley's head rail, which comes to about (186, 265) on screen.
"""

import faces
import style
from art import mix
from parts import direction, limb_region, reach
from rig import EASE_OUT, Skeleton

NODE_SCALE = 0.9
F = 1.0
HEAD = (18.0, 440.0)
TURN = 0.55
TILT = -4.0
HIP_F, KNEE_F, ANKLE_F = (14.0, 240.0), (16.0, 130.0), (18.0, 26.0)
HIP_B, ANKLE_B = (-10.0, 240.0), (-12.0, 26.0)
SHOULDER_F, ELBOW_F, HAND_F = (36.0, 362.0), (84.0, 300.0), (134.0, 262.0)
SHOULDER_B, ELBOW_B, HAND_B = (0.0, 366.0), (58.0, 306.0), (124.0, 272.0)
UNIFORM, UNIFORM_SHADE = style.NURSE_UNIFORM, style.NURSE_UNIFORM_SHADE
HAIR = mix(style.HAIR, style.OUTLINE, 0.35)


def _hair_back(p):
    p.circle(-50, 22, 24).fill(HAIR)
    p.ellipse(0, 8, 56, 60).fill(HAIR)


def _hair_front(p):
    pts = [(-54, -4), (-52, 28), (-30, 52), (2, 58), (34, 50), (54, 26), (56, -2), (40, 14), (20, 22), (-6, 16), (-30, 22), (-46, 10)]
    p.blob(pts).fill(HAIR)


def _cap(p):
    pts = [(-44, -14), (-40, 14), (-18, 26), (18, 26), (40, 14), (44, -14), (0, -6)]
    p.blob(pts).fill(style.WHITE)
    p.rrect(-4, 0, 8, 20, 1.5).fill(style.RED, outline=False)
    p.rrect(-10, 6, 20, 8, 1.5).fill(style.RED, outline=False)


def _bodice(p):
    pts = [(-44, 48), (-48, 0), (-40, -60), (0, -66), (40, -60), (48, 0), (44, 48), (20, 58), (0, 54), (-20, 58)]
    p.blob(pts).fill(UNIFORM)
    p.blob([(-22, 56), (0, 30), (22, 56), (0, 64)]).fill(style.WHITE)
    p.rrect(-42, -64, 84, 14, 6).fill(UNIFORM_SHADE)
    p.line([(6, 24), (6, -48)], width=2.5, color=UNIFORM_SHADE)
    for y in (10, -14, -36):
        p.circle(12, y, 3).fill(style.WHITE, outline=False)


def _skirt(p):
    pts = [(-42, 60), (-54, 0), (-66, -52), (0, -60), (66, -52), (54, 0), (42, 60), (0, 64)]
    p.blob(pts).fill(UNIFORM)
    p.shade(lambda: p.blob(pts), lambda: p.rrect(-70, -64, 140, 22, 4), UNIFORM_SHADE)
    p.blob(pts).stroke()


def _neck(p):
    p.limb((0, -18), (0, 20), 15, 14).fill(style.SKIN)


def _shoe(p):
    p.rrect(-16, -10, 44, 20, 9).fill(style.WHITE)


def build():
    sk = Skeleton("Side_charcter", "Side_charcter_page.png", root_scale_x=1 / 0.82, outline_scale=NODE_SCALE)
    pts = faces.face_points(HEAD, F, TURN, TILT)
    sk.bone("hips", "root", 0, 248, 90, 30)
    sk.bone("chest", "hips", 4, 262, 90, 100)
    sk.bone("neck", "chest", 12, 372, 90, 30)
    sk.bone("head", "neck", 14, 392, 90 + TILT, 100)
    sk.bone("hair", "head", HEAD[0], HEAD[1] + 40, 90 + TILT, 20)
    for name in ("eyes", "brows", "mouth"):
        sk.bone(name, "head", pts[name][0], pts[name][1], 90 + TILT)
    sk.bone("leg_back", "hips", HIP_B[0], HIP_B[1], direction(HIP_B, ANKLE_B), 200)
    sk.bone("foot_back", "leg_back", ANKLE_B[0], ANKLE_B[1], 0, 20)
    sk.bone("leg_front", "hips", HIP_F[0], HIP_F[1], direction(HIP_F, ANKLE_F), 200)
    sk.bone("foot_front", "leg_front", ANKLE_F[0], ANKLE_F[1], 0, 20)
    for side, s, e, h in (("back", SHOULDER_B, ELBOW_B, HAND_B), ("front", SHOULDER_F, ELBOW_F, HAND_F)):
        sk.bone(f"arm_{side}", "chest", s[0], s[1], direction(s, e), 70)
        sk.bone(f"forearm_{side}", f"arm_{side}", e[0], e[1], direction(e, h), 60)

    faces.add_face_regions(sk, F)
    sk.region("head", 108, 122, lambda p: p.blob([(0, 56), (40, 46), (50, 10), (44, -28), (22, -52), (0, -57), (-22, -52), (-44, -28), (-50, 10), (-40, 46)]).fill(style.SKIN))
    sk.region("hair_back", 160, 144, _hair_back, (-20, 8))
    sk.region("hair_front", 124, 76, _hair_front, (0, 26))
    sk.region("cap", 108, 56, _cap, (0, 6))
    sk.region("bodice", 112, 152, _bodice)
    sk.region("skirt", 150, 144, _skirt)
    sk.region("neck", 44, 84, _neck)
    sk.region("shoe", 56, 32, _shoe, (6, 0))
    leg_f = limb_region(sk, "leg", HIP_F, ANKLE_F, 15, 11, style.SKIN)
    leg_b = limb_region(sk, "leg_far", HIP_B, ANKLE_B, 15, 11, style.SKIN_SHADE)
    arm_f = limb_region(sk, "arm", SHOULDER_F, ELBOW_F, 14, 12, style.SKIN, cuff=(UNIFORM, 0.5))
    arm_b = limb_region(sk, "arm_far", SHOULDER_B, ELBOW_B, 14, 12, style.SKIN_SHADE, cuff=(UNIFORM_SHADE, 0.5))
    fore_f = limb_region(sk, "forearm", ELBOW_F, HAND_F, 12, 10, style.SKIN, end=(2, 2, 13, 12))
    fore_b = limb_region(sk, "forearm_far", ELBOW_B, HAND_B, 12, 10, style.SKIN_SHADE, end=(2, 2, 13, 12))

    for slot, bone, att in (
        ("hair_back", "hair", "hair_back"),
        ("arm_back", "arm_back", "arm_far"),
        ("forearm_back", "forearm_back", "forearm_far"),
        ("leg_back", "leg_back", "leg_far"),
        ("shoe_back", "foot_back", "shoe"),
        ("leg_front", "leg_front", "leg"),
        ("shoe_front", "foot_front", "shoe"),
        ("skirt", "hips", "skirt"),
        ("neck", "neck", "neck"),
        ("bodice", "chest", "bodice"),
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
        ("cap", "hair", "cap"),
        ("arm_front", "arm_front", "arm"),
        ("forearm_front", "forearm_front", "forearm"),
    ):
        color = {"cheek_left": "FFFFFF90", "cheek_right": "FFFFFF90"}.get(slot)
        sk.slot(slot, bone, att, color)

    sk.attach("hair_back", "hair_back", "hair_back", (HEAD[0] - 20, HEAD[1] + 8), rotation=TILT)
    sk.attach("hair_front", "hair_front", "hair_front", (HEAD[0] + 2, HEAD[1] + 28), rotation=TILT)
    sk.attach("cap", "cap", "cap", (HEAD[0] - 2, HEAD[1] + 66), rotation=TILT + 6)
    sk.attach("head", "head", "head", HEAD, rotation=TILT)
    sk.attach("neck", "neck", "neck", (12, 384))
    sk.attach("bodice", "bodice", "bodice", (8, 320))
    sk.attach("skirt", "skirt", "skirt", (2, 206))
    sk.attach("leg_front", "leg", "leg", leg_f)
    sk.attach("leg_back", "leg_far", "leg_far", leg_b)
    sk.attach("shoe_front", "shoe", "shoe", (ANKLE_F[0] + 6, ANKLE_F[1] - 12))
    sk.attach("shoe_back", "shoe", "shoe", (ANKLE_B[0] + 6, ANKLE_B[1] - 12))
    sk.attach("arm_front", "arm", "arm", arm_f)
    sk.attach("arm_back", "arm_far", "arm_far", arm_b)
    sk.attach("forearm_front", "forearm", "forearm", fore_f)
    sk.attach("forearm_back", "forearm_far", "forearm_far", fore_b)
    faces.attach_face(sk, HEAD, F, TURN, TILT)

    _clips(sk)
    return sk


def _hold(c, times_lift):
    """Keeps both hands on the trolley rail while the body rises and falls."""
    for side, s, e, h in (("front", SHOULDER_F, ELBOW_F, HAND_F), ("back", SHOULDER_B, ELBOW_B, HAND_B)):
        up_keys, fore_keys = [], []
        for t, lift in times_lift:
            lifted = [(p[0], p[1] + lift) for p in (s, e, h)]
            du, df = reach(*lifted, h, bend=-1) if lift else (0.0, 0.0)
            up_keys.append((t, du))
            fore_keys.append((t, df))
        c.rotate(f"arm_{side}", up_keys)
        c.rotate(f"forearm_{side}", fore_keys)


def _face(c, eyes="eye_open", mouth="mouth_smile", brows="brow"):
    c.attachment("eye_left", [(0, eyes)]).attachment("eye_right", [(0, eyes)])
    c.attachment("mouth", [(0, mouth)])
    c.attachment("brow_left", [(0, brows)]).attachment("brow_right", [(0, brows)])


def _clips(sk):
    # Walk_Back: stepping backwards to the left while she pulls the trolley, one stride per
    # 0.5 s (loops).
    c = sk.clip("Walk_Back", 1.0)
    swing = 17
    c.rotate("leg_front", [(0, swing), (0.5, -swing), (1.0, swing)])
    c.rotate("foot_front", [(0, -swing), (0.5, swing), (1.0, -swing)])
    c.rotate("leg_back", [(0, -swing), (0.5, swing), (1.0, -swing)])
    c.rotate("foot_back", [(0, swing), (0.5, -swing), (1.0, swing)])
    lift = [(0, -9), (0.25, 0), (0.5, -9), (0.75, 0), (1.0, -9)]  # low while the legs are apart
    c.translate("hips", [(t, 0, y) for t, y in lift])
    c.rotate("chest", [(0, 3), (0.25, 4.5), (0.5, 3), (0.75, 4.5), (1.0, 3)])
    _hold(c, lift)
    c.rotate("head", [(0, 0), (0.25, -2), (0.5, 0), (0.75, -2), (1.0, 0)])
    c.rotate("hair", [(0, 0), (0.3, 3), (0.55, 0), (0.8, 3), (1.0, 0)])
    _face(c)
    c.blink(["eye_left", "eye_right"], [0.6])

    # Walk_Idle_EB: standing by the trolley, breathing, one blink (loops).
    c = sk.clip("Walk_Idle_EB", 3.0)
    c.translate("chest", [(0, 0, 0), (1.5, 0, 3), (3.0, 0, 0)])
    c.scale("chest", [(0, 1, 1), (1.5, 1.02, 1.0), (3.0, 1, 1)])
    _hold(c, [(0, 0), (1.5, 3), (3.0, 0)])
    c.rotate("head", [(0, 0), (1.2, 3), (2.4, -1), (3.0, 0)])
    c.rotate("hair", [(0, 0), (1.4, -2), (3.0, 0)])
    _face(c)
    c.blink(["eye_left", "eye_right"], [1.5])

    # Ideal: a friendly nod and a big smile to the mother.
    c = sk.clip("Ideal", 2.0, loop=False)
    c.rotate("head", [(0, 0), (0.35, -8, EASE_OUT), (0.7, 2), (1.05, -6), (1.5, 0), (2.0, 0)])
    c.translate("chest", [(0, 0, 0), (0.35, 0, -3), (0.7, 0, 1), (2.0, 0, 0)])
    _hold(c, [(0, 0), (0.35, -3), (0.7, 1), (2.0, 0)])
    c.rotate("hair", [(0, 0), (0.45, 4), (0.9, -2), (2.0, 0)])
    c.attachment("eye_left", [(0, "eye_open"), (0.3, "eye_happy"), (1.5, "eye_open")])
    c.attachment("eye_right", [(0, "eye_open"), (0.3, "eye_happy"), (1.5, "eye_open")])
    c.attachment("mouth", [(0, "mouth_smile"), (0.3, "mouth_big"), (1.5, "mouth_smile")])
    c.attachment("brow_left", [(0, "brow"), (0.3, "brow_up"), (1.5, "brow")])
    c.attachment("brow_right", [(0, "brow"), (0.3, "brow_up"), (1.5, "brow")])
    for s in ("cheek_left", "cheek_right"):
        c.color(s, [(0, "FFFFFF90"), (0.4, "FFFFFFFF"), (1.4, "FFFFFFFF"), (2.0, "FFFFFF90")])
