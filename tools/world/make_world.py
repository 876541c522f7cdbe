#!/usr/bin/python3
"""Writes the world of Velkaronde: file/mapdata/map0.csv .. map24.csv and file/enemyData.csv.

Run with Debian's interpreter from the repository root:

    /usr/bin/python3 tools/world/make_world.py [OUT_DIR]

OUT_DIR defaults to `file`. The output is deterministic and committed; the game needs no Python.

Geometry, in tiles of 32 px (the window is 15 rows high, row 0 at the top):
  * the player is 30 x 48, walks 3 px a frame and jumps about 4 tiles up and 5 across;
  * most ground tops are at row 13 (y = 416); every left and right edge of a map has ground at
    row 13 and open air above its outer three columns, so arriving through a side exit at the
    height one left at always finds ground below and no block around the player;
  * an enemy placed at tile row r starts with its centre at 32 r - 20 and falls onto the block
    below; `Map.enemy` picks the row from the kind's height so that it starts above its floor;
  * fliers ("teki5", "teki5-left") fly level at their placement height: at row r they can be
    shot from a floor at row r and they hurt a player standing on row r or r + 1.

The world: a main road 0 -> 1 -> ... -> 13 that ends in a pit into the boss's arena (24), and four
side ways that leave and rejoin it: a cave under the brook (2 -> 14, 15, 16 -> up into 5), a hidden
garden above the meadow (1 -> 23 -> back down into 1), a sky road from the cliffs (8 -> 17, 18,
19 -> down into 10) and a deep cave under the gorge (9 -> 20, 21, 22 -> up into 11).
"""

import os
import sys

ROWS = 15

# The enemy table: name -> (box width, box height, hit points). The image is <name>.png.
ENEMY_KINDS = [
    ("test", 30, 30, 1),
    ("teki1", 32, 32, 2),
    ("teki1-2", 32, 32, 2),
    ("teki2", 36, 36, 3),
    ("teki2-2", 36, 36, 4),
    ("teki2-shot", 36, 44, 5),
    ("teki2-shotright", 36, 44, 5),
    ("teki3", 32, 32, 3),
    ("teki3-j", 32, 36, 3),
    ("teki4", 36, 28, 3),
    ("teki4-j", 34, 42, 4),
    ("teki4-jleft", 34, 42, 4),
    ("teki5", 36, 24, 2),
    ("teki5-left", 36, 24, 2),
    ("teki6", 40, 36, 4),
    ("teki7", 40, 44, 6),
    ("teki7-j", 36, 44, 5),
    ("teki8", 44, 44, 6),
    ("boss", 96, 120, 90),
]
KIND = {name: (w, h, hp) for name, w, h, hp in ENEMY_KINDS}
FLIERS = {"teki5", "teki5-left"}


class Map:
    def __init__(self, number, width, title):
        self.number = number
        self.width = width
        self.title = title
        self.blocks = []  # (x, y, w, h) in tiles
        self.enemies = []  # (column, row, name)
        self.exits = None

    # ---- terrain ----
    def block(self, x, y, w, h):
        assert w > 0 and h > 0, (self.number, x, y, w, h)
        assert 0 <= x and x + w <= self.width and 0 <= y and y + h <= ROWS, (self.number, x, y, w, h)
        self.blocks.append((x, y, w, h))

    def ground(self, a, b, top):
        """Solid ground from column a up to (not including) b, its top at row `top`."""
        self.block(a, top, b - a, ROWS - top)

    def ledge(self, x, row, w, h=1):
        self.block(x, row, w, h)

    def ceiling(self, a, b, rows):
        self.block(a, 0, b - a, rows)

    def wall(self, x, top=0, bottom=ROWS, w=1):
        self.block(x, top, w, bottom - top)

    # ---- enemies ----
    def enemy(self, column, name, on=13):
        """A walker, hopper or turret standing on a floor whose top is row `on`."""
        assert name not in FLIERS
        h = KIND[name][1]
        # Start with the feet above the floor: the centre is 32 r - 20, the feet 32 r - 20 + h/2.
        row = on
        while 32 * row - 20 + h / 2 >= 32 * on:
            row -= 1
        self.enemies.append((column, row, name))

    def flier(self, column, row, name):
        assert name in FLIERS
        self.enemies.append((column, row, name))

    # ---- exits: (map, arrival x, arrival y) in tiles; the left and right ones keep the height ----
    def set_exits(self, left, right, top, bottom):
        self.exits = [left, right, top, bottom]

    def solid(self, col, row):
        return any(x <= col < x + w and y <= row < y + h for x, y, w, h in self.blocks)

    def csv(self):
        lines = ["width,%d,0,0,0" % self.width]
        for label, (m, x, y) in zip(("left", "right", "top", "bottom"), self.exits):
            lines.append("%s,%d,%d,%d" % (label, m, x, y))
        lines.append("kind,x,y,w/name,h")
        for x, y, w, h in self.blocks:
            lines.append("block,%d,%d,%d,%d" % (x, y, w, h))
        for col, row, name in self.enemies:
            lines.append("enemy,%d,%d,%s" % (col, row, name))
        return "\r\n".join(lines) + "\r\n"


MAPS = {}


def new_map(number, width, title):
    m = Map(number, width, title)
    MAPS[number] = m
    return m


def side_exits(m, left, right, top=None, bottom=None):
    """Left and right exits to the neighbours (arriving one tile inside their edge, on the
    ground at row 13); the top and bottom default to this map's own start, a safe landing."""
    def arrive_left_of(n):
        return (n, 1, 12)

    def arrive_right_of(n):
        return (n, MAPS_WIDTH[n] - 1, 12)

    l = arrive_right_of(left) if left != m.number else (m.number, 2, 12)
    r = arrive_left_of(right) if right != m.number else (m.number, m.width - 2, 12)
    t = top if top is not None else (m.number, 2, 10)
    b = bottom if bottom is not None else (m.number, 2, 10)
    m.set_exits(l, r, t, b)


# Widths first, so that exits can name the far edge of their target.
MAPS_WIDTH = {
    0: 40, 1: 46, 2: 46, 3: 48, 4: 48, 5: 50, 6: 50, 7: 52, 8: 52, 9: 52, 10: 50, 11: 52,
    12: 52, 13: 40, 14: 36, 15: 40, 16: 40, 17: 40, 18: 40, 19: 36, 20: 36, 21: 40, 22: 40,
    23: 20, 24: 20,
}


def build():
    # ------------------------------------------------------------------ 0: the gate
    # A wall at the far left; slow walkers to learn shooting on; one small pit back to the start.
    m = new_map(0, MAPS_WIDTH[0], "Gate")
    m.wall(0, 0, 13)
    m.ground(0, 14, 13)
    m.ground(14, 20, 11)
    m.ground(20, 26, 13)
    m.ground(28, 40, 13)
    m.ledge(31, 9, 3)
    m.enemy(10, "test")
    m.enemy(17, "teki1", on=11)
    m.enemy(23, "test")
    m.enemy(35, "teki1")
    side_exits(m, 0, 1)

    # ------------------------------------------------------------------ 1: the meadow
    # Steps, a three-tile pit, and a climb over a pillar. Ledges above the pillar lead to a top
    # exit into the hidden garden (23).
    m = new_map(1, MAPS_WIDTH[1], "Meadow")
    m.ground(0, 9, 13)
    m.ground(9, 12, 12)
    m.ground(12, 15, 10)
    m.ground(15, 20, 13)
    m.ground(23, 31, 13)
    m.ledge(23, 12, 1)  # a lip that keeps walkers out of the pit
    m.ground(31, 34, 10)
    m.ground(34, 46, 13)
    m.ledge(35, 7, 3)
    m.ledge(39, 4, 2)
    m.enemy(17, "teki1")
    m.enemy(27, "teki1-2")
    m.enemy(37, "teki1")
    side_exits(m, 0, 2, top=(23, 4, 9), bottom=(1, 2, 10))

    # ------------------------------------------------------------------ 23: the hidden garden
    # A closed room of easy enemies (each may leave an item); its pit drops back into the meadow.
    m = new_map(23, MAPS_WIDTH[23], "Hidden garden")
    m.wall(0, 0, 13)
    m.wall(19, 0, 13)
    m.ground(0, 9, 13)
    m.ground(11, 20, 13)
    m.ledge(6, 9, 2)
    m.ledge(12, 9, 2)
    m.enemy(6, "test")
    m.enemy(8, "test")
    m.enemy(14, "teki1")
    m.enemy(17, "teki1")
    m.set_exits((23, 4, 9), (23, 4, 9), (23, 4, 9), (1, 41, 10))

    # ------------------------------------------------------------------ 2: the brook
    # A pit under the brook falls into the caves (14); jump it to stay on the road.
    m = new_map(2, MAPS_WIDTH[2], "Brook")
    m.ground(0, 10, 13)
    m.ground(10, 16, 11)
    m.ground(19, 27, 13)
    m.ground(27, 30, 12)
    m.ground(30, 46, 13)
    m.ledge(21, 9, 3)
    m.enemy(13, "teki1", on=11)
    m.enemy(24, "teki3-j")
    m.enemy(36, "teki2")
    m.enemy(42, "teki1")
    side_exits(m, 1, 3, bottom=(14, 3, 2))

    # ------------------------------------------------------------------ 14: the cave mouth
    m = new_map(14, MAPS_WIDTH[14], "Cave mouth")
    m.wall(0, 0, 13)
    m.ceiling(6, 12, 2)
    m.ground(0, 12, 13)
    m.ceiling(12, 18, 8)  # a low passage: five rows of headroom
    m.ceiling(18, 36, 2)
    m.ground(12, 22, 13)
    m.ground(22, 25, 11)
    m.ground(25, 36, 13)
    m.enemy(9, "teki1")
    m.enemy(19, "teki3-j")
    m.enemy(29, "teki1")
    m.set_exits((14, 3, 4), (15, 1, 12), (14, 3, 4), (14, 3, 4))

    # ------------------------------------------------------------------ 15: the cave
    m = new_map(15, MAPS_WIDTH[15], "Cave")
    m.ceiling(0, 24, 2)
    m.ceiling(24, 30, 7)
    m.ceiling(30, 40, 2)
    m.ground(0, 10, 13)
    m.ground(12, 20, 13)
    m.ledge(12, 12, 1)
    m.ground(20, 24, 11)
    m.ground(24, 30, 13)
    m.ledge(29, 12, 1)
    m.ground(32, 40, 13)
    m.enemy(16, "teki3")
    m.enemy(27, "teki1-2")
    m.enemy(33, "teki2")
    side_exits(m, 14, 16, top=(15, 2, 10), bottom=(15, 2, 10))

    # ------------------------------------------------------------------ 16: the cave stair
    # Ends in a stair up through a hole in the roof: jump from the top step into the ruins (5).
    m = new_map(16, MAPS_WIDTH[16], "Cave stair")
    m.ceiling(0, 28, 2)
    m.ground(0, 16, 13)
    m.ground(16, 19, 11)
    m.ground(19, 30, 13)
    m.ground(30, 33, 10)
    m.ground(33, 36, 7)
    m.ground(36, 40, 4)
    m.wall(39, 0, 4)
    m.enemy(10, "teki2")
    m.enemy(24, "teki3")
    m.enemy(34, "teki3-j", on=7)
    m.set_exits((15, MAPS_WIDTH[15] - 1, 12), (16, 37, 3), (5, 10, 5), (16, 2, 10))

    # ------------------------------------------------------------------ 3: the hills
    # A turret on a tower guards a dip; a second turret that fires right watches the climb out.
    m = new_map(3, MAPS_WIDTH[3], "Hills")
    m.ground(0, 12, 13)
    m.ground(12, 16, 10)
    m.ground(16, 20, 13)
    m.ground(20, 26, 10)
    m.ground(26, 30, 13)
    m.ground(32, 36, 13)
    m.ledge(32, 8, 4)
    m.ground(36, 39, 11)
    m.ground(39, 44, 9)
    m.ground(44, 48, 13)
    m.enemy(8, "teki1")
    m.enemy(24, "teki2-shot", on=10)
    m.enemy(33, "teki2-shotright", on=8)
    m.enemy(18, "teki3")
    side_exits(m, 2, 4)

    # ------------------------------------------------------------------ 4: the ridge
    # Fliers skim the valley floor and the ridge top; shoot them from their own level.
    m = new_map(4, MAPS_WIDTH[4], "Ridge")
    m.ground(0, 6, 13)
    m.ground(6, 14, 11)
    m.ground(14, 18, 13)
    m.ground(18, 30, 11)
    m.ground(30, 34, 13)
    m.ground(34, 40, 10)
    m.ground(40, 48, 13)
    m.flier(16, 13, "teki5")
    m.flier(26, 11, "teki5")
    m.enemy(23, "teki1-2", on=11)
    m.enemy(44, "teki2")
    side_exits(m, 3, 5)

    # ------------------------------------------------------------------ 5: the ruins
    # The cave stair comes up here (top of column 10).
    m = new_map(5, MAPS_WIDTH[5], "Ruins")
    m.ground(0, 18, 13)
    m.ground(18, 21, 11)
    m.ground(21, 35, 13)
    m.ledge(24, 9, 4)
    m.ground(35, 38, 11)
    m.ground(38, 40, 13)
    m.ground(42, 50, 13)
    m.enemy(14, "teki3")
    m.enemy(28, "teki6")
    m.enemy(26, "teki3-j", on=9)
    m.enemy(45, "teki2")
    side_exits(m, 4, 6)

    # ------------------------------------------------------------------ 6: the forest
    # A long walled clearing where a runner charges back and forth.
    m = new_map(6, MAPS_WIDTH[6], "Forest")
    m.ground(0, 8, 13)
    m.ground(8, 11, 11)
    m.ground(11, 35, 13)
    m.ledge(16, 9, 3)
    m.ledge(27, 9, 3)
    m.ground(35, 38, 11)
    m.ground(38, 50, 13)
    m.enemy(30, "teki4")
    m.enemy(17, "teki4-j", on=9)
    m.enemy(43, "teki3-j")
    side_exits(m, 5, 7)

    # ------------------------------------------------------------------ 7: the marsh
    # Islands between pits; a fall sends you back to the start of the marsh.
    m = new_map(7, MAPS_WIDTH[7], "Marsh")
    m.ground(0, 10, 13)
    m.ground(13, 18, 13)
    m.ground(21, 25, 12)
    m.ground(28, 33, 13)
    m.ground(36, 40, 12)
    m.ground(43, 52, 13)
    m.flier(30, 12, "teki5-left")
    m.enemy(23, "teki4-jleft", on=12)
    m.enemy(38, "teki4-jleft", on=12)
    m.flier(46, 10, "teki5-left")
    side_exits(m, 6, 8)

    # ------------------------------------------------------------------ 8: the cliffs
    # A high climb at the far end lets you jump out of the top onto the sky road (17).
    m = new_map(8, MAPS_WIDTH[8], "Cliffs")
    m.ground(0, 10, 13)
    m.ground(10, 13, 11)
    m.ground(13, 28, 13)
    m.ground(28, 31, 11)
    m.ground(31, 52, 13)
    m.ledge(36, 10, 3)
    m.ledge(40, 7, 3)
    m.ledge(44, 4, 3)
    m.enemy(20, "teki7")
    m.enemy(29, "teki2-shotright", on=11)
    m.flier(34, 12, "teki5")
    m.enemy(38, "teki1-2")
    side_exits(m, 7, 9, top=(17, 2, 9))

    # ------------------------------------------------------------------ 17: the sky road
    # Floating ground over the clouds: a fall lands you back at the foot of the cliffs.
    m = new_map(17, MAPS_WIDTH[17], "Sky road")
    m.ground(0, 8, 12)
    m.ledge(10, 10, 4, 2)
    m.ledge(16, 11, 5, 2)
    m.ledge(23, 9, 4, 2)
    m.ledge(29, 11, 4, 2)
    m.ground(35, 40, 13)
    m.flier(18, 10, "teki5")
    m.flier(30, 9, "teki5-left")
    m.set_exits((17, 2, 10), (18, 1, 12), (17, 2, 9), (8, 34, 10))

    # ------------------------------------------------------------------ 18: the sky bridge
    m = new_map(18, MAPS_WIDTH[18], "Sky bridge")
    m.ground(0, 6, 13)
    m.ledge(8, 11, 6, 2)
    m.ledge(16, 9, 4, 2)
    m.ledge(22, 11, 6, 2)
    m.ground(30, 40, 13)
    m.enemy(10, "teki7-j", on=11)
    m.enemy(25, "teki4-jleft", on=11)
    m.flier(33, 9, "teki5-left")
    m.set_exits((17, MAPS_WIDTH[17] - 1, 12), (19, 1, 12), (18, 2, 10), (8, 34, 10))

    # ------------------------------------------------------------------ 19: the sky's end
    # The clouds thin out: every fall from here lands in the outer wall (10).
    m = new_map(19, MAPS_WIDTH[19], "Sky's end")
    m.ground(0, 6, 13)
    m.ledge(8, 11, 4, 2)
    m.ledge(14, 9, 4, 2)
    m.ledge(20, 11, 4, 2)
    m.ground(27, 36, 13)
    m.wall(35, 0, 13)
    m.enemy(16, "teki4-j", on=9)
    m.enemy(30, "teki7-j")
    m.set_exits((18, MAPS_WIDTH[18] - 1, 12), (19, 33, 12), (19, 2, 10), (10, 6, 2))

    # ------------------------------------------------------------------ 9: the gorge
    # A pit into the deep caves (20); the road jumps it.
    m = new_map(9, MAPS_WIDTH[9], "Gorge")
    m.ground(0, 12, 13)
    m.ground(12, 15, 10)
    m.ground(18, 21, 10)
    m.ground(21, 34, 13)
    m.ground(34, 37, 11)
    m.ground(37, 45, 13)
    m.ground(45, 48, 11)
    m.ground(48, 52, 13)
    m.enemy(25, "teki4")
    m.enemy(30, "teki7-j")
    m.enemy(40, "teki8")
    side_exits(m, 8, 10, bottom=(20, 3, 2))

    # ------------------------------------------------------------------ 20: the deep cave
    m = new_map(20, MAPS_WIDTH[20], "Deep cave")
    m.wall(0, 0, 13)
    m.ceiling(6, 20, 2)
    m.ceiling(20, 28, 8)
    m.ceiling(28, 36, 2)
    m.ground(0, 14, 13)
    m.ground(14, 17, 11)
    m.ground(17, 31, 13)
    m.ground(31, 33, 11)
    m.ground(33, 36, 13)
    m.enemy(10, "teki2-2")
    m.enemy(24, "teki4")
    m.enemy(28, "teki3")
    m.set_exits((20, 3, 4), (21, 1, 12), (20, 3, 4), (20, 3, 4))

    # ------------------------------------------------------------------ 21: the deep cave's pools
    m = new_map(21, MAPS_WIDTH[21], "Deep pools")
    m.ceiling(0, 40, 2)
    m.ground(0, 8, 13)
    m.ground(8, 10, 11)
    m.ground(10, 20, 13)
    m.ground(20, 22, 11)
    m.ground(25, 32, 13)
    m.ledge(25, 12, 1)
    m.ground(32, 34, 11)
    m.ground(34, 40, 13)
    m.enemy(18, "teki8")
    m.enemy(28, "teki6")
    m.enemy(34, "teki2-shot")
    side_exits(m, 20, 22, top=(21, 2, 10), bottom=(21, 2, 10))

    # ------------------------------------------------------------------ 22: the deep stair
    # Up a stair and out through the roof into the battlements (11).
    m = new_map(22, MAPS_WIDTH[22], "Deep stair")
    m.ceiling(0, 28, 2)
    m.ground(0, 20, 13)
    m.ground(20, 23, 11)
    m.ground(23, 28, 13)
    m.ground(28, 31, 10)
    m.ground(31, 34, 7)
    m.ground(34, 40, 4)
    m.wall(39, 0, 4)
    m.enemy(9, "teki8")
    m.enemy(25, "teki7")
    m.set_exits((21, MAPS_WIDTH[21] - 1, 12), (22, 37, 3), (11, 12, 5), (22, 2, 10))

    # ------------------------------------------------------------------ 10: the outer wall
    # A turret over the moat, a pit that sends you back to the gate of the wall.
    m = new_map(10, MAPS_WIDTH[10], "Outer wall")
    m.ground(0, 12, 13)
    m.ground(12, 15, 11)
    m.ground(15, 30, 13)
    m.ledge(19, 9, 5)
    m.ground(30, 33, 10)
    m.ground(35, 45, 13)
    m.ledge(35, 12, 1)
    m.ground(45, 47, 11)
    m.ground(47, 50, 13)
    m.ledge(38, 9, 3)
    m.enemy(27, "teki6")
    m.enemy(18, "teki2-2")
    m.enemy(21, "teki2-shot", on=9)
    m.enemy(40, "teki8")
    side_exits(m, 9, 11)

    # ------------------------------------------------------------------ 11: the battlements
    # Up onto a walkway of merlons over deep gaps (a fall starts the map again), then down into
    # a courtyard watched from a ledge.
    m = new_map(11, MAPS_WIDTH[11], "Battlements")
    m.ground(0, 8, 13)
    m.ground(8, 11, 11)
    m.ground(11, 18, 9)
    m.ground(20, 25, 9)
    m.ground(27, 31, 9)
    m.ground(31, 34, 11)
    m.ground(34, 44, 13)
    m.ground(44, 47, 11)
    m.ground(47, 52, 13)
    m.enemy(22, "teki4-j", on=9)
    m.enemy(29, "teki7-j", on=9)
    m.enemy(40, "teki3-j")
    m.enemy(35, "teki7")
    m.enemy(45, "teki4-jleft", on=11)
    side_exits(m, 10, 12)

    # ------------------------------------------------------------------ 12: the keep
    # Low halls: gunners, a pit, a runner and a flier skimming the floor.
    m = new_map(12, MAPS_WIDTH[12], "Keep")
    m.ceiling(0, 52, 1)
    m.ground(0, 10, 13)
    m.ground(10, 13, 11)
    m.ground(13, 26, 13)
    m.ground(26, 29, 10)
    m.ground(29, 33, 13)
    m.ground(35, 46, 13)
    m.ledge(35, 12, 1)
    m.ledge(37, 9, 4)
    m.ground(46, 48, 11)
    m.ground(48, 52, 13)
    m.enemy(20, "teki8")
    m.enemy(16, "teki2-2")
    m.flier(42, 13, "teki5-left")
    m.enemy(39, "teki4-jleft", on=9)
    m.enemy(41, "teki4")
    side_exits(m, 11, 13, top=(12, 2, 10))

    # ------------------------------------------------------------------ 13: the throne approach
    # Two turrets guard the last hall; its pit drops into the boss's arena.
    m = new_map(13, MAPS_WIDTH[13], "Throne approach")
    m.ceiling(0, 39, 1)
    m.ground(0, 12, 13)
    m.ground(12, 15, 11)
    m.ground(15, 30, 13)
    m.ground(30, 34, 11)
    m.ground(36, 40, 13)
    m.wall(39, 0, 13)
    m.enemy(14, "teki2-shot", on=11)
    m.enemy(22, "teki6")
    m.enemy(32, "teki2-shot", on=11)
    m.set_exits((12, MAPS_WIDTH[12] - 1, 12), (13, 37, 12), (13, 2, 10), (24, 4, 2))

    # ------------------------------------------------------------------ 24: the arena
    # Closed on every side: the only way out is through the boss. Its drift to the right ends at
    # the right wall.
    m = new_map(24, MAPS_WIDTH[24], "Arena")
    m.wall(0, 0, 13)
    m.wall(19, 0, 13)
    m.ground(0, 20, 13)
    m.enemy(12, "boss")
    m.set_exits((24, 4, 2), (24, 4, 2), (24, 4, 2), (24, 4, 2))


def lint():
    """Design rules the reader does not know about; the data checker does the format's."""
    problems = []
    placed = set()
    for n, m in sorted(MAPS.items()):
        assert m.width == MAPS_WIDTH[n]
        for col, row, name in m.enemies:
            placed.add(name)
            if not 0 <= col < m.width:
                problems.append("map%d: %s placed off the map" % (n, name))
        for label, (target, x, y), col in (("left", m.exits[0], m.width - 1), ("right", m.exits[1], 0)):
            # An open side edge: ground at row 13 under the outer column and nothing above it.
            edge = 0 if label == "left" else m.width - 1
            if m.solid(edge, 12):
                continue  # walled: the exit is never taken
            if not m.solid(edge, 13):
                problems.append("map%d: the %s edge has no ground at row 13" % (n, label))
            for c in range(max(0, edge - 2), min(m.width, edge + 3)):
                for r in range(3, 13):  # from the ground at row 13 nobody gets above row 3
                    if m.solid(c, r):
                        problems.append("map%d: block at (%d,%d) next to the %s edge" % (n, c, r, label))
            if target != n:
                t = MAPS[target]
                back = t.exits[1] if label == "left" else t.exits[0]
                if back[0] != n:
                    problems.append("map%d: %s exit to map%d does not lead back" % (n, label, target))
        cells = {}
        for i, (x, y, w, h) in enumerate(m.blocks):
            for c in range(x, x + w):
                for r in range(y, y + h):
                    if (c, r) in cells:
                        problems.append("map%d: blocks %d and %d overlap at (%d,%d)" % (n, cells[(c, r)], i, c, r))
                    cells[(c, r)] = i
        # In the first frame on a new map the player still has the box it had on the old one:
        # an enemy placed there would touch a player who has only just arrived.
        for side, old_x in ((0, 0), (1, m.width * 32)):
            target = m.exits[side][0]
            if target == n:
                continue
            for col, row, name in MAPS[target].enemies:
                reach = 15 + KIND[name][0] / 2 + 8
                if abs(col * 32 - old_x) < reach:
                    problems.append("map%d: %s at column %d stands where a player arriving from "
                                    "map%d still has its old box" % (target, name, col, n))
        # Nobody waits where a player arrives.
        for side, (target, ax, ay) in enumerate(m.exits):
            for col, row, name in MAPS[target].enemies:
                if name not in FLIERS and abs(col - ax) * 32 < 15 + KIND[name][0] / 2 + 8:
                    problems.append("map%d: %s at column %d stands where the %s exit of map%d "
                                    "arrives" % (target, name, col,
                                                 ("left", "right", "top", "bottom")[side], n))
    missing = set(KIND) - placed
    if missing:
        problems.append("behaviours never placed: %s" % ", ".join(sorted(missing)))
    return problems


def write(out_dir):
    os.makedirs(os.path.join(out_dir, "mapdata"), exist_ok=True)
    for n, m in sorted(MAPS.items()):
        with open(os.path.join(out_dir, "mapdata", "map%d.csv" % n), "w", newline="") as f:
            f.write(m.csv())
    rows = ["name,width,height,hp,image"]
    rows += ["%s,%d,%d,%d,%s.png" % (name, w, h, hp, name) for name, w, h, hp in ENEMY_KINDS]
    with open(os.path.join(out_dir, "enemyData.csv"), "w", newline="") as f:
        f.write("\r\n".join(rows) + "\r\n")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "file"
    build()
    assert sorted(MAPS) == list(range(25))
    problems = lint()
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        sys.exit(1)
    write(out_dir)
    print("wrote 25 maps and %d enemy kinds into %s" % (len(ENEMY_KINDS), out_dir))


if __name__ == "__main__":
    main()
