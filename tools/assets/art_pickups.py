"""Small pictures: the four items, the six bullets and the three-cell explosion."""

import math

import numpy as np

import palette
from canvas import Canvas, sheet, text_art

# ---- items, 32 x 32 ---------------------------------------------------------------------------

HEART = """
................................
................................
................................
................................
................................
.....kkkkkk.........kkkkkk......
....kRRRRRRk.......kRRRRRRk.....
...kRRWWRRRRk.....kRRRRRRRRk....
..kRRWWWRRRRRk...kRRRRRRRRRrk...
..kRWWRRRRRRRRk.kRRRRRRRRRRrk...
..kRWRRRRRRRRRRkRRRRRRRRRRRrk...
..kRRRRRRRRRRRRRRRRRRRRRRRRrk...
..kRRRRRRRRRRRRWWWRRRRRRRRRrk...
..kRRRRRRRRRRRRWWWRRRRRRRRRrk...
..kRRRRRRRRRRWWWWWWWRRRRRRrrk...
...kRRRRRRRRRWWWWWWWRRRRRRrk....
...kRRRRRRRRRRRWWWRRRRRRRrrk....
....kRRRRRRRRRRWWWRRRRRRRrk.....
.....kRRRRRRRRRRRRRRRRRRrk......
......kRRRRRRRRRRRRRRRRrk.......
.......kRRRRRRRRRRRRRRrk........
........krRRRRRRRRRRrrk.........
.........krRRRRRRRRrrk..........
..........krRRRRRRrrk...........
...........krrRRrrrk............
............krrrrrk.............
.............krrrk..............
..............kkk...............
................................
................................
................................
................................
"""

HOURGLASS = """
................................
................................
................................
.......kkkkkkkkkkkkkkkkk........
......kYuuuuuuuuuuuuuuuUk.......
......kuuuuuuuuuuuuuuuuUk.......
.......kkkkkkkkkkkkkkkkk........
........kUk.........kUk.........
........kuckcccccccckuk.........
........kuckyyyyyyyWkuk.........
........kuckyyyyyyyckuk.........
........kuc.kyyyyyck.uk.........
........kuc..kyyyck..uk.........
........kuc...kyck...uk.........
........kuc....kyk...uk.........
........kuc....kyk...uk.........
........kuc...kcyck..uk.........
........kuc..kc.y.ck.uk.........
........kuc.kc..y..ckuk.........
........kuckc...y...kuk.........
........kuckc..yyy..kuk.........
........kuckcyyyyyyykuk.........
........kuckyyyyyyyykuk.........
........kUk.........kUk.........
.......kkkkkkkkkkkkkkkkk........
......kYuuuuuuuuuuuuuuuUk.......
......kuuuuuuuuuuuuuuuuUk.......
.......kkkkkkkkkkkkkkkkk........
................................
................................
................................
................................
"""


def item_health():
    return text_art(HEART)


def item_time():
    c = text_art(HOURGLASS)
    # the glass: clear pixels between the posts take a pale tint so the bulbs read as glass
    glass = Canvas(32, 32)
    glass.polygon([(12, 8), (20, 8), (20, 9), (16.5, 15), (15.5, 15), (12, 9)], "c")
    glass.polygon([(15.5, 16), (16.5, 16), (20.5, 22), (20.5, 23), (11.5, 23), (11.5, 22)], "c")
    mask = (c.px == 0) & glass.solid()
    c.px[mask] = glass.px[mask]
    return c


def item_gem():
    """A cut blue gem."""
    c = Canvas(32, 32)
    c.polygon([(8, 12), (13, 6), (19, 6), (24, 12), (16, 26)], "B")
    c.polygon([(8, 12), (13, 6), (16, 12)], "c")
    c.polygon([(13, 6), (19, 6), (16, 12)], "W")
    c.polygon([(19, 6), (24, 12), (16, 12)], "c")
    c.polygon([(8, 12), (16, 12), (16, 26)], "B")
    c.polygon([(16, 12), (24, 12), (16, 26)], "b")
    c.line(8, 12, 23, 12, "n")
    c.outline("k")
    c.put(12, 9, "W")
    c.put(20, 15, "c")
    return c


def item_star():
    """A gold star coin."""
    c = Canvas(32, 32)
    c.disc(16, 16, 11, "o")
    c.disc(15.5, 15.5, 9.5, "y")
    pts = []
    for i in range(10):
        r = 7.5 if i % 2 == 0 else 3.2
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((16 + r * math.cos(a), 16.3 + r * math.sin(a)))
    c.polygon(pts, "Y")
    c.ring(16, 16, 11, 10.2, "o")
    c.outline("k")
    for x, y in ((9, 11), (10, 10), (11, 9)):
        c.put(x, y, "W")
    c.put(22, 23, "u")
    c.put(23, 22, "u")
    return c


# ---- bullets, 16 x 16 -------------------------------------------------------------------------


def orb(body, rim, shine, core=None, r=5.0):
    c = Canvas(16, 16)
    c.disc(8, 8, r, rim)
    c.disc(7.6, 7.6, r - 1.2, body)
    if core:
        c.disc(7.2, 7.2, max(r - 3.2, 1.0), core)
    c.put(6, 5, shine)
    c.put(5, 6, shine)
    c.outline("k")
    return c


def bullet_enemy():
    """tama1: the enemies' red orb. The boss's big shots use it too, so it keeps a dark rim
    and a bright eye that read at any size."""
    c = Canvas(16, 16)
    c.disc(8, 8, 6, "r")
    c.disc(7.7, 7.7, 4.9, "R")
    c.disc(7, 7, 2.4, "o")
    c.put(6, 5, "Y")
    c.put(5, 6, "Y")
    c.put(6, 6, "W")
    c.outline("k")
    return c


def bullet_star(body, rim, shine):
    c = Canvas(16, 16)
    pts = []
    for i in range(10):
        r = 6.6 if i % 2 == 0 else 3.0
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((8 + r * math.cos(a), 8.4 + r * math.sin(a)))
    c.polygon(pts, rim)
    inner = [(8 + (px - 8) * 0.6, 8.4 + (py - 8.4) * 0.6) for px, py in pts]
    c.polygon(inner, body)
    c.put(7, 7, shine)
    c.outline("k")
    return c


def bullet_diamond(body, rim, shine):
    c = Canvas(16, 16)
    c.polygon([(8, 1.5), (14.5, 8), (8, 14.5), (1.5, 8)], rim)
    c.polygon([(8, 4), (12, 8), (8, 12), (4, 8)], body)
    c.put(7, 6, shine)
    c.put(6, 7, shine)
    c.outline("k")
    return c


def bullet_ring(body, rim, shine):
    c = Canvas(16, 16)
    c.ring(8, 8, 6, 2.5, rim)
    c.ring(8, 8, 5, 3.2, body)
    c.put(5, 5, shine)
    c.put(6, 4, shine)
    c.outline("k")
    return c


def bullet_bolt():
    """A flame with a yellow head and a red tail (the same both ways; it is not mirrored)."""
    c = Canvas(16, 16)
    c.ellipse(8, 8, 7, 4, "R")
    c.ellipse(8, 8, 5.5, 3, "o")
    c.ellipse(8, 8, 3.5, 2, "y")
    c.put(7, 7, "W")
    c.put(8, 7, "W")
    c.outline("k")
    return c


def bullets():
    return [
        bullet_enemy(),
        orb("B", "b", "W", core="c"),
        bullet_star("y", "o", "W"),
        bullet_diamond("L", "E", "W"),
        bullet_ring("P", "p", "W"),
        bullet_bolt(),
    ]


# ---- the explosion, three cells of 64 x 64 ----------------------------------------------------


def _blob_mask(cv, cx, cy, r, wobble, rng, lobes=7):
    """A round mask whose radius wavers with the angle (a few random lobes)."""
    ys, xs = np.mgrid[0 : cv.h, 0 : cv.w]
    dx = xs + 0.5 - cx
    dy = ys + 0.5 - cy
    ang = np.arctan2(dy, dx)
    rad = np.full_like(ang, r)
    for k in range(2, lobes + 2):
        rad += wobble * rng.uniform(-1, 1) / k * np.cos(k * ang + rng.uniform(0, 2 * math.pi))
    return dx * dx + dy * dy <= rad * rad


def explosion_cell(stage):
    rng = np.random.default_rng(700 + stage)
    c = Canvas(64, 64)
    if stage == 0:
        # a bright flash with eight sharp rays
        pts = []
        for i in range(16):
            r = 22 if i % 2 == 0 else 8
            a = i * math.pi / 8 + 0.2
            pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
        c.polygon(pts, "o")
        inner = [(32 + (x - 32) * 0.65, 32 + (y - 32) * 0.65) for x, y in pts]
        c.polygon(inner, "y")
        c.disc(32, 32, 7, "Y")
        c.disc(32, 32, 4, "W")
    elif stage == 1:
        c.fill_mask(_blob_mask(c, 32, 32, 22, 7, rng), "R")
        c.fill_mask(_blob_mask(c, 32, 32, 17, 6, rng), "o")
        c.fill_mask(_blob_mask(c, 31, 31, 11, 4, rng), "y")
        c.fill_mask(_blob_mask(c, 30, 30, 6, 2, rng), "Y")
        c.disc(29, 29, 2.5, "W")
        # sparks thrown out
        for i in range(8):
            a = i * math.pi / 4 + rng.uniform(-0.3, 0.3)
            r = rng.uniform(24, 28)
            c.disc(32 + r * math.cos(a), 32 + r * math.sin(a), 1.6, "y")
    else:
        # the fireball breaks up into smoke with fire still in its heart
        c.fill_mask(_blob_mask(c, 32, 32, 28, 6, rng, lobes=9), "G")
        for i in range(9):
            a = i * 2 * math.pi / 9 + rng.uniform(-0.2, 0.2)
            r = rng.uniform(16, 22)
            c.disc(32 + r * math.cos(a), 32 + r * math.sin(a), rng.uniform(6, 8), "g")
        c.fill_mask(_blob_mask(c, 32, 32, 19, 6, rng), "r")
        c.fill_mask(_blob_mask(c, 32, 32, 15, 5, rng), "R")
        c.fill_mask(_blob_mask(c, 31, 31, 9, 4, rng), "o")
        c.fill_mask(_blob_mask(c, 30, 30, 4, 2, rng), "y")
        # holes where the smoke has thinned out
        for i in range(5):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(20, 25)
            c.disc(32 + r * math.cos(a), 32 + r * math.sin(a), rng.uniform(1.5, 3), ".")
        # a lit rim on the smoke's upper left
        lit = c.solid()
        lit[1:, 1:] &= ~c.solid()[:-1, :-1]
        lit[0, :] = False
        lit[:, 0] = False
        ys, xs = np.mgrid[0:64, 0:64]
        c.fill_mask(lit & (xs + ys < 60) & ((c.px == palette.idx("G")) | (c.px == palette.idx("g"))), "l")
    c.outline("k")
    return c


def explosion():
    return sheet([explosion_cell(i) for i in range(3)], 3, 64, 64)
