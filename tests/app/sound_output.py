#!/usr/bin/env python3
"""The effects volume reaches the speakers: with the music at 0, a played run (shots, a map
change) sounds with effects_volume = 10 and is silent with effects_volume = 0.

usage: sound_output.py GAME SOURCE_DIR   (run under Xvfb; SOURCE_DIR holds file/ and tests/replays/)

Plays the first frames of the full playthrough with --play through SDL's disk audio driver, which
writes the mixed sound (signed 16-bit samples) to a file, with a settings file of its own.
"""
import array
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

FRAMES = 900  # past the first shots and the walk from map 0 into map 1 (frame 564)
# The disk driver writes at the mixer's pace: 900 frames are 15 s, far more than this many
# bytes. Fewer means the sound never ran, and silence would prove nothing.
MIN_BYTES = 1_000_000
QUIET = 8  # the loudest sample, of 32767, that still counts as silence


def run_prefix(playthrough, frames):
    """The first `frames` frames of a run file (its comment lines kept)."""
    kept = []
    count = 0
    with open(playthrough) as source:
        for line in source:
            kept.append(line)
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            repeat = re.fullmatch(r"\*(\d+)", words[-1])
            count += int(repeat.group(1)) if repeat else 1
            if count >= frames:
                break
    return "".join(kept)


def loudest(game, source_dir, run_file, work, effects_volume):
    """The loudest sample the game writes with this effects volume, and how many bytes."""
    config = os.path.join(work, "config-%d" % effects_volume)
    os.makedirs(os.path.join(config, "velkaronde"))
    with open(os.path.join(config, "velkaronde", "settings.toml"), "w") as settings:
        settings.write("[sound]\nmusic_volume = 0\neffects_volume = %d\n" % effects_volume)
    sound = os.path.join(work, "sound-%d.raw" % effects_volume)
    env = dict(os.environ)
    env.update({
        "XDG_CONFIG_HOME": config,
        "XDG_DATA_HOME": os.path.join(work, "data-%d" % effects_volume),
        "SDL_AUDIODRIVER": "disk",
        "SDL_DISKAUDIOFILE": sound,
    })
    result = subprocess.run([game, "--seed", "1", "--data", source_dir, "--play", run_file],
                            env=env, capture_output=True, text=True, timeout=90, check=False)
    if result.returncode != 0:
        raise SystemExit("the game ended with %d: %s" % (result.returncode, result.stderr))
    with open(sound, "rb") as written:
        data = written.read()
    samples = array.array("h")
    samples.frombytes(data[: len(data) - len(data) % 2])
    if sys.byteorder != "little":
        samples.byteswap()
    return max((abs(s) for s in samples), default=0), len(data)


def main():
    game, source_dir = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velk-sound-")
    run_file = os.path.join(work, "run.txt")
    with open(run_file, "w") as run:
        run.write(run_prefix(os.path.join(source_dir, "tests", "replays", "full_playthrough.txt"),
                             FRAMES))
    failures = []
    try:
        failures = check(game, source_dir, run_file, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


def check(game, source_dir, run_file, work):
    failures = []
    cases = ((10, True), (0, False))
    # The two games play at the mixer's pace side by side: a run takes its 15 s once.
    with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
        results = list(pool.map(lambda case: loudest(game, source_dir, run_file, work, case[0]),
                                cases))
    for (volume, should_sound), (peak, size) in zip(cases, results):
        print("effects_volume = %d: %d bytes, loudest sample %d" % (volume, size, peak))
        if size < MIN_BYTES:
            failures.append("effects_volume = %d: only %d bytes of sound were written"
                            % (volume, size))
        elif should_sound and peak <= QUIET:
            failures.append("effects_volume = %d: the run is silent" % volume)
        elif not should_sound and peak > QUIET:
            failures.append("effects_volume = %d: the run is not silent (loudest sample %d)"
                            % (volume, peak))
    return failures


if __name__ == "__main__":
    sys.exit(main())
