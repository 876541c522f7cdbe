#!/usr/bin/env python3
"""The real game in a real X window (run under xvfb-run): the pause menu shows on the window as
soon as the game pauses, also while a note is up, and what it says follows at once.

In play, M mutes the music and puts up its note; Esc while the note shows pauses the game: the
menu (its red frame, "> Resume <" in the cursor's colour, the game's frame shaded under it) must
be on the window within a second, and stay there once the note has gone. Then the cursor goes down
to Practice and Z turns it on: its row must read otherwise than before, while the note saying so is
up and after it has gone.

usage: paused_menu_window.py GAME FIXTURE   (FIXTURE holds the data folder `file/`)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_support import game_window, wait_for, xdotool  # noqa: E402

TITLE_COLOUR = (20, 40, 160)  # the fixture's title.png
STATUS_BAR = (30, 171)        # a corner of the status bar's dark-red frame in play
DARK_RED = (100, 0, 0)
MENU_FRAME = (128, 24, 24)    # the menu panel's frame (kFrame)
CHOSEN = (255, 208, 64)       # the cursor's line (kChosen)
# The pause menu's five rows (Resume, Settings, Restart, Practice, Quit), 34 pixels apart, on a
# panel 280 pixels wide centred on the window: its frame's left edge, and the rows' band.
PANEL_LEFT, PANEL_RIGHT, PANEL_TOP = 178, 462, 120
ROW_TOP, ROW_HEIGHT = PANEL_TOP + 56, 34
PRACTICE_ROW = 3
NOTE_GONE_S = 4  # a note stays up two and a half seconds


def row_box(row):
    top = ROW_TOP + ROW_HEIGHT * row
    return (PANEL_LEFT + 4, top, PANEL_RIGHT - 4, top + ROW_HEIGHT - 4)


def has_chosen_line(image, row):
    x1, y1, x2, y2 = row_box(row)
    pixels = image.crop((x1, y1, x2, y2)).getdata()
    return sum(1 for p in pixels if all(abs(a - b) <= 24 for a, b in zip(p, CHOSEN))) >= 20


def menu_shown(image, row=0):
    """The pause menu is on the picture: its frame, the cursor's line on `row`, and the game's
    frame shaded under it."""
    shaded = image.getpixel(STATUS_BAR)
    return (image.getpixel((PANEL_LEFT, 240)) == MENU_FRAME and has_chosen_line(image, row)
            and shaded != DARK_RED and shaded[0] < DARK_RED[0])


def press(window, key):
    # Held for some frames: a tap between two frames is seen by neither.
    xdotool("windowfocus", "--sync", window)
    xdotool("keydown", key)
    time.sleep(0.1)
    xdotool("keyup", key)


def main():
    game, fixture = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velk-paused-menu-")
    shutil.copytree(os.path.join(fixture, "file"), os.path.join(work, "file"))
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), HOME=work, SDL_AUDIODRIVER="dummy")
    log = open(os.path.join(work, "game.log"), "w")
    process = subprocess.Popen([game, "--scale", "1"], cwd=work, env=env, stdout=log,
                               stderr=subprocess.STDOUT)
    failure = None
    last = None
    try:
        window, grab = game_window()
        if window is None:
            failure = grab
            return 1
        if wait_for(grab, lambda im: im.getpixel((320, 240)) == TITLE_COLOUR,
                    time.time() + 15) is None:
            failure = "the title never showed"
            return 1
        press(window, "z")
        if wait_for(grab, lambda im: im.getpixel(STATUS_BAR) == DARK_RED,
                    time.time() + 10) is None:
            failure = "play never showed"
            return 1
        time.sleep(0.5)

        # M, and Esc while its note is up.
        press(window, "m")
        time.sleep(0.3)
        press(window, "Escape")
        paused = wait_for(grab, menu_shown, time.time() + 1)
        if paused is None:
            last = grab()
            failure = "no pause menu on the window within 1 s of Esc with a note up"
            return 1
        time.sleep(NOTE_GONE_S)
        last = grab()
        if not menu_shown(last):
            failure = "the pause menu went once the note was gone"
            return 1

        for _ in range(PRACTICE_ROW):
            press(window, "Down")
            time.sleep(0.1)
        off = wait_for(grab, lambda im: menu_shown(im, PRACTICE_ROW), time.time() + 1)
        if off is None:
            last = grab()
            failure = "the cursor did not show on the Practice row"
            return 1
        time.sleep(NOTE_GONE_S)  # no note over it
        off = grab()
        press(window, "z")
        practice = row_box(PRACTICE_ROW)

        def row_changed(image):
            return (menu_shown(image, PRACTICE_ROW) and
                    ImageChops.difference(image.crop(practice), off.crop(practice)).getbbox()
                    is not None)
        if wait_for(grab, row_changed, time.time() + 1) is None:
            last = grab()
            failure = "the Practice row did not change within 1 s of turning practice on"
            return 1
        time.sleep(NOTE_GONE_S)
        last = grab()
        if not row_changed(last):
            failure = "the Practice row reads as before once the note was gone"
            return 1
        print("ok")
        return 0
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        log.close()
        if failure is not None:
            print("FAIL: " + failure)
            if last is not None:
                saved = os.path.join(tempfile.gettempdir(), "velk-paused-menu-failure.png")
                last.save(saved)
                print("the window's picture: " + saved)
            print(open(os.path.join(work, "game.log")).read()[-3000:])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
