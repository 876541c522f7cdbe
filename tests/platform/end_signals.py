#!/usr/bin/env python3
"""SIGTERM, SIGINT, SIGHUP and SIGQUIT end the game within a second or two in every state: in
play and paused the game ends as when its window is closed (exit code 0, the run file finished:
it ends with a whole line, the frames still held in memory written), and with the fatal message
box up the box closes and the game ends as after any fatal error (exit code 1). SDL shows the box
from a process of its own and waits for it through every signal; no process of the game (the
box's included) may be left behind.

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
from display_lost import (check_run_file, play_a_little, start_xvfb,  # noqa: E402
                          wait_for_window)

LIMIT_S = 2.0  # from the signal to the game's exit
LEFT_S = 3.0  # from the signal to when no process of the game may be left
END_SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT]

# what is up when the signal comes, the data folder, the exit code expected
STATES = {
    "box": ("the fatal box over the window (the data is incomplete)", "empty", 1),
    "early box": ("the fatal box before any window (no data folder)", "missing", 1),
    "playing": ("the game, playing", "plain", 0),
    "paused": ("the game, paused", "plain", 0),
}
CASES = [(state, sig) for state in ("playing", "paused", "box") for sig in END_SIGNALS]
CASES += [("early box", signal.SIGTERM), ("early box", signal.SIGHUP)]

def descendants(pid):
    """The pids of every process under pid (children, theirs, ...)."""
    found = []
    pending = [pid]
    while pending:
        parent = pending.pop()
        try:
            tasks = os.listdir("/proc/%d/task" % parent)
        except OSError:
            continue
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/children" % (parent, task)) as listing:
                    children = [int(child) for child in listing.read().split()]
            except OSError:
                continue
            found += children
            pending += children
    return found


def box_process(game, pid, deadline):
    """The pid of the game's child showing the message box (SDL's fork of the game), or None."""
    program = os.path.realpath(game)
    while time.time() < deadline:
        if gone(pid):
            return None
        for child in descendants(pid):  # others come and go (dbus-launch, say)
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
    state, sig = case
    title, data, expected = STATES[state]
    folder = os.path.join(work, data)
    shutil.rmtree(folder, ignore_errors=True)
    if data == "plain":
        shutil.copytree(os.path.join(fixture, "file"), os.path.join(folder, "file"))
    elif data == "empty":
        os.makedirs(os.path.join(folder, "file"))
    run_path = os.path.join(work, "run.txt")
    if os.path.exists(run_path):
        os.remove(run_path)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=work,
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    process = subprocess.Popen([game, "--data", folder, "--record", run_path], cwd=work, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    box = None
    family = []
    try:
        if data == "plain":
            window = wait_for_window(env, time.time() + 60)  # a sanitized build on a busy machine is slow to start
            if window is None:
                return "no window titled Velkaronde appeared"
            time.sleep(1.0)
            play_a_little(env, window, state == "paused")
        else:
            box = box_process(game, process.pid, time.time() + 60)
            if box is None:
                return "no message box came up (exit code %s)" % process.poll()
            time.sleep(0.5)  # the box is drawn and waiting
        if process.poll() is not None:
            return "the game ended before the signal (exit code %d)" % process.returncode
        family = descendants(process.pid)
        sent = time.monotonic()
        process.send_signal(sig)
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            return "still running 10 s after %s" % sig.name
        took = time.monotonic() - sent
        print("%s, %s: exit code %d after %.2f s" % (title, sig.name, code, took))
        problems = []
        if code != expected:
            problems.append("exit code %d, not %d" % (code, expected))
        if took > LIMIT_S:
            problems.append("took %.2f s, more than %.1f s" % (took, LIMIT_S))
        left = [pid for pid in family if not gone(pid)]
        while left and time.monotonic() < sent + LEFT_S:
            time.sleep(0.05)
            left = [pid for pid in left if not gone(pid)]
        if left:
            problems.append("%.0f s after %s, processes of the game are still there: %s" % (
                LEFT_S, sig.name, ", ".join(
                    "%d (%s)" % (pid, os.path.realpath("/proc/%d/exe" % pid)) for pid in left)))
        if data == "plain":
            problems.append(check_run_file(run_path))
        problems = [problem for problem in problems if problem is not None]
        return "; ".join(problems) if problems else None
    finally:
        for pid in family + ([box] if box is not None else []):
            if not gone(pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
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
                print("FAIL: %s, %s: %s" % (STATES[case[0]][0], case[1].name, problem))
                failures += 1
        return 1 if failures else 0
    finally:
        if server is not None and server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
