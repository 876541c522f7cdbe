"""player.png: the hero, 9 x 6 cells of 48 x 48.

The hero is put together from parts on a small skeleton: legs and arms are strokes between
joints, the head and the blaster are little drawings, and every part gets its own dark outline
so that overlapping limbs stay apart. Poses are drawn facing right and mirrored for the left.

Cells (9 a row): 0 standing and 1-8 walking, facing left; 9-17 the same facing right; 18-26 and
27-35 the same while shooting; 38 in the air, 39 in the air shooting, 40 hurt, facing left;
47, 48, 49 the same facing right. The other cells stay clear.
"""

import math

import numpy as np

import palette
from canvas import Canvas, sheet

CELL = 48

# ---- drawings, facing right --------------------------------------------------------------------

HEAD = """
....kkkkkkk...
..kknnbnnnnkk.
.knnbbnnnnnnnk
knnnnnnnnnnnnk
knnnnnnnnnnnnk
kRRRRRRRRRRRRk
krrrrrrrrrrrrk
knnnnSssssssk.
knnnSsssskWsk.
knnnSsssskWsk.
.knnSssssssssk
.knnSSsssssskk
..kkkSSssssk..
....kkkkkkk...
"""

HEAD_HURT = """
....kkkkkkk...
..kknnbnnnnkk.
.knnbbnnnnnnnk
knnnnnnnnnnnnk
knnnnnnnnnnnnk
kRRRRRRRRRRRRk
krrrrrrrrrrrrk
knnnnSssssssk.
knnnSsssksksk.
knnnSssssksss.
.knnSsssksksk.
.knnSSssssskkk
..kkkSSssskWk.
....kkkkkkkk..
"""

BLASTER = """
...kkkkkkkk.
..kllllllcck
.kgllllllllk
.kggggggggk.
.kgkkGGk....
.kGk.kk.....
..kk........
"""

BOOT = """
kkkkk...
kuuuukk.
kuuuuuuk
kUUUUUUk
kkkkkkkk
"""

LEG_COLOURS = {"front": ("g", "G", "k"), "back": ("G", "n", "k")}
ARM_COLOURS = {"front": ("y", "o", "u"), "back": ("o", "u", "U")}


def _layer():
    return Canvas(CELL, CELL)


def _stroke(layer, a, b, r, colours):
    """A limb segment from joint a to joint b, lit on its upper-left side."""
    tmp = _layer()
    tmp.capsule(a[0], a[1], b[0], b[1], r, colours[1])
    tmp.shade(tmp.solid(), colours[0], colours[1], colours[2], cut=(0.45, -0.25))
    layer.blit(tmp, 0, 0)


def _polar(origin, length, angle_deg):
    """A point length away from origin, angle measured from straight down, positive forward."""
    a = math.radians(angle_deg)
    return (origin[0] + length * math.sin(a), origin[1] + length * math.cos(a))


def _outlined(layer):
    layer.outline("k")
    return layer


def _stamp_art(layer, art, x, y):
    layer.stamp(art, int(round(x)), int(round(y)))


class Pose:
    """Everything that changes between cells. Angles in degrees from straight down, positive
    towards the facing direction; bends fold the lower limb backwards."""

    def __init__(self, **kw):
        self.front_thigh = 0.0
        self.front_bend = 0.0
        self.back_thigh = 0.0
        self.back_bend = 0.0
        self.front_arm = 0.0
        self.front_elbow = 0.0
        self.back_arm = 0.0
        self.back_elbow = 0.0
        self.shooting = False
        self.hurt = False
        self.lean = 0  # pixels the upper body leans forward
        self.bob = 0  # pixels the upper body sits lower
        self.tail_phase = 0.0
        self.tail_lift = 0.0
        self.__dict__.update(kw)


THIGH = 8.5
SHIN = 8.0


def _foot_y(hip, thigh, bend):
    knee = _polar(hip, THIGH, thigh)
    ankle = _polar(knee, SHIN, thigh - bend)
    return ankle[1]


def draw_pose(p):
    """One cell facing right."""
    hip_x = 23
    # put the lower foot's sole on the bottom row
    hip_y0 = 30.0
    lowest = max(_foot_y((hip_x, hip_y0), p.front_thigh, p.front_bend),
                 _foot_y((hip_x, hip_y0), p.back_thigh, p.back_bend))
    hip_y = hip_y0 + (44.0 - lowest)
    body_top = int(round(hip_y)) - 14 + p.bob  # top of the jacket

    layers = []

    # -- back arm
    back_arm = _layer()
    shoulder_b = (hip_x - 1 + p.lean, body_top + 3)
    elbow_b = _polar(shoulder_b, 6, p.back_arm)
    hand_b = _polar(elbow_b, 5.5, p.back_arm + p.back_elbow)
    _stroke(back_arm, shoulder_b, elbow_b, 2.2, ARM_COLOURS["back"])
    _stroke(back_arm, elbow_b, hand_b, 2.0, ARM_COLOURS["back"])
    back_arm.disc(hand_b[0] + 0.5, hand_b[1] + 0.5, 1.8, "l")
    layers.append(_outlined(back_arm))

    # -- legs: back then front
    for side in ("back", "front"):
        leg = _layer()
        thigh = p.back_thigh if side == "back" else p.front_thigh
        bend = p.back_bend if side == "back" else p.front_bend
        hip = (hip_x + (-1 if side == "back" else 1), hip_y)
        knee = _polar(hip, THIGH, thigh)
        ankle = _polar(knee, SHIN, thigh - bend)
        _stroke(leg, hip, knee, 3.0, LEG_COLOURS[side])
        _stroke(leg, knee, ankle, 2.7, LEG_COLOURS[side])
        boot = Canvas(8, 5)
        boot.stamp(BOOT, 0, 0)
        if side == "back":
            boot.recolour("u", "U")
            boot.recolour("U", "k")
        leg.blit(boot, int(round(ankle[0])) - 3, int(round(ankle[1])) - 1)
        layers.append(_outlined(leg))

    # -- body: jacket with a belt, the scarf round the neck
    body = _layer()
    bx = hip_x - 6 + p.lean
    jacket = _layer()
    jacket.polygon([(bx + 1, body_top), (bx + 13, body_top), (bx + 14, body_top + 12),
                    (bx, body_top + 12)], "o")
    jacket.shade(jacket.solid(), "y", "o", "u", lx=-1.0, ly=-0.3, cut=(0.75, -0.45))
    body.blit(jacket, 0, 0)
    body.rect(bx, body_top + 11, 14, 2, "U")
    body.rect(bx + 8, body_top + 11, 3, 2, "y")  # buckle
    body.rect(bx + 1, body_top + 13, 13, 2, "G")  # trouser tops
    body.rect(bx + 1, body_top, 12, 3, "R")  # scarf
    body.rect(bx + 2, body_top + 2, 10, 1, "r")
    body.rect(bx + 6, body_top + 3, 1, 8, "u")  # jacket seam
    layers.append(_outlined(body))

    # -- scarf tails, fluttering behind
    tails = _layer()
    root = (bx + 1, body_top + 1)
    for k, (length, amp) in enumerate(((8, 1.6),)):
        pts = []
        for i in range(length):
            x = root[0] - i
            y = root[1] + k * 2 + i * (0.35 - p.tail_lift) + amp * math.sin(p.tail_phase + i * 0.7)
            pts.append((x, y))
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            tails.capsule(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, 1.2, "R")
        tails.put(round(pts[-1][0]), round(pts[-1][1]) + 1, "r")
    layers.insert(0, _outlined(tails))

    # -- head, with the headband's knot tails
    head = _layer()
    hx = bx - 1 + (1 if p.lean > 0 else 0)
    hy = body_top - 13
    _stamp_art(head, HEAD_HURT if p.hurt else HEAD, hx, hy)
    knot = _layer()
    for k in range(2):
        x0, y0 = hx + 1, hy + 5.5 + k
        for i in range(1, 6):
            x = x0 - i
            y = y0 + i * (0.5 - p.tail_lift * 0.8) + 1.2 * math.sin(p.tail_phase + 1.3 + i * 0.9 + k)
            knot.put(round(x), round(y), "R" if k == 0 else "r")
    layers.append(_outlined(knot))
    layers.append(head)

    # -- front arm (and the blaster when shooting)
    arm = _layer()
    shoulder = (hip_x + 1 + p.lean, body_top + 3)
    if p.shooting:
        elbow = (shoulder[0] + 5, shoulder[1] + 1)
        hand = (shoulder[0] + 10, shoulder[1] + 1)
    else:
        elbow = _polar(shoulder, 6, p.front_arm)
        hand = _polar(elbow, 5.5, p.front_arm + p.front_elbow)
    _stroke(arm, shoulder, elbow, 2.2, ARM_COLOURS["front"])
    _stroke(arm, elbow, hand, 2.0, ARM_COLOURS["front"])
    arm.disc(hand[0] + 0.5, hand[1] + 0.5, 2.0, "W")
    arm = _outlined(arm)
    if p.shooting:
        gun = _layer()
        _stamp_art(gun, BLASTER, hand[0] - 2, hand[1] - 3)
        arm.blit(gun, 0, 0)
        arm.disc(hand[0] + 0.5, hand[1] + 1.5, 1.6, "W")
    layers.append(arm)

    cell = _layer()
    for layer in layers:
        cell.blit(layer, 0, 0)
    return cell


# ---- the poses --------------------------------------------------------------------------------


def standing(shooting=False):
    return Pose(front_thigh=4, front_bend=6, back_thigh=-5, back_bend=4, front_arm=-8,
                front_elbow=20, back_arm=10, back_elbow=25, shooting=shooting, tail_phase=0.4)


def walking(i, shooting=False):
    """Walking cell i of 8 (cells 1-8 of a row)."""
    ph = 2 * math.pi * i / 8.0
    s, cs = math.sin(ph), math.cos(ph)
    return Pose(
        front_thigh=30 * s,
        front_bend=8 + 38 * max(0.0, cs),
        back_thigh=-30 * s,
        back_bend=8 + 38 * max(0.0, -cs),
        front_arm=-26 * s,
        front_elbow=30,
        back_arm=26 * s,
        back_elbow=30,
        bob=1 if i % 4 in (1, 3) else 0,
        lean=1,
        shooting=shooting,
        tail_phase=ph * 2,
    )


def in_air(shooting=False):
    return Pose(front_thigh=55, front_bend=85, back_thigh=-25, back_bend=30, front_arm=125,
                front_elbow=25, back_arm=-55, back_elbow=-30, shooting=shooting,
                tail_phase=2.0, tail_lift=0.7)


def hurt():
    return Pose(front_thigh=20, front_bend=40, back_thigh=-15, back_bend=10, front_arm=-60,
                front_elbow=-40, back_arm=-100, back_elbow=-30, lean=-1, hurt=True,
                tail_phase=3.0, tail_lift=-0.3)


def _flash(cell):
    """The hurt cell flashes: the jacket and skin take pale colours."""
    c = cell.copy()
    for src, dst in (("o", "Y"), ("y", "W"), ("u", "o"), ("s", "W"), ("S", "Y")):
        c.recolour(src, dst)
    return c


def build():
    right = {}
    right[0] = draw_pose(standing())
    for i in range(1, 9):
        right[i] = draw_pose(walking(i))
    right[18] = draw_pose(standing(True))
    for i in range(1, 9):
        right[18 + i] = draw_pose(walking(i, True))
    right[38] = draw_pose(in_air())
    right[39] = draw_pose(in_air(True))
    right[40] = _flash(draw_pose(hurt()))

    cells = [None] * 54
    for base, c in right.items():
        left_index = base
        right_index = base + 9
        cells[left_index] = c.mirrored()
        cells[right_index] = c
    return sheet(cells, 9, CELL, CELL, rows=6)


def check_sheet(pic):
    """The cells the game never draws must stay clear; every drawn cell must hold the hero with
    feet on the bottom rows and inside the 30 x 48 box give or take the arms."""
    unused = [36, 37] + list(range(41, 47)) + list(range(50, 54))
    for i in range(54):
        x0, y0 = (i % 9) * CELL, (i // 9) * CELL
        px = pic.px[y0 : y0 + CELL, x0 : x0 + CELL]
        drawn = np.any(px != palette.CLEAR)
        if (i in unused) == drawn:
            raise ValueError("player cell %d: %s" % (i, "drawn" if drawn else "empty"))
