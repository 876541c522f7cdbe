#!/usr/bin/env python3
"""SIGTERM and SIGINT end the game within a second or two in every state, the fatal message box
included: SDL shows the box from a process of its own and waits for it through every signal.

usage: end_signals.py GAME FIXTURE   (FIXTURE holds a working data folder `file/`)

Starts its own Xvfb (the box needs its core fonts, Debian's xfonts-base), runs the game in each
state below, sends the signal once the state is reached and times the game's end.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from display_lost import start_xvfb, wait_for_window  # noqa: E402

LIMIT_S = 2.0  # from the signal to the game's exit

# what is up when the signal comes, the data folder, the signal, the exit code expected
CASES = [
    ("the fatal box over the window (the data is incomplete)", "empty", signal.SIGTERM, 1),
    ("the fatal box over the window (the data is incomplete)", "empty", signal.SIGINT, 1),
    ("the fatal box before any window (no data folder)", "missing", signal.SIGTERM, 1),
    ("the game, playing", "plain", signal.SIGTERM, 0),
    ("the game, playing", "plain", signal.SIGINT, 0),
]


def box_process(game, pid, deadline):
    """The pid of the game's child showing the message box (SDL's fork of the game), or None."""
    children = "/proc/%d/task/%d/children" % (pid, pid)
    program = os.path.realpath(game)
    while time.time() < deadline:
        try:
            with open(children) as listing:
                found = [int(child) for child in listing.read().split()]
        except OSError:
            return None  # the game has ended
        for child in found:  # others come and go (dbus-launch, say)
            try:
                if os.path.realpath("/proc/%d/exe" % child) == program:
                    return child
            except OSError:
                pass
        time.sleep(0.05)
    return None


def gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def run_case(game, fixture, display, work, case):
    state, data, sig, expected = case
    folder = os.path.join(work, data)
    shutil.rmtree(folder, ignore_errors=True)
    if data == "plain":
        shutil.copytree(os.path.join(fixture, "file"), os.path.join(folder, "file"))
    elif data == "empty":
        os.makedirs(os.path.join(folder, "file"))
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=work,
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    process = subprocess.Popen([game, "--data", folder], cwd=work, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    box = None
    try:
        if data == "plain":
            if wait_for_window(env, time.time() + 60) is None:  # a sanitized build on a busy machine is slow to start
                return "no window titled Velkaronde appeared"
            time.sleep(1.0)
        else:
            box = box_process(game, process.pid, time.time() + 60)
            if box is None:
                return "no message box came up (exit code %s)" % process.poll()
            time.sleep(0.5)  # the box is drawn and waiting
        sent = time.monotonic()
        process.send_signal(sig)
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            return "still running 10 s after %s" % sig.name
        took = time.monotonic() - sent
        print("%s, %s: exit code %d after %.2f s" % (state, sig.name, code, took))
        if code != expected:
            return "exit code %d, not %d" % (code, expected)
        if took > LIMIT_S:
            return "took %.2f s, more than %.1f s" % (took, LIMIT_S)
        if box is not None and not gone(box):
            return "the box's process %d is still there" % box
        return None
    finally:
        for pid in ([box] if box is not None else []):
            if not gone(pid):
                os.kill(pid, signal.SIGKILL)
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    game, fixture = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velk-end-signals-")
    server = None
    failures = 0
    try:
        server, display = start_xvfb()
        for case in CASES:
            problem = run_case(game, fixture, display, work, case)
            if problem is not None:
                print("FAIL: %s, %s: %s" % (case[0], case[2].name, problem))
                failures += 1
        return 1 if failures else 0
    finally:
        if server is not None and server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
