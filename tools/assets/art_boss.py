"""boss.png: four 48 x 48 cells of the armoured overlord who guards the last arena. The game
draws it three times as large (144 x 144 on screen) and shows cell 0; the other cells are the
same figure with its core and cannon charging, for any later use.

The enemy table gives it a 96 x 120 box centred on it: at three times the size that is the cell's
columns 8-39 and rows 4-43, so its feet stand on row 43.
"""

from canvas import sheet
from sprite_kit import Cell

FEET_ROW = 43


def overlord(f):
    c = Cell()
    glow = ["R", "o", "y", "o"][f]
    glow_core = ["o", "y", "W", "y"][f]

    # cape behind, falling to the ground in folds
    c.poly([(26, 15), (38, 15), (44, 28), (47, 42), (42, 41), (38, 43), (34, 41), (28, 38)],
           "R", "R", "r", lx=-1, ly=-0.2, cut=(0.2, -0.1))
    o = c.out
    for x0, y0, x1, y1 in ((38, 22, 42, 39), (35, 25, 37, 38), (41, 26, 45, 40)):
        o.line(x0, y0, x1, y1, "r")

    # back leg and back arm (claw), darker
    c.limb((30, 31), (32, 37), 3.6, "g", "G", "n")
    c.limb((32, 37), (32, 41), 3.2, "g", "G", "n")
    c.box(29, 39, 9, 4, "G", "n", "k")
    c.limb((34, 20), (38, 28), 2.6, "g", "G", "n")
    c.poly([(36, 27), (41, 27), (42, 32), (40, 34), (38, 31), (36, 33), (35, 30)], "l", "g", "G")

    # front leg
    c.limb((21, 31), (18, 37), 4.0, "l", "g", "G")
    c.limb((18, 37), (19, 41), 3.4, "l", "g", "G")
    c.poly([(11, 39), (14, 37), (24, 37), (25, 42), (11, 42)], "l", "g", "G")
    c.blob(18.5, 36.5, 3, 2.5, "P", "p", "n")  # knee guard

    # torso: a heavy breastplate with a burning core
    c.poly([(15, 16), (34, 16), (35, 24), (31, 33), (18, 33), (14, 24)], "l", "g", "G")
    c.box(17, 29, 16, 4, "g", "G", "n")
    o.rect(17, 30, 16, 1, "k")
    c.blob(24.5, 23, 4.5, 4.5, "g", "G", "n")
    lay = c.layer()
    lay.disc(24.5, 23, 3.3, glow)
    lay.disc(24, 22.5, 1.8, glow_core)
    c.add(lay, outline=None)
    for x, y in ((18, 19), (31, 19), (19, 27), (30, 27)):
        o.put(x, y, "W")

    # head: a horned skull helm
    horns = c.layer()
    horns.capsule(18, 7, 13, 4, 1.8, "Y")
    horns.capsule(13, 4, 12, 0, 1.3, "Y")
    horns.capsule(30, 7, 35, 4, 1.8, "Y")
    horns.capsule(35, 4, 37, 0, 1.3, "Y")
    horns.shade(horns.solid(), "W", "Y", "S")
    c.add(horns)
    c.poly([(17, 4), (31, 4), (33, 8), (32, 14), (16, 14), (15, 8)], "W", "l", "g")
    # eyes: slanted slits that glow
    o.polygon([(17, 8), (22, 9), (22, 11), (17, 10)], "k")
    o.polygon([(25, 9), (30, 8), (30, 10), (25, 11)], "k")
    o.rect(18, 9, 3, 1, glow)
    o.rect(26, 9, 3, 1, glow)
    o.put(18, 9, glow_core)
    o.put(26, 9, glow_core)
    o.rect(23, 5, 2, 6, "g")
    # jaw with teeth
    c.box(18, 13, 12, 4, "l", "g", "G")
    for x in range(19, 29, 2):
        o.put(x, 14, "W")
        o.put(x + 1, 14, "k")

    # shoulders: spiked pauldrons
    for cx, big in ((13.5, True), (35, False)):
        rx = 6 if big else 5
        cy = 19
        spike = c.layer()
        spike.polygon([(cx - 2, cy - 3), (cx + (-4 if big else 4), cy - 8), (cx + 2, cy - 3)], "W")
        spike.shade(spike.solid(), "W", "l", "g")
        c.add(spike)
        c.blob(cx, cy, rx, 4.5, "P", "p", "n")
        o.rect(int(cx - rx + 2), cy + 2, int(2 * rx - 3), 1, "n")

    # front arm: a great cannon pointing left
    c.limb((16, 19), (13, 24), 2.8, "l", "g", "G")
    c.box(3, 22, 15, 8, "W", "l", "g")
    c.box(0, 21, 5, 10, "l", "g", "G")
    c.box(11, 21, 3, 10, "P", "p", "n")
    o.rect(0, 23, 3, 6, "k")
    lay = c.layer()
    lay.rect(0, 24, 2, 4, glow)
    lay.rect(0, 25, 1, 2, glow_core)
    c.add(lay, outline=None)
    o.rect(5, 27, 10, 1, "g")
    return c.done()


def build():
    return sheet([overlord(f) for f in range(4)], 4, 48, 48)
