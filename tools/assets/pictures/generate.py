"""Draws every picture, particle file and the font of the app package into OUTDIR."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import registry  # noqa: E402
from art import birthcare, delivery, font, hospital, particles, rig, telephone, ui  # noqa: E402

# the delivery room looks into the birth care room, so the room is drawn first
MODULES = [ui, hospital, telephone, birthcare, rig, delivery, particles, font]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: build OUTDIR")
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    reg = registry.Registry(outdir)
    for m in MODULES:
        m.make(reg)
    here = os.path.dirname(os.path.abspath(__file__))
    reg.manifest(os.path.join(here, "..", "manifest", "pictures.md"))


if __name__ == "__main__":
    main()
