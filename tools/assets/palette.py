"""The game's one fixed palette.

Every picture is drawn in these colours only. Each colour has a one-letter code so that small
pictures can be written as text (see canvas.Canvas.stamp); index 0 is "no colour", saved as pure
green with alpha 0 so that the picture reads as transparent both to an alpha blender and to a
green colour key.
"""

# (letter, name, (r, g, b))
COLOURS = [
    (".", "clear", (0, 255, 0)),
    ("k", "ink", (22, 18, 32)),
    ("n", "navy", (40, 38, 74)),
    ("b", "slate", (64, 84, 146)),
    ("B", "sky", (98, 152, 222)),
    ("c", "ice", (172, 226, 244)),
    ("W", "white", (250, 250, 242)),
    ("l", "silver", (182, 184, 198)),
    ("g", "grey", (120, 120, 140)),
    ("G", "iron", (72, 68, 88)),
    ("r", "wine", (128, 30, 46)),
    ("R", "red", (220, 54, 58)),
    ("o", "orange", (244, 136, 52)),
    ("y", "yellow", (252, 222, 82)),
    ("Y", "cream", (252, 244, 188)),
    ("s", "skin", (240, 182, 136)),
    ("S", "tan", (196, 124, 96)),
    ("u", "brown", (144, 88, 54)),
    ("U", "umber", (88, 52, 40)),
    ("e", "pine", (34, 100, 68)),
    ("E", "leaf", (78, 172, 78)),
    ("L", "lime", (168, 222, 100)),
    ("p", "plum", (114, 60, 142)),
    ("P", "pink", (228, 102, 172)),
    ("t", "teal", (40, 144, 154)),
    ("h", "haze", (70, 96, 158)),
    ("H", "mist", (80, 108, 168)),
]

RGB = [c[2] for c in COLOURS]
LETTER = {c[0]: i for i, c in enumerate(COLOURS)}
NAME = {c[1]: i for i, c in enumerate(COLOURS)}

CLEAR = 0


def idx(code):
    """Palette index of a one-letter code or a colour name."""
    if len(code) == 1:
        return LETTER[code]
    return NAME[code]


def rgba_table():
    """A 256 x 4 table from palette index to RGBA (unused indexes are opaque magenta)."""
    import numpy as np

    table = np.zeros((256, 4), dtype=np.uint8)
    table[:, 0] = 255
    table[:, 2] = 255
    table[:, 3] = 255
    for i, rgb in enumerate(RGB):
        table[i, :3] = rgb
        table[i, 3] = 0 if i == CLEAR else 255
    return table
