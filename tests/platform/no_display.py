#!/usr/bin/env python3
"""The game started where there is no display (DISPLAY and WAYLAND_DISPLAY unset, SDL_VIDEODRIVER
unset) must not run unseen on SDL's offscreen driver: it says so in one line starting
"no display: ", exits with 1 within two seconds and leaves no run file, in the runs folder or
where --record asked. Asked for by name (SDL_VIDEODRIVER=offscreen), the windowless driver still
runs the game.

usage: no_display.py GAME FIXTURE   (FIXTURE holds the data folder `file/`)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

PREFIX = "no display: "
LIMIT_S = 2.0

# (what, the game's arguments, SDL_VIDEODRIVER or None for unset, whether it must be refused)
# A refused start must be over within LIMIT_S; one asked for must still run after 1.5 s.
CASES = [
    ("no display", [], None, True),
    ("no display, --record", ["--record", "{work}/asked-run.txt"], None, True),
    ("SDL_VIDEODRIVER=offscreen asks for no window", [], "offscreen", False),
    ("SDL_VIDEODRIVER=x11,Offscreen names it in a list", [], "x11,Offscreen", False),
]


def files_under(folder):
    found = []
    for root, _dirs, names in os.walk(folder):
        found += [os.path.join(root, name) for name in names]
    return sorted(found)


def run_case(game, fixture, what, args, driver, refused):
    work = tempfile.mkdtemp(prefix="velk-no-display-")
    process = None
    try:
        shutil.copytree(os.path.join(fixture, "file"), os.path.join(work, "file"))
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), SDL_AUDIODRIVER="dummy")
        if driver is not None:
            env["SDL_VIDEODRIVER"] = driver
        argv = [game, "--data", work] + [a.format(work=work) for a in args]
        started = time.monotonic()
        process = subprocess.Popen(argv, cwd=work, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        try:
            _out, err = process.communicate(timeout=LIMIT_S if refused else 1.5)
        except subprocess.TimeoutExpired:
            if refused:
                return "still running after %.1f s" % LIMIT_S
            process.kill()
            _out, err = process.communicate()
            said = [line for line in err.splitlines() if line.startswith(PREFIX)]
            return "refused the driver it was asked for: %r" % said if said else None
        took = time.monotonic() - started
        lines = err.splitlines()
        said = [line for line in lines if line.startswith(PREFIX)]
        print("  exit code %d after %.2f s; stderr:\n    %s" %
              (process.returncode, took, "\n    ".join(lines)))
        if not refused:
            return "ended at once (exit code %d) on a driver asked for" % process.returncode
        problems = []
        if process.returncode != 1:
            problems.append("exit code %d, not 1" % process.returncode)
        if len(said) != 1:
            problems.append("%d lines start with %r, not one" % (len(said), PREFIX))
        else:
            for needed in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"):
                if needed not in said[0]:
                    problems.append("the line does not name %s" % needed)
        if took >= LIMIT_S:
            problems.append("took %.2f s" % took)
        left = [f for f in files_under(work) if not f.startswith(os.path.join(work, "file"))]
        if left:
            problems.append("files were left behind: %s" % ", ".join(left))
        return "; ".join(problems) or None
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    game, fixture = sys.argv[1], sys.argv[2]
    failed = 0
    for what, args, driver, refused in CASES:
        print("%s:" % what)
        problem = run_case(game, fixture, what, args, driver, refused)
        if problem is not None:
            print("FAIL (%s): %s" % (what, problem))
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
