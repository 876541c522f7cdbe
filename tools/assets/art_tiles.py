"""The terrain tile (block.png) and the background tile (haikei64.png)."""

import numpy as np

import palette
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
    """64 x 64, two close blues: a faint diamond lattice with a small glint in every diamond,
    quiet enough that everything drawn over it reads first."""
    c = Canvas(64, 64, "h")
    for y in range(64):
        for x in range(64):
            if (x + y) % 32 == 0 or (x - y) % 32 == 0:
                c.put(x, y, "H")
    # glints in the middle of the diamonds (the lattice repeats every 32 pixels)
    for gx, gy in ((16, 0), (0, 16), (48, 32), (32, 48)):
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            c.put((gx + dx) % 64, (gy + dy) % 64, "H")
    # a few dim dots scattered in the big cells, placed so that they wrap round the edges
    rng = np.random.default_rng(6464)
    for _ in range(10):
        x, y = int(rng.integers(0, 64)), int(rng.integers(0, 64))
        if c.get(x, y) == palette.idx("h"):
            c.put(x, y, "H")
    return c
