#!/usr/bin/env python3
"""The X server goes away under the running game, or another program destroys the game's window:
the game must end with one line saying so and exit code 1 (not Xlib's lines, not a crash in the
clean-up that exit() runs, not an abort from a sound thread left running).

usage: display_lost.py GAME FIXTURE [server|window]   (FIXTURE holds the data folder `file/`)

Starts its own Xvfb, runs the game on it with SDL's silent audio driver (so the mixer and its
decode thread run as with a sound card), waits for the window, then kills the server (`server`,
the default) or closes the window with `xdotool windowclose` (`window`).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MESSAGES = {
    "server": "velkaronde: the display went away",
    "window": "velkaronde: the game's window was closed by another program",
}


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
        with open(err_path, "w") as err:
            process = subprocess.Popen([game, "--data", work], cwd=work, env=env,
                                       stdout=subprocess.DEVNULL, stderr=err)
            window = wait_for_window(env, time.time() + 20)
            if window is None:
                print("no window titled Velkaronde appeared (the game: %s)" %
                      ("running" if process.poll() is None else "exit code %d" % process.poll()))
                with open(err_path) as said:
                    print(said.read())
                return 1
            time.sleep(1.0)  # past the first frames: the sounds are loaded and decoding
            if how == "server":
                server.send_signal(signal.SIGTERM)
                server.wait(timeout=10)
            else:
                subprocess.run(["xdotool", "windowclose", window], env=env, check=True)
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
        return 0
    finally:
        for child in (process, server):
            if child is not None and child.poll() is None:
                child.kill()
                child.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
