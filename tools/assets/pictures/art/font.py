"""The label font of the delivery room's Enter button: Comfortaa Bold from Debian's fonts-comfortaa (SIL OFL 1.1)."""

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
LICENCE = "/usr/share/doc/fonts-comfortaa/copyright"


def make(reg):
    with open(FONT, "rb") as f:
        reg.file("cars.ttf", f.read(), "TrueType font", "Comfortaa Bold, a rounded friendly typeface (SIL Open Font "
                 "Licence 1.1), copied from Debian's fonts-comfortaa")
    with open(LICENCE) as f:
        reg.file("cars.ttf.LICENSE", f.read(), "text", "the licence of cars.ttf (Debian copyright file of "
                 "fonts-comfortaa: SIL Open Font Licence 1.1 for the font)")
