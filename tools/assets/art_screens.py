"""The three 640 x 480 screens: the studio logo (drawn over white with transparency), the title
and the ending. Words are written with the pixel letters of glyphs.py, scaled by whole numbers;
figures are the game's own sprites, scaled the same way."""

import math

import numpy as np

import art_enemies
import art_player
import art_tiles
import glyphs
import palette
from canvas import Canvas

W, H = 640, 480
STUDIO = "RONDE WORKS"


def cell_of(pic, index, cols, size=48):
    c = Canvas(size, size)
    x0, y0 = (index % cols) * size, (index // cols) * size
    c.px = pic.px[y0 : y0 + size, x0 : x0 + size].copy()
    return c


def centred_text(cv, text, y, colour, scale, shadow=None, edge=None, edge_width=1, cx=W // 2):
    x = cx - glyphs.text_width(text, scale) // 2
    glyphs.draw_text(cv, text, x, y, colour, scale, shadow=shadow, edge=edge, edge_width=edge_width)
    return x


def gradient(cv, y0, y1, colours):
    """Fills rows y0..y1-1 with an ordered-dither blend through the given colours."""
    rows = np.arange(cv.h)[:, None] * np.ones((1, cv.w))
    bands = len(colours) - 1
    for i in range(bands):
        a = y0 + (y1 - y0) * i / bands
        b = y0 + (y1 - y0) * (i + 1) / bands
        mask = (rows >= a) & (rows < b)
        t = np.clip((rows + 0.5 - a) / (b - a), 0, 1)
        cv.dither(mask, colours[i], colours[i + 1], t)


def ridge(rng, x0, x1, base, height, rough, step=8):
    """A mountain line: heights by midpoint displacement, as polygon points down to the bottom."""
    n = 1
    pts = [base - rng.uniform(0, height), base - rng.uniform(0, height)]
    amp = height
    while (x1 - x0) / n > step:
        new = []
        for a, b in zip(pts, pts[1:]):
            new += [a, (a + b) / 2 + rng.uniform(-amp, amp) * 0.5]
        new.append(pts[-1])
        pts = new
        n *= 2
        amp *= rough
    xs = np.linspace(x0, x1, len(pts))
    return [(x, min(base, y)) for x, y in zip(xs, pts)] + [(x1, H), (x0, H)]


def gradient_text(cv, text, x, y, scale, bands, edge="k", edge_width=2, shadow="k"):
    """Big letters whose colour changes from top to bottom through bands (one per glyph row)."""
    tmp = Canvas(glyphs.text_width(text, scale) + 4 * scale, 10 * scale + 4 * scale)
    pad = 2 * scale
    if shadow:
        glyphs.draw_text(tmp, text, pad + scale, pad + scale, shadow, scale)
    letters = Canvas(tmp.w, tmp.h)
    glyphs.draw_text(letters, text, pad, pad, "W", scale)
    solid = letters.solid()
    for row, colour in enumerate(bands):
        band = np.zeros_like(solid)
        band[pad + row * scale : pad + (row + 1) * scale, :] = True
        letters.fill_mask(solid & band, colour)
    tmp.blit(letters, 0, 0)
    for _ in range(edge_width):
        tmp.outline(edge, diagonal=True)
    cv.blit(tmp, x - pad, y - pad)


# ---- logo -----------------------------------------------------------------------------------


def logo():
    """The studio's mark: a lantern flame in a diamond, and its name, on a clear background
    (the game draws it over white)."""
    c = Canvas(W, H)
    e = Canvas(64, 64)
    e.polygon([(32, 1), (63, 32), (32, 63), (1, 32)], "n")
    e.polygon([(32, 5), (59, 32), (32, 59), (5, 32)], "b")
    e.polygon([(32, 8), (56, 32), (32, 56), (8, 32)], "n")
    # the flame
    flame = Canvas(64, 64)
    flame.polygon([(32, 14), (41, 30), (42, 38), (38, 45), (32, 47), (26, 45), (22, 38), (23, 30)], "R")
    flame.polygon([(32, 21), (38, 33), (37, 41), (32, 44), (27, 41), (26, 33)], "o")
    flame.polygon([(32, 29), (35, 36), (34, 41), (32, 42), (30, 41), (29, 36)], "y")
    flame.rect(31, 38, 2, 3, "Y")
    e.blit(flame, 0, 0)
    # lantern cap and base
    e.rect(26, 48, 12, 3, "l")
    e.rect(28, 51, 8, 2, "g")
    e.rect(28, 11, 8, 2, "l")
    e.outline("k")
    scale = 3
    big = e.scaled(scale)
    c.blit(big, W // 2 - big.w // 2, 110)
    centred_text(c, STUDIO, 330, "n", 5, shadow="B")
    centred_text(c, "presents", 390, "b", 2)
    return c


# ---- title ----------------------------------------------------------------------------------


def title():
    rng = np.random.default_rng(2024)
    c = Canvas(W, H, "n")
    gradient(c, 0, 400, ["k", "n", "n", "p", "P", "o"])
    # stars in the dark part
    for _ in range(90):
        x, y = int(rng.integers(0, W)), int(rng.integers(0, 200))
        c.put(x, y, "W" if rng.random() < 0.3 else "c")
        if rng.random() < 0.1:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.put(x + dx, y + dy, "b")
    # the moon
    moon = Canvas(80, 80)
    moon.disc(40, 40, 30, "Y")
    moon.disc(52, 32, 28, ".")
    c.blit(moon, 548, 118)
    # mountains, far and near, and the fortress on its crag
    c.polygon(ridge(rng, 0, W, 380, 120, 0.55), "p")
    castle = Canvas(W, H)
    cx = 470
    castle.polygon([(cx - 70, 400), (cx - 40, 300), (cx + 30, 290), (cx + 80, 400)], "n")
    for tx, tw, th in ((-30, 18, 80), (0, 26, 120), (34, 18, 90), (-52, 12, 50), (56, 12, 60)):
        x0 = cx + tx - tw // 2
        castle.rect(x0, 300 - th, tw, th + 10, "n")
        castle.polygon([(x0 - 3, 300 - th), (x0 + tw / 2, 300 - th - tw), (x0 + tw + 3, 300 - th)], "n")
        for wy in range(300 - th + 12, 296, 16):
            castle.rect(x0 + tw // 2 - 1, wy, 3, 5, "o")
    c.blit(castle, 0, 0)
    c.polygon(ridge(rng, 0, W, 420, 70, 0.5), "k")
    # the ground: a strip of the game's own stone blocks
    stone = art_tiles.block()
    for x in range(0, W, 32):
        c.blit(stone, x, 416, transparent=False)
        c.blit(stone, x, 448, transparent=False)
    # the hero, three times as large, and two of the creatures
    hero = cell_of(art_player.build(), 9, 9).scaled(3)
    c.blit(hero, 88, 416 - 144 + 3)
    shrew = cell_of(art_enemies.build("teki1-2"), 0, 4).scaled(2)
    c.blit(shrew, 548, 416 - 96 + 2 * (48 - art_enemies.floor_row("teki1-2")))
    bat = cell_of(art_enemies.build("teki5"), 1, 4).scaled(2)
    c.blit(bat, 300, 228)
    # the name
    name = "Velkaronde"
    scale = 9
    x = W // 2 - glyphs.text_width(name, scale) // 2
    gradient_text(c, name, x, 56, scale, ["Y", "y", "y", "y", "o", "o", "R"], shadow="r")
    # the keys, on a dark panel
    panel_y = 292
    c.rect(196, panel_y, 392, 86, "k")
    c.frame(198, panel_y + 2, 388, 82, "b")
    keys = [("\u2190 \u2192", "walk"), ("Z", "jump"), ("X", "shoot")]
    for i, (key, what) in enumerate(keys):
        y = panel_y + 10 + i * 24
        glyphs.draw_text(c, key, 236, y, "y", 2)
        glyphs.draw_text(c, what, 330, y, "W", 2)
    centred_text(c, "Press Z", 204, "W", 4, shadow="k", edge="k")
    return c


# ---- ending ---------------------------------------------------------------------------------


def ending():
    rng = np.random.default_rng(77)
    c = Canvas(W, H, "B")
    gradient(c, 0, 330, ["b", "B", "c", "Y", "y"])
    # the sun coming up
    c.disc(430, 330, 46, "Y")
    c.disc(430, 330, 38, "W")
    for i in range(12):
        a = i * math.pi / 6
        c.line(430 + 54 * math.cos(a), 330 + 54 * math.sin(a), 430 + 64 * math.cos(a),
               330 + 64 * math.sin(a), "Y", width=3)
    # green hills in layers
    c.polygon(ridge(rng, 0, W, 350, 50, 0.5, step=16), "e")
    c.polygon(ridge(rng, 0, W, 390, 40, 0.45, step=16), "E")
    hill = [(0, 400), (120, 372), (260, 380), (400, 410), (W, 404), (W, H), (0, H)]
    c.polygon(hill, "L")
    mask = c.px == palette.idx("L")
    rows = np.arange(H)[:, None] * np.ones((1, W))
    c.dither(mask, "L", "E", np.clip((rows - 380) / 100.0, 0, 1))
    # flowers
    for _ in range(60):
        x = int(rng.integers(0, W))
        y = int(rng.integers(410, H))
        if c.get(x, y) in (palette.idx("L"), palette.idx("E")):
            c.put(x, y, ["W", "y", "P"][int(rng.integers(0, 3))])
    # the hero on the hilltop, facing the sunrise
    hero = cell_of(art_player.build(), 9, 9).scaled(3)
    c.blit(hero, 150 - 72, 372 - 141)
    # birds over the hills
    for bx, by in ((300, 230), (322, 242), (345, 226), (520, 200)):
        c.line(bx - 4, by - 2, bx, by, "n")
        c.line(bx, by, bx + 4, by - 2, "n")
    scale = 10
    name = "THE END"
    x = W // 2 - glyphs.text_width(name, scale) // 2
    gradient_text(c, name, x, 60, scale, ["W", "W", "Y", "Y", "y", "y", "o"], shadow="u", edge="k")
    centred_text(c, "Thank you for playing!", 160, "W", 3, shadow="n", edge="k")
    centred_text(c, "Velkaronde", 440, "k", 2)
    return c
