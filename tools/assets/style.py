"""One look for the whole package: the palette and line weights every picture and skeleton generator uses.

Flat cartoon: filled shapes with soft rounded corners, one warm dark outline, no gradients except the
gentle two-tone shading below. Colours are (r, g, b) in 0..255.
"""

OUTLINE = (74, 52, 40)
OUTLINE_WIDTH = 4  # design points at scale 1

SKIN = (246, 201, 168)
SKIN_SHADE = (232, 174, 138)
CHEEK = (244, 150, 150)
HAIR = (107, 63, 42)
EYE = (58, 40, 32)
MOUTH = (196, 82, 92)

MOTHER_DRESS = (242, 141, 178)
MOTHER_DRESS_SHADE = (220, 112, 152)
NURSE_UNIFORM = (79, 195, 184)
NURSE_UNIFORM_SHADE = (56, 160, 150)
BABY_BLANKET = (255, 224, 138)
BABY_CLOTH = (160, 214, 245)

WALL_HOME = (255, 236, 214)
WALL_HOSPITAL = (223, 243, 248)
FLOOR = (214, 178, 140)
FLOOR_HOSPITAL = (190, 214, 222)
BED = (142, 201, 240)
SHEET = (250, 250, 252)
WOOD = (190, 132, 86)
METAL = (188, 196, 204)
METAL_SHADE = (140, 150, 160)

RED = (232, 72, 72)
GREEN = (110, 200, 110)
BLUE = (84, 150, 230)
YELLOW = (255, 210, 80)
ORANGE = (255, 160, 70)
PURPLE = (170, 120, 220)
WHITE = (255, 255, 255)
SKY = (168, 220, 250)

BUTTON = (255, 190, 60)
BUTTON_SHADE = (230, 150, 30)
PANEL = (255, 248, 236)
PANEL_EDGE = (230, 170, 120)
