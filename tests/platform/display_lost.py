#!/usr/bin/env python3
"""The X server goes away under the running game, or another program destroys the game's window
or cuts its connection: the game must end with one line saying so and exit code 1 (not Xlib's
lines, not a crash in the clean-up that exit() runs, not an abort from a sound thread left
running), and the run it was playing must be kept finished (ending with a whole line, the frames
the writer still held written).

usage: display_lost.py GAME FIXTURE [server|window|client]   (FIXTURE holds the data folder `file/`)

Starts its own Xvfb, runs the game on it with SDL's silent audio driver (so the mixer and its
decode thread run as with a sound card), waits for the window, plays a little, then kills the
server (`server`, the default), closes the window with `xdotool windowclose` (`window`) or has
the server drop the game's connection with `xdotool windowkill` (`client`).
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MESSAGES = {
    "server": "velkaronde: the display went away",
    "window": "velkaronde: the game's window was closed by another program",
    "client": "velkaronde: the display went away",
}

# The frames after the last key, held as one open line until the run file is finished: at least
# this many must be in its last line ("*N").
IDLE_FRAMES = 30


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24",
                               "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + number


def wait_for_window(env, deadline):
    """The game's window id, or None."""
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velkaronde$"],
                               env=env, capture_output=True, text=True, check=False)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.1)
    return None


def play_a_little(env, window, paused=False):
    """Leaves the title (Z once past the logo, again to start), then holds no key for a while, and
    opens the pause menu when asked."""
    def press(key):  # held for some frames: a tap between two frames is seen by neither
        return ["keydown", key, "sleep", "0.1", "keyup", key]
    keys = (["windowfocus", "--sync", window, "sleep", "0.3"] + press("z") + ["sleep", "0.5"] +
            press("z") + ["sleep", "1.5"])
    if paused:
        keys += press("Escape") + ["sleep", "0.5"]
    subprocess.run(["xdotool"] + keys, env=env, check=True)


def check_run_file(path):
    """None when the run file is finished: it ends with a whole line, and its last line holds the
    idle frames at the end (the line the writer keeps open until the run file is finished)."""
    try:
        with open(path, "rb") as run:
            text = run.read().decode("ascii", "replace")
    except OSError as error:
        return "no run file: %s" % error
    if not text.endswith("\n"):
        return "the run file does not end with a whole line: %r" % text[-40:]
    last = text.splitlines()[-1]
    idle = re.fullmatch(r"\*(\d+)", last)
    if idle is None or int(idle.group(1)) < IDLE_FRAMES:
        return ("the run file's last line is %r, not the %d or more frames after the last key "
                "(the open line was not written): %r" % (last, IDLE_FRAMES, text[-80:]))
    return None


def main():
    game, fixture = sys.argv[1], sys.argv[2]
    how = sys.argv[3] if len(sys.argv) > 3 else "server"
    message = MESSAGES[how]
    work = tempfile.mkdtemp(prefix="velk-display-lost-")
    server = None
    process = None
    try:
        shutil.copytree(os.path.join(fixture, "file"), os.path.join(work, "file"))
        server, display = start_xvfb()
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=work,
                   XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"))
        err_path = os.path.join(work, "stderr.txt")
        run_path = os.path.join(work, "run.txt")
        with open(err_path, "w") as err:
            process = subprocess.Popen([game, "--data", work, "--record", run_path], cwd=work,
                                       env=env, stdout=subprocess.DEVNULL, stderr=err)
            window = wait_for_window(env, time.time() + 20)
            if window is None:
                print("no window titled Velkaronde appeared (the game: %s)" %
                      ("running" if process.poll() is None else "exit code %d" % process.poll()))
                with open(err_path) as said:
                    print(said.read())
                return 1
            time.sleep(1.0)  # past the first frames: the sounds are loaded and decoding
            play_a_little(env, window)
            if how == "server":
                server.send_signal(signal.SIGTERM)
                server.wait(timeout=10)
            else:
                subprocess.run(["xdotool", "windowclose" if how == "window" else "windowkill",
                                window], env=env, check=True)
            try:
                code = process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                print("the game went on for 20 s without its %s" %
                      ("display" if how == "server" else "window"))
                return 1
        with open(err_path) as err:
            lines = err.read().splitlines()
        said = [line for line in lines if line.startswith(message)]
        print("exit code %d; stderr:\n  %s" % (code, "\n  ".join(lines)))
        if code != 1:
            print("FAIL: exit code %d, not 1" % code)
            return 1
        if len(said) != 1:
            print("FAIL: %d lines start with %r, not one" % (len(said), message))
            return 1
        # After the line nothing more: no Xlib report, no abort, no sanitizer report.
        if lines[-1] != said[0]:
            print("FAIL: more was written after the line")
            return 1
        problem = check_run_file(run_path)
        if problem is not None:
            print("FAIL: %s" % problem)
            return 1
        return 0
    finally:
        for child in (process, server):
            if child is not None and child.poll() is None:
                child.kill()
                child.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
