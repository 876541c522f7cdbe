#!/usr/bin/env python3
"""The real game in a real X window (run under xvfb-run): wait past the logo, press Z with a real
key event, and read the status bar's dark-red frame, (30, 30) to (49, 171), back from the screen.

usage: window_status_bar.py GAME FIXTURE   (FIXTURE holds the data folder `file/`)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_support import game_window, wait_for, xdotool  # noqa: E402

TITLE_COLOUR = (20, 40, 160)  # the fixture's title.png
DARK_RED = (100, 0, 0)
PALE_YELLOW = (255, 255, 200)


def main():
    game, fixture = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velk-window-")
    shutil.copytree(os.path.join(fixture, "file"), os.path.join(work, "file"))
    log = open(os.path.join(work, "game.log"), "w")
    process = subprocess.Popen([game], cwd=work, stdout=log, stderr=subprocess.STDOUT)
    failure = None
    try:
        window, grab = game_window()
        if window is None:
            failure = grab
            return 1

        # Past the logo (120 frames): the title image fills the window.
        if wait_for(grab, lambda im: im.getpixel((320, 240)) == TITLE_COLOUR,
                    time.time() + 15) is None:
            failure = "the title never showed"
            return 1

        xdotool("windowfocus", "--sync", window)
        xdotool("keydown", "z")
        time.sleep(0.2)
        xdotool("keyup", "z")

        corners = [(30, 30), (49, 30), (30, 171), (49, 171)]

        def status_bar(im):
            return all(im.getpixel(p) == DARK_RED for p in corners)

        shot = wait_for(grab, status_bar, time.time() + 10)
        if shot is None:
            last = grab()
            failure = "no status bar frame; corners read %s" % [last.getpixel(p) for p in corners]
            last.save(os.path.join(tempfile.gettempdir(), "velk-window-failure.png"))
            return 1
        # A new game's 20 hit points fill the bar inside its 1-pixel frame.
        for p in [(31, 31), (48, 170), (40, 100)]:
            if shot.getpixel(p) != PALE_YELLOW:
                failure = "bar pixel %s is %s" % (p, shot.getpixel(p))
                return 1
        print("status bar frame read back at (30, 30)-(49, 171)")
        # Asked to close, the game finishes its frame and exits by itself. (Its exit code is not
        # judged here: under the sanitizers it also reports leaks inside system libraries.)
        process.terminate()
        code = process.wait(timeout=20)
        if code < 0:
            failure = "the game died of signal %d after being asked to close" % -code
            return 1
        return 0
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        log.close()
        if failure:
            print("FAIL:", failure)
            print(open(os.path.join(work, "game.log")).read())
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
