"""What the window tests share: finding the game's window under Xvfb, its place on the screen,
and waiting for a picture read back from the screen."""
import os
import subprocess
import time

from PIL import ImageGrab


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=False)


def find_window(deadline):
    """The game's visible window (titled Velkaronde), or None once `deadline` has passed."""
    while time.time() < deadline:
        found = xdotool("search", "--onlyvisible", "--name", "^Velkaronde$").stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


def geometry(window):
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).stdout.splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values


def grabber(box, width=640, height=480):
    """A function that reads the window's picture (at `box`, from geometry) off the screen."""
    ox, oy = box["X"], box["Y"]

    def grab():
        return ImageGrab.grab(bbox=(ox, oy, ox + width, oy + height),
                              xdisplay=os.environ["DISPLAY"]).convert("RGB")
    return grab


def game_window(seconds=20, width=640, height=480):
    """The game's window and a grabber of its picture, or (None, the problem): it must appear
    within `seconds` at the size asked for."""
    window = find_window(time.time() + seconds)
    if window is None:
        return None, "no window titled Velkaronde appeared"
    box = geometry(window)
    if (box.get("WIDTH"), box.get("HEIGHT")) != (width, height):
        return None, "window is %sx%s, not %dx%d" % (box.get("WIDTH"), box.get("HEIGHT"), width,
                                                    height)
    return window, grabber(box, width, height)


def wait_for(grab, test, deadline):
    """The first picture `test` accepts, or None once `deadline` has passed."""
    while time.time() < deadline:
        image = grab()
        if test(image):
            return image
        time.sleep(0.05)
    return None
