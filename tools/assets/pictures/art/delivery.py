"""The corridor outside the delivery room: wall with a big window into the room, curtains, clock, chair, plant.

The mother-and-baby rig stands behind the window glass (mirrored, half size, through the rig layer at
(-230, 190)); through the window the background shows the birth care room mirrored the same way, so the bed
lies under her.
"""

import math

from PIL import Image

from .canvas import (LW, OUT, STD, Art, circle, clipped, col, ellipse, fill, heart, highlight, limb, pil_surface,
                     poly, rrect, shade, stroke, style, tint)

OPENING = (120, 475, 480, 735)  # the window's clear opening, x0, y0, x1, y1
RIG = dict(pos=(-230.0, 190.0), scale=(-0.5 * 0.82, 0.5))  # the delivery room's rig layer
CURTAIN = tint(style.PURPLE, 0.45)
CURTAIN_SHADE = tint(style.PURPLE, 0.2)


def rig_to_screen(x, y):
    return (512 + RIG["pos"][0] + RIG["scale"][0] * (x - 512), 384 + RIG["pos"][1] + RIG["scale"][1] * (y - 384))


def room_through_window(room_img):
    """The birth care room as seen through the window: mirrored and halved exactly like the rig."""
    sx, sy = RIG["scale"]
    ox, oy = 512 + RIG["pos"][0], 384 + RIG["pos"][1]
    # screen pixel (i, j) -> room pixel (u, v); design y = 768 - pixel row
    # screen pixel (i, j) shows room pixel (u, v), with design y = 768 - pixel row on both sides
    a, c0 = 1.0 / sx, 512 - ox / sx
    e, f = 1.0 / sy, 384 - (768 - oy) / sy
    return room_img.transform((1024, 768), Image.AFFINE, (a, 0, c0, 0, e, f), resample=Image.BICUBIC)


def corridor(c, room_img):
    c.rectangle(0, 0, 1024, 768)
    c.set_source_rgba(*col(tint(style.NURSE_UNIFORM, 0.7)))
    c.fill()
    for y in range(320, 768, 56):
        c.move_to(0, y)
        c.line_to(1024, y)
        stroke(c, tint(style.NURSE_UNIFORM, 0.6), 2)
    # wainscot and floor
    c.rectangle(0, 180, 1024, 130)
    c.set_source_rgba(*col(tint(style.NURSE_UNIFORM, 0.35)))
    c.fill()
    rrect(c, -10, 300, 1044, 14, 6)
    fill(c, style.WHITE)
    c.rectangle(0, 0, 1024, 182)
    c.set_source_rgba(*col(style.FLOOR))
    c.fill()
    for i in range(14):
        c.move_to(i * 90 - 60, 0)
        c.line_to(i * 80 - 30, 182)
        stroke(c, shade(style.FLOOR, 0.88), 3)
    rrect(c, -10, 176, 1044, 14, 4)
    fill(c, style.WHITE)
    # the room seen through the window
    x0, y0, x1, y1 = OPENING
    seen = room_through_window(room_img)
    with clipped(c, lambda c: c.rectangle(x0, y0, x1 - x0, y1 - y0)):
        c.save()
        c.translate(0, 768)
        c.scale(1, -1)
        c.set_source_surface(pil_surface(seen), 0, 0)
        c.paint()
        c.restore()
        c.rectangle(x0, y0, x1 - x0, y1 - y0)
        c.set_source_rgba(*col(style.SKY, 0.12))
        c.fill()
    # the door into the delivery room, with a round window and a baby sign
    rrect(c, 770, 180, 200, 400, 14)
    fill(c, style.WHITE)
    rrect(c, 786, 180, 168, 384, 10)
    fill(c, tint(style.BLUE, 0.55))
    circle(c, 870, 500, 34)
    fill(c, tint(style.SKY, 0.3))
    highlight(c, 860, 512, 8, 14, 0.5, rot=-30)
    rrect(c, 930, 360, 14, 50, 6)
    fill(c, style.METAL_SHADE)
    rrect(c, 800, 612, 140, 64, 16)
    fill(c, style.WHITE)
    heart(c, 870, 644, 22)
    fill(c, style.RED)
    # a little poster under the clock
    rrect(c, 520, 340, 110, 120, 10)
    fill(c, style.WHITE)
    circle(c, 575, 412, 26)
    fill(c, style.SKIN)
    ellipse(c, 575, 378, 40, 22)
    fill(c, style.BABY_BLANKET)
    for dx in (-9, 9):
        circle(c, 575 + dx, 414, 3)
        c.set_source_rgba(*col(style.EYE))
        c.fill()
    c.new_path()
    c.arc_negative(575, 404, 8, -0.3, -2.8)
    stroke(c, style.MOUTH, 3)


def glass(c):
    x0, y0, x1, y1 = OPENING
    c.rectangle(x0, y0, x1 - x0, y1 - y0)
    c.set_source_rgba(*col(style.SKY, 0.22))
    c.fill()
    with clipped(c, lambda c: c.rectangle(x0, y0, x1 - x0, y1 - y0)):
        for (x, w) in ((170, 46), (236, 16), (370, 30)):
            poly(c, [(x, y0), (x + w, y0), (x + w + 160, y1), (x + 160, y1)])
            c.set_source_rgba(1, 1, 1, 0.32)
            c.fill()


def curtain_closed(c):
    x0, y0, x1, y1 = OPENING
    c.new_path()
    c.move_to(x0 - 8, y1 + 6)
    c.line_to(x1 + 8, y1 + 6)
    c.line_to(x1 + 8, y0 - 2)
    n = 9
    for i in range(n, 0, -1):
        xa = x0 - 8 + (x1 - x0 + 16) * i / n
        xb = x0 - 8 + (x1 - x0 + 16) * (i - 1) / n
        c.curve_to(xa - 6, y0 - 14, xb + 6, y0 - 14, xb, y0 - 2)
    c.close_path()
    fill(c, CURTAIN)
    for i in range(1, 9):
        x = x0 - 8 + (x1 - x0 + 16) * i / 9
        c.move_to(x, y1)
        c.line_to(x, y0 + 4)
        stroke(c, CURTAIN_SHADE, 5)
    for i in range(9):
        x = x0 + 12 + (x1 - x0) * (i + 0.5) / 9
        heart(c, x, y0 + 60 + (i % 2) * 70, 8)
        c.set_source_rgba(*col(style.WHITE, 0.6))
        c.fill()


def curtain_open(c):
    x0, y0, x1, y1 = OPENING
    for side in (-1, 1):
        xe = x0 - 8 if side < 0 else x1 + 8
        xi = xe - side * 44
        c.new_path()
        c.move_to(xe, y1 + 8)
        c.line_to(xi, y1 + 8)
        c.curve_to(xi + side * 6, y1 - 80, xe - side * 12, y0 + 120, xe - side * 26, y0 + 90)
        c.curve_to(xe - side * 36, y0 + 50, xe - side * 26, y0 - 4, xe, y0 - 4)
        c.close_path()
        fill(c, CURTAIN)
        c.move_to(xe - side * 20, y1)
        c.curve_to(xe - side * 26, y1 - 90, xe - side * 20, y0 + 150, xe - side * 17, y0 + 100)
        stroke(c, CURTAIN_SHADE, 4)
        # tie-back
        rrect(c, (xe - side * 26) - 12, y0 + 118, 24, 14, 6)
        fill(c, style.YELLOW)
    # valance
    c.new_path()
    c.move_to(x0 - 10, y1 + 10)
    c.line_to(x1 + 10, y1 + 10)
    c.line_to(x1 + 10, y1 - 26)
    n = 7
    for i in range(n, 0, -1):
        xa = x0 - 10 + (x1 - x0 + 20) * i / n
        xb = x0 - 10 + (x1 - x0 + 20) * (i - 1) / n
        c.curve_to(xa - 4, y1 - 48, xb + 4, y1 - 48, xb, y1 - 26)
    c.close_path()
    fill(c, CURTAIN_SHADE)


def frame(c):
    x0, y0, x1, y1 = OPENING
    b = 22
    c.new_path()
    c.rectangle(x0 - b, y0 - b, x1 - x0 + 2 * b, y1 - y0 + 2 * b)
    c.rectangle(x1, y0, -(x1 - x0), y1 - y0)  # the opening, the other way round: a hole
    fill(c, style.WOOD)
    c.move_to((x0 + x1) / 2, y0)
    c.line_to((x0 + x1) / 2, y1)
    stroke(c, OUT, 10)
    c.move_to((x0 + x1) / 2, y0)
    c.line_to((x0 + x1) / 2, y1)
    stroke(c, style.WOOD, 5)
    # sill
    rrect(c, x0 - b - 14, y0 - b - 18, x1 - x0 + 2 * b + 28, 22, 8)
    fill(c, shade(style.WOOD, 0.9))
    for x in (x0 + 10, x1 - 10):
        poly(c, [(x - 10, y0 - b - 18), (x + 10, y0 - b - 18), (x, y0 - b - 46)])
        fill(c, shade(style.WOOD, 0.8))


def chair(c):
    cx = 367
    for dx in (-66, 66):
        limb(c, (cx + dx, 186), (cx + dx * 1.08, 96), 6)
        fill(c, style.METAL_SHADE)
    rrect(c, cx - 84, 180, 168, 30, 14)
    fill(c, style.BLUE)
    rrect(c, cx - 74, 214, 148, 120, 26)
    fill(c, style.BLUE)
    rrect(c, cx - 60, 228, 120, 90, 20)
    fill(c, tint(style.BLUE, 0.3), True, LW * 0.6)
    rrect(c, cx - 30, 206, 60, 12, 4)
    fill(c, style.METAL_SHADE)


def flower(c):
    cx = 70
    poly(c, [(cx - 44, 250), (cx + 44, 250), (cx + 34, 178), (cx - 34, 178)])
    fill(c, (214, 120, 80))
    rrect(c, cx - 50, 242, 100, 18, 6)
    fill(c, (230, 140, 96))
    for (x, y, colr) in ((cx - 34, 380, style.RED), (cx + 4, 420, style.YELLOW), (cx + 36, 370, style.MOTHER_DRESS)):
        c.move_to(cx, 258)
        c.curve_to(cx, 320, x, y - 60, x, y)
        stroke(c, shade(style.GREEN, 0.8), 6)
        for k in range(6):
            a = math.radians(k * 60)
            circle(c, x + 13 * math.cos(a), y + 13 * math.sin(a), 10)
            fill(c, colr, True, 3)
        circle(c, x, y, 8)
        fill(c, style.YELLOW, True, 3)
    for (x, y, r) in ((cx - 22, 290, -30), (cx + 22, 300, 30)):
        c.save()
        c.translate(x, y)
        c.rotate(math.radians(r))
        ellipse(c, 0, 0, 22, 9)
        c.restore()
        fill(c, style.GREEN, True, 3)


def clock(c):
    cx, cy = 567, 549
    for dx in (-36, 36):
        circle(c, cx + dx, cy + 58, 14)
        fill(c, style.YELLOW)
    ellipse(c, cx, cy, 60, 62)
    fill(c, style.RED)
    ellipse(c, cx, cy, 50, 52)
    fill(c, style.WHITE, True, LW * 0.6)
    for i in range(12):
        a = math.radians(90 - i * 30)
        r0, r1 = (40, 48) if i % 3 == 0 else (43, 48)
        c.move_to(cx + r0 * math.cos(a), cy + r0 * math.sin(a))
        c.line_to(cx + r1 * math.cos(a), cy + r1 * math.sin(a))
        stroke(c, OUT, 4 if i % 3 == 0 else 2.5)
    for dx in (-30, 30):
        limb(c, (cx + dx * 0.7, cy - 52), (cx + dx, cy - 72), 5)
        fill(c, style.RED)


def make(reg):
    room_img = reg.images["Birth_Care_backgrounds.png"]
    a = Art(1024, 768, pos=(512, 384))
    corridor(a.ctx, room_img)
    reg.picture("Phase3_Bg_Ipad.png", a,
                "corridor outside the delivery room: big window into the room (the bed behind it), door with a heart")

    x0, y0, x1, y1 = OPENING
    a = Art.around((x0, y0, x1, y1), pos=(281, 605), pad=0)
    glass(a.ctx)
    reg.picture("Phase3_Glass.png", a, "window glass: faint blue with white shine streaks, see-through")
    a = Art.around((x0 - 10, y0 - 16, x1 + 10, y1 + 8), pos=(279, 541), scale=(0.87, 1.0), pad=2)
    curtain_closed(a.ctx)
    reg.picture("Phase3_CurtainClose.png", a, "closed curtain: lilac curtain with white hearts, drawn across the window")
    a = Art.around((x0 - 12, y0 - 6, x1 + 12, y1 + 12), pos=(276, 676), scale=(0.87, 1.0), pad=2)
    curtain_open(a.ctx)
    reg.picture("Phase3_CurtainOpen.png", a, "open curtains: lilac drapes tied back at both sides, valance on top")
    a = Art.around((x0 - 40, y0 - 70, x1 + 40, y1 + 24), pos=(271, 563), pad=2)
    frame(a.ctx)
    reg.picture("Phase3_Wodden.png", a, "wooden window frame with a centre bar and a sill")
    a = Art.around((367 - 90, 90, 367 + 90, 338), pos=(367, 214), pad=2)
    chair(a.ctx)
    reg.picture("Phase3_chair.png", a, "blue waiting-room chair")
    a = Art.around((14, 170, 126, 438), pos=(70, 304), pad=2)
    flower(a.ctx)
    reg.picture("Phase3_Flower.png", a, "potted plant with red, yellow and pink flowers")

    a = Art(152, 168, pos=(567, 549), scale=STD)
    clock(a.ctx)
    reg.picture("Phase3_clock.png", a, "red wall clock with a white face and hour marks (its hands are separate)")
    a = Art(14, 48, pos=(0, 0), anchor=(0.5, 0.0))
    c = a.ctx
    poly(c, [(-3, 2), (3, 2), (4.5, 34), (0, 46), (-4.5, 34)])
    fill(c, style.PURPLE, True, 2.5)
    reg.picture("Phase3_ClockTick.png", a, "clock hand: a slim purple pointer, its foot at the bottom middle")
    a = Art(20, 20)
    circle(a.ctx, 0, 0, 7.5)
    fill(a.ctx, style.WHITE, True, 2.5)
    reg.picture("Phase3_clock_Round.png", a, "clock centre cap: a white dot (the game tints it dark purple)")

    # "Enter" button: the game writes the word at pixel (73, 33); an arrow fills the right end
    a = Art(196, 68, pos=(0, 0), anchor=(0, 0), scale=STD)
    c = a.ctx
    w, h = 196 * 0.82, 68
    rrect(c, 3, 3, w - 6, h - 6, 30)
    c.set_source_rgba(*col(shade(style.GREEN, 0.8)))
    c.fill()
    rrect(c, 3, 9, w - 6, h - 12, 28)
    c.set_source_rgba(*col(style.GREEN))
    c.fill()
    highlight(c, 50, 50, 30, 5, 0.5)
    rrect(c, 3, 3, w - 6, h - 6, 30)
    stroke(c, OUT, LW)
    poly(c, [(122, 22), (122, 46), (144, 34)])
    fill(c, style.WHITE, True, 3)
    reg.picture("Phase3_EnterBtn.png", a, "green pill button with a white arrow at the right (the word \"Enter\" is a label)")
