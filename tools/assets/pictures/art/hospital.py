"""The hospital seen from the street, the ambulance with its tyres and flashing roof light."""

import math

from .canvas import (LW, OUT, STD, Art, circle, clipped, col, ellipse, fill, highlight, limb, poly, rrect,
                     shade, stroke, style, text, tint)
from .ui import cloud

AMB_W, AMB_H = 1000, 600
FRONT_WHEEL, REAR_WHEEL, LIGHT = (801, 110), (186, 110), (690, 535)  # raw, in the ambulance's pixels
TYRE_R = 72  # pixels of the tyre picture


def red_cross(c, cx, cy, s, color=style.RED):
    w = s * 0.36
    c.new_path()
    poly(c, [(cx - w, cy + s), (cx + w, cy + s), (cx + w, cy + w), (cx + s, cy + w), (cx + s, cy - w),
             (cx + w, cy - w), (cx + w, cy - s), (cx - w, cy - s), (cx - w, cy - w), (cx - s, cy - w),
             (cx - s, cy + w), (cx - w, cy + w)])
    fill(c, color)


def window(c, x, y, w, h, frame=style.WHITE, glass=style.SKY, r=6):
    rrect(c, x, y, w, h, r)
    fill(c, frame)
    rrect(c, x + 6, y + 6, w - 12, h - 12, r * 0.6)
    fill(c, glass, True, LW * 0.6)
    poly(c, [(x + 10, y + h - 10), (x + w * 0.45, y + h - 10), (x + 10, y + h * 0.35)])
    c.set_source_rgba(1, 1, 1, 0.5)
    c.fill()


def tree(c, x, y, s):
    rrect(c, x - s * 0.12, y, s * 0.24, s * 0.9, s * 0.08)
    fill(c, style.WOOD)
    c.new_path()
    for dx, dy, r in ((0, 1.3, 0.6), (-0.4, 1.0, 0.45), (0.4, 1.0, 0.45), (0, 0.85, 0.5)):
        c.new_sub_path()
        c.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
    c.set_source_rgba(*col(OUT))
    c.set_line_width(LW * 2)
    c.stroke_preserve()
    c.set_source_rgba(*col(style.GREEN))
    c.fill()
    highlight(c, x - s * 0.2, y + s * 1.5, s * 0.18, s * 0.1, 0.35)


def street_background(c):
    # sky, sun, clouds
    c.rectangle(0, 0, 1024, 768)
    c.set_source_rgba(*col(style.SKY))
    c.fill()
    circle(c, 930, 690, 48)
    fill(c, style.YELLOW)
    for (x, y, s) in ((120, 700, 0.9), (560, 720, 0.7), (800, 600, 0.6)):
        cloud(c, x, y, 60 * s)
    # trees behind
    for x, s in ((30, 150), (1000, 170), (760, 120)):
        tree(c, x, 150, s)
    # the hospital: main block with a wing on the right
    rrect(c, 700, 150, 290, 380, 10)
    fill(c, tint(style.WALL_HOSPITAL, 0.2))
    rrect(c, 690, 520, 310, 26, 8)
    fill(c, style.BLUE)
    for i in range(3):
        for j in range(3):
            window(c, 730 + i * 88, 200 + j * 105, 60, 70)
    rrect(c, 60, 150, 650, 490, 12)
    fill(c, style.WHITE)
    rrect(c, 48, 630, 674, 32, 10)
    fill(c, style.BLUE)
    # stripes of windows, kept clear round the entrance
    for i in range(6):
        for j in range(3):
            x, y = 90 + i * 102, 330 + j * 98
            if j == 2 and 190 < x < 420:
                continue
            window(c, x, y, 66, 70)
    # the red-cross sign
    rrect(c, 230, 512, 120, 104, 20)
    fill(c, style.WHITE)
    red_cross(c, 290, 564, 40)
    # entrance with a canopy and sliding doors
    rrect(c, 150, 150, 240, 150, 8)
    fill(c, shade(style.WALL_HOSPITAL, 0.9))
    for k in range(2):
        rrect(c, 170 + k * 102, 150, 98, 128, 6)
        fill(c, tint(style.SKY, 0.3))
        highlight(c, 200 + k * 102, 240, 12, 28, 0.5, rot=-20)
    c.move_to(270, 150)
    c.line_to(270, 278)
    stroke(c, OUT, LW)
    rrect(c, 130, 292, 280, 34, 12)
    fill(c, style.RED)
    text(c, "HOSPITAL", "round", 24, 270, 309, style.WHITE, max_w=240)
    # pavement, kerb and road
    c.rectangle(0, 120, 1024, 34)
    fill(c, (226, 220, 210), False)
    c.move_to(0, 154)
    c.line_to(1024, 154)
    stroke(c, OUT, LW)
    c.rectangle(0, 108, 1024, 14)
    fill(c, (200, 196, 190), True)
    c.rectangle(0, 0, 1024, 110)
    fill(c, (130, 136, 148), False)
    for x in range(10, 1024, 120):
        rrect(c, x, 50, 70, 10, 5)
        fill(c, style.WHITE, False)
    # bushes along the front
    for x in (440, 520, 600, 660):
        ellipse(c, x, 160, 44, 26)
        fill(c, shade(style.GREEN, 0.9))


def ambulance(c):
    """Drawn in the ambulance's own on-screen units: x = pixel * 0.82, y = pixel."""
    k = 0.82
    fw = (FRONT_WHEEL[0] * k, FRONT_WHEEL[1])
    rw = (REAR_WHEEL[0] * k, REAR_WHEEL[1])
    wrx, wry = TYRE_R * k, TYRE_R
    # shadow under the van
    ellipse(c, 420, 40, 380, 14)
    c.set_source_rgba(0, 0, 0, 0.18)
    c.fill()

    def body(c):
        c.new_path()
        c.move_to(40, 70)
        c.line_to(40, 470)
        c.curve_to(40, 495, 55, 505, 80, 505)
        c.line_to(600, 505)
        c.curve_to(620, 505, 630, 495, 630, 470)
        c.line_to(630, 400)
        c.line_to(680, 400)
        c.curve_to(710, 400, 720, 390, 735, 360)
        c.line_to(785, 250)
        c.curve_to(795, 228, 800, 210, 800, 190)
        c.line_to(800, 95)
        c.curve_to(800, 78, 792, 70, 775, 70)
        c.close_path()

    with clipped(c, body):
        body(c)
        c.set_source_rgba(*col(style.WHITE))
        c.fill()
        c.rectangle(0, 60, 820, 70)
        c.set_source_rgba(*col(style.METAL))
        c.fill()
        c.rectangle(0, 215, 820, 42)
        c.set_source_rgba(*col(style.RED))
        c.fill()
        c.rectangle(0, 257, 820, 10)
        c.set_source_rgba(*col(style.BLUE))
        c.fill()
        c.rectangle(620, 400, 200, 200)
        c.set_source_rgba(*col(tint(style.METAL, 0.4)))
        c.fill()
        for wc in (fw, rw):
            ellipse(c, wc[0], wc[1], wrx + 16, wry + 18)
            c.set_source_rgba(*col((70, 70, 80)))
            c.fill()
    body(c)
    stroke(c, OUT, LW)
    for wc in (fw, rw):
        c.new_path()
        ellipse(c, wc[0], wc[1], wrx + 16, wry + 18, 0, math.pi)
        stroke(c, OUT, LW)
        # the tyres drawn in too, so that the van still has wheels where it appears without its tyre sprites
        ellipse(c, wc[0], wc[1], wrx, wry)
        fill(c, (52, 52, 60))
        ellipse(c, wc[0], wc[1], wrx * 0.55, wry * 0.55)
        fill(c, style.METAL)
    # cross on the box, windows, doors, lights
    rrect(c, 175, 300, 190, 160, 24)
    fill(c, style.WHITE, True, LW * 0.6)
    red_cross(c, 270, 380, 62)
    rrect(c, 415, 320, 120, 120, 14)
    fill(c, tint(style.SKY, 0.1))
    highlight(c, 450, 400, 14, 30, 0.5, rot=-25)
    c.new_path()
    poly(c, [(650, 275), (650, 385), (700, 385), (760, 275)])
    fill(c, tint(style.SKY, 0.1))
    highlight(c, 680, 340, 10, 26, 0.5, rot=-30)
    c.move_to(640, 130)
    c.line_to(640, 395)
    stroke(c, OUT, LW * 0.7)
    rrect(c, 660, 200, 34, 10, 5)
    fill(c, style.METAL_SHADE, True, LW * 0.5)
    rrect(c, 772, 150, 36, 40, 10)
    fill(c, style.YELLOW)
    rrect(c, 30, 150, 22, 50, 8)
    fill(c, style.RED)
    rrect(c, 520, 505, 92, 14, 5)
    fill(c, style.METAL_SHADE)
    rrect(c, 760, 78, 62, 34, 10)
    fill(c, style.METAL_SHADE)
    rrect(c, 22, 78, 40, 30, 8)
    fill(c, style.METAL_SHADE)


def roof_light(c, on):
    """The dome sits on the roof; (0, 0) is the light's own centre."""
    cx, cy = LIGHT[0] * 0.82, LIGHT[1]
    if on:
        for i in range(8):
            a = math.radians(10 + i * 22.5)
            if math.sin(a) < 0:
                continue
            c.move_to(cx + 36 * math.cos(a), cy - 6 + 36 * math.sin(a))
            c.line_to(cx + 54 * math.cos(a), cy - 6 + 54 * math.sin(a))
            stroke(c, style.YELLOW, 7)
        ellipse(c, cx, cy - 4, 44, 30)
        c.set_source_rgba(*col(style.YELLOW, 0.35))
        c.fill()
    dome = (255, 70, 70) if on else (150, 40, 50)
    c.new_path()
    c.move_to(cx - 26, cy - 24)
    c.curve_to(cx - 26, cy + 18, cx + 26, cy + 18, cx + 26, cy - 24)
    c.close_path()
    fill(c, dome)
    highlight(c, cx - 9, cy - 6, 6, 9, 0.8 if on else 0.35, rot=-20)
    rrect(c, cx - 32, cy - 32, 64, 12, 5)
    fill(c, style.METAL_SHADE)


def make(reg):
    a = Art(1024, 768, pos=(512, 384))
    street_background(a.ctx)
    reg.picture("hospital_view_Background.png", a,
                "street in front of the hospital: white building with a red-cross sign, HOSPITAL canopy, road")

    a = Art(AMB_W, AMB_H, pos=(0, 0), anchor=(0, 0), scale=STD)
    ambulance(a.ctx)
    reg.picture("hospital_view_ambulance new.png", a,
                "ambulance facing right: white van, red stripe, red cross; wheel wells for the tyres")

    a = Art(150, 150)
    c = a.ctx
    circle(c, 0, 0, TYRE_R)
    fill(c, (52, 52, 60))
    circle(c, 0, 0, 44)
    fill(c, style.METAL)
    for i in range(5):
        ang = math.radians(90 + i * 72)
        limb(c, (0, 0), (34 * math.cos(ang), 34 * math.sin(ang)), 6, 5)
        fill(c, style.METAL_SHADE, True, LW * 0.5)
    circle(c, 0, 0, 13)
    fill(c, style.RED)
    circle(c, 0, 0, 58)
    c.set_dash([10, 12])
    stroke(c, (90, 90, 100), 5)
    c.set_dash([])
    reg.picture("hospital_view_tayer.png", a, "ambulance tyre: black tyre, grey rim with five spokes (it turns)")

    for n, on in ((1, True), (2, False)):
        a = Art.around((LIGHT[0] * 0.82 - 56, LIGHT[1] - 36, LIGHT[0] * 0.82 + 56, LIGHT[1] + 56),
                       pos=(LIGHT[0] * 0.82, LIGHT[1]), scale=STD, pad=2)
        roof_light(a.ctx, on)
        reg.picture("hospital_view_read_light_%d.png" % n, a,
                    "ambulance roof light, %s" % ("on: bright red dome with yellow rays" if on else "off: dark red dome"))
