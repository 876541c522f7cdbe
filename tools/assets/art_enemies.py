"""One sheet of four 48 x 48 cells per enemy kind, every kind facing left (the game mirrors them
when they walk right). Each kind is drawn to stand on the bottom of the box the enemy table
gives it (the box is centred in the cell), so that it rests on the ground it stops on.
"""

import math

from canvas import sheet
from sprite_kit import Cell, wave

# Box height of each kind in the enemy table; the feet rest on the box's last row.
BOX_HEIGHT = {
    "test": 30,
    "teki1": 32,
    "teki1-2": 32,
    "teki2": 36,
    "teki2-2": 36,
    "teki2-shot": 44,
    "teki2-shotright": 44,
    "teki3": 32,
    "teki3-j": 36,
    "teki4": 28,
    "teki4-j": 42,
    "teki4-jleft": 42,
    "teki5": 24,
    "teki5-left": 24,
    "teki6": 36,
    "teki7": 44,
    "teki7-j": 44,
    "teki8": 44,
}


def floor_row(name):
    """The first row below the kind's box: the ground it stands on."""
    return 24 + BOX_HEIGHT[name] // 2


# ---- walkers ----------------------------------------------------------------------------------


def legs(cell, hips, floor, length, stride, f, light, mid, dark, foot=("u", "U"), r=2.2):
    """Two legs from hip points hips[0] (front, left) and hips[1]; stride swings them in
    opposite phase round the four cells. Feet are short bars pointing left."""
    for k, hip in enumerate(hips):
        s = wave(f, 4, math.pi * k)
        lift = max(0.0, -s) * 2.5
        fx = hip[0] + s * stride
        fy = floor - 3 - lift
        colours = (light, mid, dark) if k == 0 else (mid, dark, "k")
        cell.limb(hip, (fx, fy), r, *colours)
        lay = cell.layer()
        lay.rect(round(fx) - 4, round(fy), 6, 2, foot[0] if k == 0 else foot[1])
        cell.add(lay)


def test_bot(f):
    """A boxy training robot with one visor eye and an antenna."""
    floor = floor_row("test")
    c = Cell()
    bob = 1 if f in (1, 3) else 0
    legs(c, [(20, 31 + bob), (28, 31 + bob)], floor, 6, 2.5, f, "l", "g", "G")
    top = 16 + bob
    # antenna
    lay = c.layer()
    lay.line(28, top, 29, top - 5, "g")
    c.add(lay)
    c.blob(29.5, top - 5.5, 2, 2, "Y" if f % 2 == 0 else "o", "y" if f % 2 == 0 else "R", "o")
    # body
    c.poly([(15, top + 1), (16, top), (33, top), (34, top + 1), (34, top + 14), (33, top + 15),
            (16, top + 15), (15, top + 14)], "W", "l", "g")
    # visor with a cyan eye looking left
    o = c.out
    o.rect(16, top + 3, 15, 5, "n")
    o.rect(17, top + 4, 4, 3, "c")
    o.put(17, top + 4, "W")
    o.rect(23, top + 5, 6, 1, "b")
    # bolts and a little arm
    o.put(32, top + 11, "g")
    o.put(17, top + 11, "g")
    arm = c.layer()
    arm.capsule(15, top + 9, 12, top + 11 + (1 if f % 2 else 0), 1.5, "g")
    c.add(arm)
    return c.done()


def beetle(f):
    """An armoured horn beetle (teki1): a long glossy wing case, a dark horned head in front
    and three jointed legs a side, stepping in two tripods."""
    floor = floor_row("teki1")
    c = Cell()
    bob = 1 if f in (1, 3) else 0
    belly = 29 + bob

    def leg_row(phase, hips, colours, r):
        # the front leg reaches forward, the back one backward
        for i, (hx, reach) in enumerate(hips):
            s = wave(f, 4, math.pi * ((i + phase) % 2))
            lift = max(0.0, -s) * 2.0
            knee = (hx + reach * 0.6 + s * 1.5, belly + 2 - lift * 0.5)
            foot = (hx + reach + s * 2.5, floor - 2 - lift)
            c.limb((hx, belly), knee, r, *colours)
            c.limb(knee, foot, r * 0.85, *colours)

    # far legs, darker and in the other phase
    leg_row(1, ((21, -5), (28, 1), (35, 6)), ("U", "U", "k"), 1.1)
    c.blob(27, belly, 12, 2.5, "u", "U", "U")
    # head and its horn, curling up from the snout
    hy = belly - 4
    horn = c.layer()
    horn.polygon([(7, hy + 2), (11, hy - 1), (9, hy - 8), (11, hy - 13), (8, hy - 14),
                  (5, hy - 9), (5, hy - 3)], "g")
    horn.shade(horn.solid(), "l", "g", "G")
    c.add(horn)
    c.blob(13, hy, 6, 5, "g", "G", "n")
    # wing case: a long dome
    top = belly - 15
    lay = c.layer()
    lay.ellipse(29, belly - 1, 14, 14.5, "u")
    lay.rect(0, belly + 1, 48, 20, ".")
    lay.shade(lay.solid(), "S", "u", "U", lx=-0.5, ly=-0.9)
    c.add(lay)
    # near legs
    leg_row(0, ((19, -6), (26, 0), (33, 6)), ("u", "U", "U"), 1.2)
    o = c.out
    # the seam between the collar plate and the wing case
    for y in range(top + 3, belly):
        o.put(20 + (y - top) // 4, y, "U")
    # glossy highlights
    o.rect(25, top + 3, 6, 1, "Y")
    o.rect(23, top + 4, 3, 1, "Y")
    o.rect(35, top + 4, 2, 1, "s")
    o.put(18, belly - 8, "s")
    # rim along the bottom of the shell
    o.rect(16, belly, 27, 1, "U")
    # eye and a small jaw, looking left
    o.rect(10, hy - 1, 2, 2, "y")
    o.put(10, hy - 1, "W")
    o.rect(7, hy + 4, 3, 1, "k")
    o.put(9, hy + 3, "G")
    return c.done()


def quillback(f):
    """A quick grey shrew with a back of amber quills swept behind it (teki1-2); it runs in a
    gallop, the front and hind legs reaching out and gathering in turn."""
    floor = floor_row("teki1-2")
    c = Cell()
    gather = [0, 1, 0, 1][f]
    by = 26 - gather
    # legs: far pair first, then the near pair
    for near in (False, True):
        colours = ("g", "G", "n") if near else ("G", "n", "k")
        for hip_x, phase in ((17, 0.0), (31, math.pi)):
            s = wave(f, 4, phase + (0.0 if near else 0.7))
            hip = (hip_x + (0 if near else 3), by + 6)
            lift = max(0.0, -s) * 2
            foot = (hip[0] + s * 4, floor - 3 - lift)
            c.limb(hip, foot, 1.5, *colours)
            lay = c.layer()
            lay.rect(round(foot[0]) - 3, round(foot[1]) + 1, 4, 1, colours[2])
            c.add(lay)
    # body
    c.blob(27, by + 4, 11, 5.5, "l", "g", "G")
    # quills fanned over the back, leaning backwards; they ripple as it runs
    quills = c.layer()
    quills.ellipse(28, by + 1, 8, 3.5, "o")
    for i in reversed(range(10)):
        a = math.radians(-172 + i * 18)
        bx, bky = 28 + 8 * math.cos(a), by + 1 + 4 * math.sin(a)
        length = 8 + (2 if i % 2 else 0) + (1 if (i + f) % 3 == 0 else 0)
        ta = a + math.radians(40)
        tip = (bx + length * math.cos(ta), bky + length * math.sin(ta))
        nx, ny = math.cos(a + math.pi / 2) * 3, math.sin(a + math.pi / 2) * 3
        lead = (bx - nx, bky - ny)  # the edge facing forward and up, in the light
        trail = (bx + nx, bky + ny)
        quills.polygon([lead, tip, (bx, bky)], "Y" if i < 5 else "y")
        quills.polygon([(bx, bky), tip, trail], "o")
        quills.line(trail[0], trail[1], tip[0], tip[1], "u")
    c.add(quills)
    # head: a pointed snout to the left
    c.poly([(22, by - 2), (11, by + 3), (8, by + 5), (12, by + 7), (23, by + 7)], "l", "g", "G")
    o = c.out
    # glints along the quills
    for i in range(1, 10, 3):
        a = math.radians(-172 + i * 18)
        o.put(28 + 8 * math.cos(a), by + 4 * math.sin(a), "W")
    # nose, eye, ear and mouth
    o.rect(7, by + 4, 2, 2, "P")
    o.rect(15, by + 1, 2, 2, "k")
    o.put(15, by + 1, "W")
    o.rect(19, by - 1, 2, 1, "G")
    o.rect(11, by + 6, 4, 1, "G")
    # dust kicked up behind
    if gather == 0:
        o.put(42, floor - 3, "l")
        o.put(44, floor - 4, "l")
        o.put(41, floor - 5, "l")
    return c.done()


def gunner(f, armour, visor_eye, stride, backpack):
    """A walking robot soldier with a cannon for an arm."""
    floor = floor_row("teki2")
    c = Cell()
    bob = 1 if f in (1, 3) else 0
    legs(c, [(23, 32 + bob), (29, 32 + bob)], floor, 6, stride, f, "l", "g", "G", foot=("G", "k"))
    c.box(31, 15 + bob, 7, 11, *backpack)
    c.blob(27, 22 + bob, 10, 11, *armour)
    o = c.out
    # visor, eye on the left
    o.rect(18, 17 + bob, 11, 5, "n")
    o.rect(19, 18 + bob, 3, 3, visor_eye)
    o.put(19, 18 + bob, "W")
    # cannon arm: barrel to the left with a dark muzzle
    recoil = 1 if f == 0 else 0
    c.box(10 + recoil, 24 + bob, 16, 5, "W", "l", "g")
    c.box(7 + recoil, 23 + bob, 4, 7, "l", "g", "G")
    o.rect(8 + recoil, 25 + bob, 2, 3, "k")
    c.blob(27, 27 + bob, 3.5, 3.5, *armour)  # shoulder
    return c.done()


def turret(f, dome, twin=False):
    """A cannon on a pedestal. twin: a barrel to each side, so it reads right whichever way it
    fires."""
    floor = floor_row("teki2-shot")
    c = Cell()
    base_top = floor - 9
    # foot plate and a tall post
    c.poly([(11, floor - 2), (13, base_top + 2), (35, base_top + 2), (37, floor - 2)], "l", "g", "G")
    c.box(19, base_top - 11, 10, 13, "g", "G", "n")
    o = c.out
    for x in (15, 24, 33):
        o.put(x, floor - 4, "W")
    o.rect(20, base_top - 7, 8, 1, "k")
    o.rect(20, base_top - 3, 8, 1, "k")
    # barrels come out of the dome's sides
    charge = ["k", "r", "R", "o"][f]
    dome_cy = base_top - 14
    by = dome_cy - 5
    c.box(4, by, 18, 6, "W", "l", "g")
    c.box(2, by - 1, 4, 8, "l", "g", "G")
    o.rect(2, by + 1, 2, 4, charge)
    if twin:
        c.box(26, by, 18, 6, "W", "l", "g")
        c.box(42, by - 1, 4, 8, "l", "g", "G")
        o.rect(44, by + 1, 2, 4, charge)
    # dome on a collar
    lay = c.layer()
    lay.ellipse(24, dome_cy, 11.5, 13, dome[1])
    lay.rect(0, dome_cy + 1, 48, 30, ".")
    lay.shade(lay.solid(), *dome)
    c.add(lay)
    c.box(11, dome_cy, 26, 4, "l", "g", "G")
    # sensor slit: the light sweeps along it
    o.rect(16, dome_cy - 8, 16, 3, "k")
    sx = [17, 21, 25, 21][f] if twin else [17, 18, 19, 18][f]
    o.rect(sx, dome_cy - 7, 3, 1, "R")
    o.put(sx + 1, dome_cy - 7, "y")
    return c.done()


# ---- hoppers ----------------------------------------------------------------------------------


def frog(f):
    """A frog that crouches, springs and lands (teki3 walks and hops)."""
    floor = floor_row("teki3")
    c = Cell()
    squash = [0, 2, -2, 0][f]
    base = floor - 2
    # back leg: a big folded thigh and a long foot
    c.blob(31, base - 5 + squash * 0.5, 6, 5 - squash * 0.3, "E", "e", "k")
    lay = c.layer()
    lay.rect(24, base - 1, 12 + (3 if f == 2 else 0), 2, "e")
    c.add(lay)
    # body
    top = base - 14 + squash
    c.blob(26, top + 8, 12, 7.5 - squash * 0.4, "L", "E", "e")
    lay = c.layer()
    lay.ellipse(22, top + 11, 8, 4, "Y")
    lay.rect(0, 0, 48, top + 9, ".")
    c.add(lay, outline=None)
    # front leg
    lay = c.layer()
    lay.rect(16, top + 12, 3, base - top - 11, "E")
    lay.rect(13, base - 1, 6, 2, "E")
    c.add(lay)
    # eyes bulging on top
    for ex in (18, 25):
        c.blob(ex + 1.5, top + 1.5, 3.5, 3.5, "L", "E", "e")
        o = c.out
        o.rect(ex, top, 3, 3, "W")
        o.rect(ex, top + 1, 1 if f != 3 else 3, 2 if f != 3 else 1, "k")
    # mouth
    c.out.rect(14, top + 8, 8, 1, "e")
    c.out.put(14, top + 7, "e")
    return c.done()


def spring_bot(f, name="teki3-j"):
    """A metal head on a coil spring: it bounces on the spot (teki3-j)."""
    floor = floor_row(name)
    c = Cell()
    extend = [0, 3, 6, 3][f]
    # base plate
    c.box(15, floor - 4, 18, 3, "l", "g", "G")
    # spring: a zigzag of short slanted strokes
    coil_top = floor - 13 - extend
    coil_bottom = floor - 4
    turns = 4
    lay = c.layer()
    for i in range(turns * 2):
        y0 = coil_bottom - (coil_bottom - coil_top) * i / (turns * 2)
        y1 = coil_bottom - (coil_bottom - coil_top) * (i + 1) / (turns * 2)
        x0, x1 = (18, 30) if i % 2 == 0 else (30, 18)
        lay.line(x0, y0, x1, y1, "l")
    c.add(lay)
    # head
    hy = coil_top - 9
    c.blob(24, hy, 10, 9.5, "W", "l", "g")
    o = c.out
    o.rect(15, hy - 3, 15, 5, "n")
    o.rect(16, hy - 2, 4, 3, "L" if f != 0 else "E")
    o.put(16, hy - 2, "W")
    # ears: two little bolts
    c.blob(14, hy + 2, 1.8, 2.5, "l", "g", "G")
    c.blob(34, hy + 2, 1.8, 2.5, "l", "g", "G")
    # mouth grille
    for x in range(19, 29, 2):
        o.put(x, hy + 4, "G")
    return c.done()


def spiky_roller(f):
    """A spiked ball that rolls at speed (teki4): its spikes turn a little every cell."""
    floor = floor_row("teki4")
    c = Cell()
    cx, cy = 24, floor - 12.5
    turn = -f * (360.0 / 8) / 4  # rolls to the left
    spikes = c.layer()
    for i in range(8):
        a = math.radians(turn + i * 45)
        tip = (cx + 13.5 * math.cos(a), cy + 13.5 * math.sin(a))
        l = (cx + 8 * math.cos(a - 0.35), cy + 8 * math.sin(a - 0.35))
        r = (cx + 8 * math.cos(a + 0.35), cy + 8 * math.sin(a + 0.35))
        spikes.polygon([tip, l, r], "l")
    spikes.shade(spikes.solid(), "W", "l", "g")
    c.add(spikes)
    c.blob(cx, cy, 10, 10, "P", "p", "n")
    o = c.out
    # a fierce eye looking left, and teeth
    o.rect(17, int(cy) - 4, 5, 4, "W")
    o.rect(17, int(cy) - 3, 2, 3, "k")
    o.rect(16, int(cy) - 6, 6, 1, "k")
    o.put(21, int(cy) - 5, "k")
    for i in range(4):
        o.put(17 + 2 * i, int(cy) + 3, "W")
        o.put(18 + 2 * i, int(cy) + 3, "k")
    o.rect(17, int(cy) + 4, 8, 1, "k")
    # the stripe turns with the spikes
    a = math.radians(turn + 100)
    lay = c.layer()
    lay.line(cx + 9 * math.cos(a), cy + 9 * math.sin(a), cx + 5 * math.cos(a), cy + 5 * math.sin(a), "P")
    c.out.blit(lay, 0, 0)
    return c.done()


def spring_mine(f, eye, shell, name="teki4-j"):
    """A round mine with one glowing eye on a spring (teki4-j, teki4-jleft). It is the same
    both ways round, since it fires from its middle to one side."""
    floor = floor_row(name)
    c = Cell()
    extend = [0, 2, 4, 2][f]
    c.box(16, floor - 4, 16, 3, "l", "g", "G")
    coil_top = floor - 10 - extend
    lay = c.layer()
    for i in range(6):
        y0 = floor - 4 - (floor - 4 - coil_top) * i / 6.0
        y1 = floor - 4 - (floor - 4 - coil_top) * (i + 1) / 6.0
        x0, x1 = (19, 29) if i % 2 == 0 else (29, 19)
        lay.line(x0, y0, x1, y1, "g")
    c.add(lay)
    cy = coil_top - 10
    # short spikes round the shell
    spikes = c.layer()
    for i in range(7):
        a = math.radians(-180 + i * 30)
        tip = (24 + 15 * math.cos(a), cy + 15 * math.sin(a))
        l = (24 + 10 * math.cos(a - 0.25), cy + 10 * math.sin(a - 0.25))
        r = (24 + 10 * math.cos(a + 0.25), cy + 10 * math.sin(a + 0.25))
        spikes.polygon([tip, l, r], "g")
    c.add(spikes)
    c.blob(24, cy, 11.5, 11.5, *shell)
    o = c.out
    o.rect(13, int(cy) + 2, 22, 2, shell[2])
    # the eye: a lens that pulses
    c.blob(24, cy - 1, 6, 6, "W", "l", "g")
    pulse = [2.5, 3.2, 3.8, 3.2][f]
    lay = c.layer()
    lay.disc(24, cy - 1, pulse, eye[1])
    lay.disc(24, cy - 1, pulse - 1.3, eye[0])
    c.out.blit(lay, 0, 0)
    o.put(22, int(cy) - 3, "W")
    return c.done()


# ---- fliers -----------------------------------------------------------------------------------


def bat(f):
    """A bat that flaps its wings (teki5)."""
    c = Cell()
    cy = 24
    wing_y = [-9, -3, 5, -3][f]
    wings = c.layer()
    for side in (-1, 1):
        root = (24 + side * 4, cy - 1)
        tip = (24 + side * 18, cy + wing_y)
        pts = [root, (24 + side * 10, cy - 4 + wing_y * 0.6), tip,
               (24 + side * 14, cy + 3 + wing_y * 0.5), (24 + side * 11, cy + 1 + wing_y * 0.4),
               (24 + side * 8, cy + 4 + wing_y * 0.3), (24 + side * 5, cy + 3)]
        wings.polygon(pts, "p")
    wings.shade(wings.solid(), "P", "p", "n", lx=0, ly=-1)
    c.add(wings)
    c.blob(24, cy + 1, 6.5, 7, "p", "p", "n")
    o = c.out
    # ears
    lay = c.layer()
    lay.polygon([(19, cy - 4), (20, cy - 11), (23, cy - 5)], "p")
    lay.polygon([(25, cy - 5), (28, cy - 11), (29, cy - 4)], "p")
    c.add(lay)
    c.blob(24, cy + 1, 6.5, 7, "P", "p", "n", outline=None)
    o.rect(19, cy - 1, 3, 2, "R")
    o.rect(24, cy - 1, 3, 2, "R")
    o.put(19, cy - 1, "y")
    o.put(24, cy - 1, "y")
    o.put(20, cy + 3, "W")
    o.put(23, cy + 3, "W")
    o.rect(20, cy + 2, 4, 1, "k")
    return c.done()


def drone(f):
    """A rotor drone with a glass eye (teki5-left)."""
    c = Cell()
    cy = 27
    # rotor mast and blades: the blades seem to turn
    o = c.out
    lay = c.layer()
    lay.rect(23, cy - 11, 2, 5, "G")
    c.add(lay)
    blade = c.layer()
    half = [15, 9, 2, 9][f]
    blade.rect(24 - half, cy - 13, 2 * half, 2, "l")
    if f == 2:
        blade.rect(21, cy - 14, 6, 4, "l")
    c.add(blade)
    # body: a saucer with a glass dome in front
    c.blob(24, cy, 13, 6.5, "W", "l", "g")
    c.blob(19, cy - 3, 6, 5, "c", "B", "b")
    o.rect(16, cy - 4, 3, 3, "W")
    o.rect(16, cy - 3, 2, 2, "k")
    o.rect(11, cy + 1, 26, 1, "G")
    # lights along the rim blink in turn
    for i, x in enumerate((15, 21, 27, 33)):
        o.put(x, cy + 3, "y" if i == f else "G")
    # little landing struts
    lay = c.layer()
    lay.line(17, cy + 6, 15, cy + 9, "G")
    lay.line(31, cy + 6, 33, cy + 9, "G")
    c.add(lay)
    return c.done()


# ---- the rest of the ground troops ------------------------------------------------------------


def crab(f):
    """A crab that scuttles with its claws up (teki6)."""
    floor = floor_row("teki6")
    c = Cell()
    cy = floor - 11
    # legs: three a side, stepping in turn
    lay = c.layer()
    for side in (-1, 1):
        for i in range(3):
            step = 1.5 * wave(f + i, 4, math.pi * (side > 0))
            hx = 24 + side * (6 + 3 * i)
            fx = 24 + side * (12 + 3 * i) + step
            lay.line(hx, cy + 3, fx, cy + 6, "r")
            lay.line(fx, cy + 6, fx + side * 1, floor - 2, "r")
    c.add(lay)
    # claws on arms, the front (left) one bigger; they snap open and shut
    snap = [0, 1, 2, 1][f]
    for side, size in ((1, 4.5), (-1, 6.0)):
        shoulder = (24 + side * 9, cy - 2)
        hand = (24 + side * 15, cy - 11)
        c.limb(shoulder, hand, 1.8, "o", "R", "r")
        lay = c.layer()
        lay.ellipse(hand[0], hand[1], size, size * 0.8, "R")
        # the notch between the pincers
        gap = 1 + snap
        lay.polygon([(hand[0] + side * 1, hand[1]), (hand[0] + side * size * 1.2, hand[1] - gap),
                     (hand[0] + side * size * 1.2, hand[1] + gap)], ".")
        lay.shade(lay.solid(), "o", "R", "r")
        c.add(lay)
    # eye stalks
    for ex in (20, 26):
        lay = c.layer()
        lay.rect(ex, cy - 10, 2, 6, "R")
        c.add(lay)
        c.blob(ex + 1, cy - 11, 2.5, 2.5, "W", "W", "l")
        c.out.rect(ex - 1, cy - 12, 2, 2, "k")
    # shell
    c.blob(24, cy, 13, 7, "o", "R", "r")
    o = c.out
    for x in (17, 22, 27, 31):
        o.put(x, cy - 2, "y")
    o.rect(19, cy + 3, 10, 1, "r")
    o.put(18, cy + 2, "r")
    o.put(29, cy + 2, "r")
    return c.done()


def runner(f):
    """A masked gunman who runs, leaps and shoots (teki7)."""
    floor = floor_row("teki7")
    c = Cell()
    bob = [0, 1, 0, 1][f]
    hip = (26, floor - 14 + bob)
    # legs in a long running stride
    for k in (1, 0):
        s = wave(f, 4, math.pi * k + math.pi / 4)
        knee = (hip[0] - 6 * s, hip[1] + 6)
        foot = (hip[0] - 9 * s + (2 if s < 0 else 0), floor - 3 - (3 if s < -0.5 else 0))
        colours = ("b", "n", "k") if k == 0 else ("n", "k", "k")
        c.limb(hip, knee, 2.6, *colours)
        c.limb(knee, foot, 2.3, *colours)
        lay = c.layer()
        lay.rect(round(foot[0]) - 4, round(foot[1]), 6, 2, "G" if k == 0 else "k")
        c.add(lay)
    # scarf streaming behind
    lay = c.layer()
    for i in range(8):
        lay.put(31 + i, hip[1] - 17 + (i // 3) + (1 if (i + f) % 2 else 0), "p")
        lay.put(31 + i, hip[1] - 16 + (i // 3) + (1 if (i + f) % 2 else 0), "p")
    c.add(lay)
    # body leaning forward
    c.poly([(20, hip[1] - 15), (31, hip[1] - 16), (32, hip[1] + 1), (21, hip[1] + 1)], "b", "n", "k")
    # head: hood with a yellow eye slit
    c.blob(25, hip[1] - 20, 6.5, 6, "b", "n", "k")
    o = c.out
    o.rect(19, hip[1] - 21, 7, 3, "k")
    o.rect(20, hip[1] - 20, 3, 1, "y")
    o.rect(23, hip[1] - 15, 8, 1, "p")
    # arm and rifle pointing left
    shoulder = (25, hip[1] - 12)
    c.limb(shoulder, (17, hip[1] - 9), 2.0, "b", "n", "k")
    c.box(3, hip[1] - 11, 16, 4, "l", "g", "G")
    c.box(12, hip[1] - 8, 3, 4, "g", "G", "k")
    o.rect(3, hip[1] - 10, 1, 2, "R" if f == 0 else "k")
    c.blob(17, hip[1] - 8.5, 2, 2, "S", "S", "U")
    return c.done()


def pogo_trooper(f):
    """A helmeted trooper bouncing on a pogo stick with a pistol (teki7-j)."""
    floor = floor_row("teki7-j")
    c = Cell()
    extend = [0, 3, 5, 3][f]
    foot_y = floor - 3
    spring_top = foot_y - 7 - extend
    # pole and spring
    lay = c.layer()
    lay.rect(23, spring_top - 18, 2, 18, "g")
    for i in range(4):
        y = foot_y - (foot_y - spring_top) * i / 4.0
        lay.line(21, y, 27, y - 1.5, "l")
    lay.rect(22, foot_y, 4, 2, "G")
    c.add(lay)
    # foot pegs and legs
    peg_y = spring_top - 2
    c.box(18, peg_y, 12, 2, "l", "g", "G")
    hip = (24, peg_y - 9)
    c.limb(hip, (20, peg_y - 4), 2.4, "t", "n", "k")
    c.limb((20, peg_y - 4), (21, peg_y - 1), 2.2, "t", "n", "k")
    c.limb(hip, (28, peg_y - 4), 2.4, "n", "k", "k")
    # body
    c.box(19, hip[1] - 11, 11, 12, "c", "t", "n")
    o = c.out
    o.rect(19, hip[1] - 2, 11, 2, "U")
    # head: helmet with a visor looking left
    c.blob(24, hip[1] - 16, 6.5, 6, "c", "t", "n")
    o.rect(17, hip[1] - 17, 8, 3, "k")
    o.rect(18, hip[1] - 16, 4, 1, "c")
    # arm with a pistol pointing left, and the hand on the pole
    c.limb((24, hip[1] - 8), (15, hip[1] - 7), 1.8, "c", "t", "n")
    c.box(8, hip[1] - 9, 8, 3, "l", "g", "G")
    c.box(13, hip[1] - 7, 2, 3, "g", "G", "k")
    c.blob(27, hip[1] - 4, 1.8, 1.8, "W", "l", "g")
    return c.done()


def tank(f):
    """A little tank on tracks with a long gun and a periscope eye (teki8)."""
    floor = floor_row("teki8")
    c = Cell()
    # tracks
    tb = floor - 2
    c.poly([(5, tb - 9), (42, tb - 9), (45, tb - 5), (42, tb), (6, tb), (3, tb - 5)], "g", "G", "k")
    o = c.out
    for i in range(10):
        x = 6 + ((i * 4 - f) % 38)
        o.rect(x, tb - 9, 1, 1, "l")
        o.rect(x, tb - 1, 1, 1, "k")
    for wx in (10, 18, 26, 34, 40):
        c.blob(wx, tb - 4.5, 3, 3, "l", "g", "G")
    # hull
    c.poly([(7, tb - 10), (9, tb - 17), (39, tb - 17), (42, tb - 10)], "W", "l", "g")
    o.rect(10, tb - 13, 28, 1, "R")
    # turret and gun
    ty = tb - 22
    recoil = 2 if f == 0 else 0
    c.box(1 + recoil, ty - 1, 18, 4, "l", "g", "G")
    c.box(0 + recoil, ty - 2, 3, 6, "l", "g", "G")
    c.blob(27, ty + 1, 11, 7, "W", "l", "g")
    # periscope with an eye that looks left
    c.box(27, ty - 12, 5, 7, "g", "G", "k")
    c.box(24, ty - 13, 8, 5, "l", "g", "G")
    o.rect(24, ty - 12, 3, 3, "R")
    o.put(24, ty - 12, "y")
    o.rect(29, ty + 2, 5, 2, "R")
    o.put(31, ty + 1, "R")
    return c.done()


DESIGNS = {
    "test": test_bot,
    "teki1": beetle,
    "teki1-2": quillback,
    "teki2": lambda f: gunner(f, ("L", "E", "e"), "R", 2.5, ("g", "G", "n")),
    "teki2-2": lambda f: gunner(f, ("o", "R", "r"), "c", 4.0, ("y", "o", "u")),
    "teki2-shot": lambda f: turret(f, ("c", "t", "n")),
    "teki2-shotright": lambda f: turret(f, ("P", "p", "n"), twin=True),
    "teki3": frog,
    "teki3-j": spring_bot,
    "teki4": spiky_roller,
    "teki4-j": lambda f: spring_mine(f, ("y", "o"), ("g", "G", "n")),
    "teki4-jleft": lambda f: spring_mine(f, ("c", "B"), ("t", "e", "n"), name="teki4-jleft"),
    "teki5": bat,
    "teki5-left": drone,
    "teki6": crab,
    "teki7": runner,
    "teki7-j": pogo_trooper,
    "teki8": tank,
}


def build(name):
    return sheet([DESIGNS[name](f) for f in range(4)], 4, 48, 48)
