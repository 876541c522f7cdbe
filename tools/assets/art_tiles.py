"""The terrain tile (block.png) and the background tile (haikei64.png)."""

import numpy as np

from canvas import Canvas


def block():
    """32 x 32 bricks, 16 x 8 each, every other course shifted by half a brick, so that the
    tile repeats without a seam in both directions."""
    c = Canvas(32, 32, "u")
    rng = np.random.default_rng(3201)
    for course in range(4):
        y0 = course * 8
        shift = 0 if course % 2 == 0 else 8
        for k in range(-1, 3):
            x0 = k * 16 + shift
            # brick face with a lit top-left rim and a shaded bottom-right rim
            for x in range(x0, x0 + 16):
                xx = x % 32
                for y in range(y0, y0 + 8):
                    if x == x0 + 15 or y == y0 + 7:
                        colour = "U"  # mortar
                    elif y == y0 or x == x0:
                        colour = "S"
                    elif y == y0 + 6 or x == x0 + 14:
                        colour = "r"
                    else:
                        colour = "u"
                    c.put(xx, y, colour)
            # a few pits and specks so that the wall does not look printed
            for _ in range(3):
                px = (x0 + 2 + int(rng.integers(0, 11))) % 32
                py = y0 + 2 + int(rng.integers(0, 4))
                c.put(px, py, "r" if rng.random() < 0.6 else "S")
    return c


def background():
    """64 x 64: a far-off castle wall in two close blues - big stones in offset courses with
    faint joints, lit on their upper edges - quiet enough that everything in front reads first.
    Courses are 16 high and stones 32 long, so the tile repeats without a seam."""
    c = Canvas(64, 64, "h")
    rng = np.random.default_rng(6464)
    for course in range(4):
        y0 = course * 16
        shift = (course % 2) * 16
        for k in range(-1, 2):
            x0 = k * 32 + shift
            for x in range(x0, x0 + 32):
                xx = x % 64
                c.put(xx, y0 + 15, "b")  # joint under the stone
                c.put(xx, y0, "H")  # lit top edge
            for y in range(y0, y0 + 16):
                c.put((x0 + 31) % 64, y, "b")  # joint at the stone's end
                c.put((x0 + 32) % 64, y, "H" if y != y0 + 15 else "b")
            # a few chips on each stone
            for _ in range(2):
                px = (x0 + 4 + int(rng.integers(0, 24))) % 64
                py = y0 + 4 + int(rng.integers(0, 8))
                c.put(px, py, "b")
                c.put(px + 1, py, "H")
    return c
