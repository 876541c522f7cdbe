#!/usr/bin/env python3
"""Writes an input script for velkaronde-replay of a given number of frames.

  make_input.py random FRAMES SEED           keys pressed and released at random
  make_input.py route FRAMES SEED SCRIPT     SCRIPT's frames over and over, each pass with about
                                             one frame in twenty changed (a key added or dropped)
"""
import random
import sys

WORDS = ["left", "right", "up", "down", "z", "x"]


def expand(path):
    frames = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line.startswith("#"):
            continue
        words = line.split()
        count = 1
        if words and words[-1].startswith("*"):
            count = int(words.pop()[1:])
        frames.extend([frozenset(words)] * count)
    return frames


def main():
    kind, frames, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    out = sys.stdout
    out.write("# %s input, %d frames, seed %d (bench/soak/make_input.py)\n" % (kind, frames, seed))
    if kind == "random":
        held = set()
        for _ in range(frames):
            # Keys are held for a while, as a player would: each frame flips one key in eight.
            for word in WORDS:
                if rng.random() < 0.125:
                    held ^= {word}
            out.write(" ".join(sorted(held)) + "\n")
        return
    route = expand(sys.argv[4])
    written = 0
    while written < frames:
        for keys in route[: frames - written]:
            keys = set(keys)
            if rng.random() < 0.05:
                keys ^= {rng.choice(WORDS)}
            out.write(" ".join(sorted(keys)) + "\n")
        written += min(len(route), frames - written)


if __name__ == "__main__":
    main()
