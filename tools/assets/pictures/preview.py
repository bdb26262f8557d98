"""Composes each scene from the generated pictures at the positions, anchors and scales the scenes use.

Usage: preview [ASSETDIR [OUTDIR]] (defaults: assets, docs/assets). Writes one PNG per scene and a contact sheet.
The skeletons (drawn by the skeleton tools) appear as faint dashed outlines labelled with their file.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import contact  # noqa: E402
from art import rig as R  # noqa: E402
from scenegraph import Box, Env, Label, Layer, Note, Skeleton, Sprite, compose  # noqa: E402

SX = 0.82
STD = (SX, 1.0)


def std(k):
    return (SX * k, k)


def ell(x, y, rx, ry):
    return ("ellipse", (x, y, rx, ry))


def nurse(pos, scale):
    return Skeleton("Side_charcter.json", pos, scale,
                    [ell(0, 520, 70, 76), ("poly", [(-110, 0), (110, 0), (90, 440), (-90, 440)])], label_at=(0, 250))


def mother_walk(pos, scale):
    return Skeleton("face_hispital.json", pos, scale,
                    [ell(0, 360, 64, 70), ("poly", [(-120, -200), (120, -200), (90, 290), (-90, 290)])],
                    label_at=(0, 60))


def settings_panel():
    # the panel layer: x scale 0.82 about the window centre, moved 80 points to the left; only home shows
    return Layer((-80, 0), scale=(SX, 1.0), z=101, children=[Sprite("Setting_2.png", (60.720078, 700.334412))])


def ambulance(pos, light=1):
    return Sprite("hospital_view_ambulance new.png", pos, scale=STD, z=1, children=[
        Sprite("hospital_view_read_light_%d.png" % light, (690, 535), z=1),
        Sprite("hospital_view_tayer.png", (801, 110), rot=200),
        Sprite("hospital_view_tayer.png", (186, 110), rot=200),
    ])


def characters(x):
    return Layer((x, 0), children=[nurse((115, 30), (0.9 * SX, 0.9)), mother_walk((290, 220), (0.9 * SX, 0.9))])


def main_screen():
    root = Layer()
    root.add(Sprite("hospital_view_Background.png", (512, 384)))
    root.add(ambulance((1224, 297)))
    root.add(characters(-50))
    root.add(Sprite("Main_Title_13.png", (733, 464), scale=STD, z=1))
    root.add(Sprite("Main_play.png", (396, 409), anchor=(0.5, 0.0), scale=STD, z=2))
    root.add(Sprite("Main_sound_on.png", (156, 714), scale=STD, z=2))
    root.add(Sprite("Main_micon.png", (58, 720), scale=STD, z=2))
    return root


def language_popup():
    root = main_screen()
    pop = Layer(z=500000)
    bg = Sprite("Complete_PopupBg.png", (512, 384), scale=(1.2, 1.0))
    pop.add(bg)
    root.add(pop)
    return root, pop, bg


def popup_scene(env):
    root, pop, bg = language_popup()
    w, h = env.image("Complete_PopupBg.png").size
    bg.add(Sprite("PopUp_Box.png", (w / 2, h / 2), rot=90))
    pop.add(Sprite("PopUp_Close.png", (880, 691), scale=(1.0, 1.2), z=10))
    spots = [(269, 594), (440, 594), (605, 594), (765, 594), (269, 393), (440, 393), (605, 393), (765, 393),
             (269, 201), (440, 201), (605, 201)]
    for i, p in enumerate(spots):
        pop.add(Sprite("Language_%d.png" % i, p, scale=(0.6, 0.72)))
    return root


def hospital_arrival():
    root = Layer()
    root.add(settings_panel())
    root.add(Sprite("hospital_view_Background.png", (512, 384)))
    root.add(ambulance((529, 314), light=1))
    root.add(characters(1124 - 1174 * 0.6))
    root.add(Note("at 1.5 s (ambulance driving) and 4.6 s (walking in) at once", (512, 752)))
    return root


def telephone():
    root = Layer()
    root.add(settings_panel())
    scene = Layer(scale=(0.9, 1.0))
    root.add(scene)
    scene.add(Sprite("Phase1_Bg_ipad.png", (512, 384), scale=(1.15, 1.0)))
    scene.add(Sprite("Phase1_TeleTable.png", (155, 243)))
    scene.add(Skeleton("BG_Anaa.json", (510, -70), (1.0, 1.0),
                       [ell(0, 560, 80, 90), ("poly", [(-200, 0), (200, 0), (160, 470), (-160, 470)])],
                       label_at=(0, 300), z=5))
    scene.add(Sprite("Phase1_FullTelephone.png", (182, 299), opacity=90))
    scene.add(Box((182 - 55, 299 - 41, 110, 82)))
    bubble = Sprite("Phase1_PopUp.png", (662, 640), z=5)
    bubble.add(Sprite("hospital_view_ambulance new.png", (125, 150), scale=(0.13, 0.13)))
    scene.add(bubble)
    scene.add(Layer(z=20, children=[Sprite("Indication.png", (160, 283), scale=(0.8, 0.8))]))
    root.add(Note("the telephone (kept invisible by the game) shown faintly over the table's; red: its hit box",
                  (512, 752)))
    return root


def fix_box(env, root):
    """Sizes the telephone's hit box from its picture."""
    w, h = env.image("Phase1_FullTelephone.png").size
    for n in walk(root):
        if isinstance(n, Box) and n.rect[0] < 200:
            n.rect = (182 - w / 2, 299 - h / 2, w, h)


def walk(n):
    yield n
    for k in n.children:
        yield from walk(k)


def rotated_ellipse(cx, cy, a, b, deg, sx):
    """Points of an ellipse turned by deg on screen, in the units of a node squeezed by sx."""
    import math
    t = math.radians(deg)
    pts = []
    for i in range(36):
        u = 2 * math.pi * i / 36
        x, y = a * math.cos(u), b * math.sin(u)
        pts.append((cx + (x * math.cos(t) - y * math.sin(t)) / sx, cy + x * math.sin(t) + y * math.cos(t)))
    return pts


def rig_parts(delivery, hands="holding"):
    """The mother-and-baby rig, as the two scenes build it."""
    parts = []
    fs = (0.81 * SX, 0.81)
    hx, hy = (R.HEAD[0] - 238) / fs[0], (R.HEAD[1] - 238) / fs[1]
    face = Skeleton("face.json", (238, 238), fs, [ell(hx, hy, 60 / fs[0], 62 / fs[1])], label_at=(hx, hy), z=5)
    bx, by = (R.BABY_HEAD[0] - 278) / SX, R.BABY_HEAD[1] - 200
    body = rotated_ellipse((245 - 278) / SX, 272 - 200, 80, 44, 40, SX)
    baby = Skeleton("Baby.json", (278, 200), STD, [("poly", body), ell(bx, by, 40 / SX, 38)],
                    label_at=((240 - 278) / SX, 270 - 200), z=5)
    holding = hands == "holding"
    dn1 = Sprite("Birth_Care_dwon hand 01.png", (283, 416), anchor=(0.1, 0.85), scale=STD, z=2, visible=holding,
                 children=[Sprite("Birth_Care_dwon hand 02.png", (117, 37), anchor=(0.8, 0.9), z=2)])
    up1 = Sprite("Birth_Care_up hand 01.png", (167, 356), anchor=(0.1, 0.85), scale=STD, z=2, visible=holding,
                 children=[Sprite("Birth_Care_up hand 02.png", (80, 11), anchor=(0.1, 0.1), z=3)])
    if delivery:
        body = Sprite("Birth_Care_body.png", (558, 277), scale=(1.0, 1.0))
        parts = [face, body, dn1, up1, baby, Sprite("Birth_Care_Baby_m.png", (301, 320), scale=STD, z=2),
                 Sprite("Birth_care_RedLine.png", (370, 253), scale=STD, z=5),
                 Sprite("Birth_Care_Big_left_hand.png", (379, 364), scale=STD, z=2, visible=False),
                 Sprite("Birth_Care_Big_Right_hand.png", (310, 270), scale=STD, z=3, visible=False),
                 Sprite("Birth_Care_boobs.png", (276, 382), scale=STD, z=3, visible=False)]
    else:
        body = Sprite("Birth_Care_body.png", (530, 277), scale=(0.87, 1.0))
        parts = [face, Sprite("Birth_Care_Big_left_hand.png", (369, 374), scale=STD, visible=not holding), body,
                 dn1, up1, baby,
                 Sprite("Birth_Care_Baby_m.png", (306, 325), scale=(SX, 0.7), z=2, visible=False),
                 Sprite("Birth_care_RedLine.png", (370, 253), scale=STD, z=5),
                 Sprite("Birth_Care_Big_Right_hand.png", (310, 270), scale=STD, z=3, visible=not holding),
                 Sprite("Birth_Care_boobs.png", (276, 382), scale=STD, z=3, visible=hands == "feeding")]
        # the sweat rides on the baby's face bone: shown here at the face spot
        parts.append(Sprite("Birth_Care_Baby_m.png", (301, 336), scale=(0.9, 0.9), z=6))
    return parts


def delivery_room(opened):
    root = Layer()
    root.add(settings_panel())
    root.add(Sprite("Phase3_Bg_Ipad.png", (512, 384)))
    root.add(Layer((-230, 190), scale=(-0.5 * SX, 0.5), children=rig_parts(True)))
    root.add(Sprite("Phase3_Glass.png", (281, 605)))
    root.add(Sprite("Phase3_CurtainOpen.png", (276, 676), scale=(0.87, 1.0), opacity=255 if opened else 0))
    root.add(Sprite("Phase3_CurtainClose.png", (279, 541), scale=(0.87, 1.0), opacity=0 if opened else 255))
    root.add(Sprite("Phase3_Wodden.png", (271, 563)))
    root.add(Sprite("Phase3_chair.png", (367, 214)))
    root.add(Sprite("Phase3_Flower.png", (70, 304)))
    clock = Sprite("Phase3_clock.png", (567, 549), scale=STD, visible=not opened, children=[
        Sprite("Phase3_ClockTick.png", (78, 85), anchor=(0.5, 0.0), rot=280.0),
        Sprite("Phase3_ClockTick.png", (74, 86), anchor=(0.5, 0.0), rot=140.0),
        Sprite("Phase3_clock_Round.png", (76, 84), tint=(58, 10, 105))])
    root.add(clock)
    enter = Sprite("Phase3_EnterBtn.png", (828, 450), scale=STD if opened else (0.0, 0.0),
                   children=[Label("Enter", 30, (73, 33))])
    root.add(enter)
    return root


def birth_care(state="start"):
    root = Layer()
    root.add(settings_panel())
    s = state
    add = root.add
    add(Sprite("Birth_Care_backgrounds.png", (512, 384)))
    add(Sprite("Birth_Care_teble.png", (208, 92), z=5))
    add(Sprite("Birth_Care_baby-bad.png", (739, 143), scale=STD, z=5))
    add(Sprite("Birth_Care_baby-bad_up.png", (739, 143), scale=STD, z=6))
    add(Sprite("Birth_Care_tawol.png", (584, 104), scale=STD, z=6))
    add(Sprite("Birth_Care_weight_machine.png", (597, 500), scale=STD))
    add(Sprite("Birth_Care_weight_machine_up.png", (597, 500), scale=STD, z=5))
    add(Sprite("Birth_Care_358.png" if s == "weighing" else "Birth_Care_000.png", (604, 568), scale=STD, z=2,
               visible=s in ("weighing", "tools")))
    add(Sprite("Birth_Care_panel_duster.png", (367, 91), scale=STD, z=5))
    add(Sprite("Birth_Care_panel_stethoscope.png", (108, 73), scale=std(0.7), z=5))
    add(Sprite("Birth_Care_panel_syringe.png", (245, 69), scale=STD, z=20))
    add(Sprite("Birth_care_scissors_Panel.png", (639, 707), scale=std(0.8), z=20))
    add(Sprite("Birth_care_scissorsOpen.png", (390, 207), scale=std(0.8), z=20, visible=s == "tools"))
    add(Sprite("Birth_Care_main_stethoscope_tool.png", (319, 335), anchor=(1.0, 0.9), scale=STD, z=21,
               visible=s == "listening"))
    add(Sprite("Birth_Care_main_syringe04.png", (339, 316), scale=STD, z=21, visible=s == "tools"))
    add(Sprite("Birth_Care_xwj_3_AB4.png", (802, 446), scale=STD, z=21, visible=s == "tools"))
    add(Sprite("Birth_Care_xwj_3.png", (802, 445), scale=STD))
    add(Sprite("Birth_Care_bottle_syringe01.png", (481, 701), scale=STD))
    for i in (2, 1, 3):
        add(Sprite("Birth_Care_bottle_%d.png" % i, (500, 537) if s == "tools" else (481, 701), scale=STD,
                   rot=140 if s == "tools" else 0, visible=s == "tools"))
    add(Sprite("Birth_Care_main_syringe03.png", (575, 472), scale=STD, z=10, rot=60, visible=s == "tools"))
    add(Sprite("Birth_Care_inner_stageButton.png", (462, 497), scale=STD, z=10, visible=s == "listening"))
    add(Sprite("Birth_Care_outer_stageButton.png", (462, 497), scale=STD, z=10, visible=s == "listening"))
    add(Sprite("Birth_Care_Empty_outer_stageButton.png", (462, 497), scale=STD, z=10, visible=s == "listening"))
    hands = {"empty": "empty", "feeding": "feeding"}.get(s, "holding")
    for p in rig_parts(False, hands):
        if s == "empty" and isinstance(p, Skeleton) and p.label == "Baby.json":
            p.pos, p.rot = (735, 50), 40
        if s == "empty" and isinstance(p, Sprite) and p.file in ("Birth_care_RedLine.png", "Birth_Care_Baby_m.png"):
            p.visible = False
        add(p)
    if s == "start":
        add(Layer(z=20, children=[Sprite("Common_Indication_Hand.png", (541, 680), rot=120)]))
    if s == "tools":
        add(Note("tools at their drop spots: open scissors at the cord, filled sample syringe, result screen,"
                 " vials turned over the filling injection syringe", (512, 752)))
    if s == "listening":
        add(Note("stethoscope on the listening point, heart-beat meter half full (the fill is shown whole)",
                 (512, 752)))
        add(Box((295, 333, 25, 25)))
    return root


def main():
    assetdir = sys.argv[1] if len(sys.argv) > 1 else "assets"
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join("docs", "assets")
    os.makedirs(outdir, exist_ok=True)
    env = Env(assetdir)
    tel = telephone()
    fix_box(env, tel)
    scenes = [
        ("splash.png", Layer(children=[Sprite("Splash.png", (512, 384))]), "splash screen"),
        ("main_screen.png", main_screen(), "main screen, after the intro (title and buttons in place)"),
        ("language_popup.png", popup_scene(env), "language popup over the main screen"),
        ("settings_panel.png", settings_scene(), "settings panel"),
        ("telephone_scene.png", tel, "telephone scene, the bubble grown and the ring on the telephone"),
        ("hospital_arrival.png", hospital_arrival(), "hospital arrival"),
        ("delivery_room_closed.png", delivery_room(False), "delivery room, waiting (curtains closed, clock running)"),
        ("delivery_room.png", delivery_room(True), "delivery room, after the birth (curtains open, Enter button)"),
        ("birth_care.png", birth_care("start"), "birth care, start (holding pose, scissors hint)"),
        ("birth_care_tools.png", birth_care("tools"), "birth care, instruments at work"),
        ("birth_care_listening.png", birth_care("listening"), "birth care, heart-beat check"),
        ("birth_care_empty_arms.png", birth_care("empty"), "birth care, empty-arms pose (the baby in its bed)"),
        ("loading.png", loading_scene(), "loading overlay (English title)"),
    ]
    for name, root, title in scenes:
        compose(root, env, os.path.join(outdir, name), title)
    names = sorted((f for f in os.listdir(assetdir) if f.lower().endswith(".png") and f in produced(assetdir)),
                   key=str.lower)
    contact.sheet(names, assetdir, os.path.join(outdir, "contact_sheet.png"))


def produced(assetdir):
    """The pictures this tool's build made (listed in its manifest), not other engineers' atlas pages."""
    here = os.path.dirname(os.path.abspath(__file__))
    manifest = os.path.join(here, "..", "manifest", "pictures.md")
    names = set()
    with open(manifest) as f:
        for line in f:
            if line.startswith('- "'):
                names.add(line[3:line.index('"', 3)])
    return names


def settings_scene():
    root = birth_care("start")
    root.children = [k for k in root.children if not isinstance(k, Layer) or k.z != 20]
    row = Layer((-80, 0), scale=(SX, 1.0), z=102)
    x = 60.720078
    for k, name in enumerate(("Setting_1.png", "Setting_2.png", "Setting_3.png", "Setting_4.png", "Setting_5.png")):
        row.add(Sprite(name, (x + k * 109, 600.0)))
    for k, name in enumerate(("Setting_33.png", "Setting_44.png")):
        row.add(Sprite(name, (x + (k + 2) * 109, 500.0)))
    root.add(row)
    root.add(Note("top left: the panel as played (home only); below: the five items slid out, then the two off states",
                  (512, 752)))
    return root


def loading_scene():
    return Layer(children=[Sprite("Loading_Bgipad.png", (512, 384)), Sprite("Loading_Loading.png", (512, 200)),
                           Sprite("Title_Engilsi.png", (512, 550))])


if __name__ == "__main__":
    main()
