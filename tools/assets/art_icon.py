"""The game's icon: the hero's head (the same drawing as in player.png) on a round sky badge.

Drawn once at 16 x 16 pixels and scaled up by whole numbers, so every size is the same pixel
picture: 16, 32, 48, 64, 128 and 256 for the desktop's icon theme, 64 for the window.
"""

import art_player
import canvas

BASE = 16
SIZES = [16, 32, 48, 64, 128, 256]
WINDOW_SIZE = 64


def base():
    pic = canvas.Canvas(BASE, BASE)
    # The badge: a disc in sky with an ink rim; the head covers its middle.
    pic.disc(8, 8, 7.9, "k")
    pic.disc(8, 8, 6.9, "B")
    pic.disc(8, 8, 4.9, "c")
    head = canvas.Canvas(14, 14)
    head.stamp(art_player.HEAD, 0, 0)
    pic.blit(head, 1, 1)
    return pic


def at(size):
    if size % BASE != 0:
        raise ValueError("icon size %d is not a multiple of %d" % (size, BASE))
    return base().scaled(size // BASE)
