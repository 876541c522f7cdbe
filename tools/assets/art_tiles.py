"""The terrain tile (block.png) and the background tile (haikei64.png)."""

import numpy as np

from canvas import Canvas


def block():
    """32 x 32: one carved stone block in grey-blue. A bevel lit from the top left frames a
    sunken panel with a diamond cut in it; the joint runs along the bottom and right edges, so
    that the tile repeats without a seam in both directions as a wall of whole blocks."""
    c = Canvas(32, 32, "g")
    rng = np.random.default_rng(3201)
    # the face: grey with a sparse cool speckle
    for y in range(31):
        for x in range(31):
            r = rng.random()
            if r < 0.04:
                c.put(x, y, "H")
            elif r < 0.06:
                c.put(x, y, "G")
    # the bevel, two pixels wide: the nearest edge decides, the top and left ones are lit
    for y in range(31):
        for x in range(31):
            d = min(x, y, 30 - x, 30 - y)
            if d > 1:
                continue
            lit = min(x, y) <= min(30 - x, 30 - y)
            c.put(x, y, ("W" if d == 0 else "l") if lit else ("G" if d == 0 else "b"))
    # the joint to the next blocks
    c.rect(0, 31, 32, 1, "n")
    c.rect(31, 0, 1, 32, "n")
    # a sunken panel: its shadow on the upper and left sides, light on the lower and right
    x0, y0, x1, y1 = 7, 7, 23, 23
    c.rect(x0, y0, x1 - x0 + 1, 1, "G")
    c.rect(x0, y0, 1, y1 - y0 + 1, "G")
    c.rect(x0 + 1, y1, x1 - x0, 1, "l")
    c.rect(x1, y0 + 1, 1, y1 - y0, "l")
    c.rect(x0 + 1, y0 + 1, x1 - x0 - 1, 1, "b")
    c.rect(x0 + 1, y0 + 1, 1, y1 - y0 - 1, "b")
    # a diamond cut into the middle of the panel, shadowed above and lit below
    cx, cy = 15, 15
    for dy in range(-4, 5):
        w = 4 - abs(dy)
        for dx in range(-w, w + 1):
            if abs(dx) == w:
                colour = "G" if dy < 0 or (dy == 0 and dx < 0) else "l"
            else:
                colour = "b" if dy < 1 else "H"
            c.put(cx + dx, cy + dy, colour)
    # a hairline crack
    for x, y in ((4, 11), (4, 12), (5, 13), (5, 14), (4, 15)):
        c.put(x, y, "G")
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
