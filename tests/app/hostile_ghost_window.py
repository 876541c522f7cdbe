#!/usr/bin/env python3
"""The real game in a real X window (run under xvfb-run) with a hostile best run beside the
records: a header and 80,000 lines of "*2147483647" (960 KB, five thousand years of frames). The
ghost is on. Press Z on the title: play must show within 2 s, and SIGTERM must end the game within
2 s with the run file ending in a whole line.

usage: hostile_ghost_window.py GAME FIXTURE   (FIXTURE holds the data folder `file/`)
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_support import find_window, geometry, grabber, wait_for, xdotool  # noqa: E402

TITLE_COLOUR = (20, 40, 160)  # the fixture's title.png


def main():
    game, fixture = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velk-hostile-ghost-")
    shutil.copytree(os.path.join(fixture, "file"), os.path.join(work, "file"))
    config = os.path.join(work, "config", "velkaronde")
    os.makedirs(config)
    with open(os.path.join(config, "records.toml"), "w") as records:
        records.write('[best]\ntime_left_frames = 14085\nmaps = 1\nrun = "best-run.txt"\n')
    with open(os.path.join(config, "best-run.txt"), "w") as best:
        best.write("# velkaronde run: version 0.1, seed 1\n" + "*2147483647\n" * 80000)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), HOME=work)
    log = open(os.path.join(work, "game.log"), "w")
    process = subprocess.Popen([game, "--scale", "1"], cwd=work, env=env, stdout=log,
                               stderr=subprocess.STDOUT)
    failure = None
    try:
        window = find_window(time.time() + 20)
        if window is None:
            failure = "no window titled Velkaronde appeared"
            return 1
        box = geometry(window)
        grab = grabber(box)

        title = wait_for(grab, lambda im: im.getpixel((320, 240)) == TITLE_COLOUR,
                         time.time() + 15)
        if title is None:
            failure = "the title never showed"
            return 1
        xdotool("windowfocus", "--sync", window)
        xdotool("keydown", "z")
        pressed = time.time()
        shown = wait_for(grab, lambda im: ImageChops.difference(im, title).getbbox() is not None
                         and im.getpixel((320, 240)) != TITLE_COLOUR, pressed + 2)
        xdotool("keyup", "z")
        if shown is None:
            failure = "play did not show within 2 s of the start key"
            return 1
        print("play showed %.2f s after the start key" % (time.time() - pressed))
        time.sleep(0.5)  # some frames of play, for the run file
        process.send_signal(signal.SIGTERM)
        ending = time.time()
        try:
            code = process.wait(timeout=2)
        except subprocess.TimeoutExpired:
            failure = "the game did not end within 2 s of SIGTERM"
            return 1
        print("the game ended %.2f s after SIGTERM, exit %d" % (time.time() - ending, code))
        if code != 0:
            failure = "exit %d after SIGTERM" % code
            return 1
        runs = glob.glob(os.path.join(work, "data", "velkaronde", "runs", "run-*.txt"))
        if len(runs) != 1:
            failure = "%d run files kept, not one" % len(runs)
            return 1
        text = open(runs[0]).read()
        if not text.endswith("\n") or "\nz" not in text:
            failure = "the run file is not whole or holds no start: %r" % text[-80:]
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
            print(open(os.path.join(work, "game.log")).read()[-3000:])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
