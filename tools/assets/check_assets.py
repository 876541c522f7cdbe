#!/usr/bin/python3
"""Checks what build_all.py wrote: every picture at its size, the font's family name and
letters, for every tune its length, peak, loudness and, for each one the game plays in a
loop, the seam; and for every sound effect its length and peak (heard, never clipped).

    /usr/bin/python3 tools/assets/check_assets.py [DIR]

Prints one line per file and exits 1 if anything is out of bounds.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import build_all  # noqa: E402
import effects  # noqa: E402
import font  # noqa: E402
import music  # noqa: E402
import palette  # noqa: E402
import synth  # noqa: E402

PICTURES = {
    "player.png": (432, 288),
    "block.png": (32, 32),
    "pityu.png": (192, 64),
    "haikei64.png": (64, 64),
    "logo.png": (640, 480),
    "title.png": (640, 480),
    "end.png": (640, 480),
    "boss.png": (192, 48),
}
PICTURES.update({"aitem%d.png" % i: (32, 32) for i in range(1, 5)})
PICTURES.update({"tama%d.png" % i: (16, 16) for i in range(1, 7)})
PICTURES.update({name + ".png": (192, 48) for name in build_all.ENEMY_SHEETS})
PICTURES["icon.png"] = (64, 64)

# seconds: (shortest, longest)
LENGTHS = {
    "hakusin": (30, 90),
    "hurry_up": (17, 30),
    "OPENING": (20, 90),
    "ending": (20, 90),
    "gameover": (2.3, 2.7),
}
PEAK_LIMIT_DB = -1.0
LOUDNESS_SPREAD = 2.0  # LU between the loudest and the quietest tune
# The step from a loop's last sample back to its first, as a fraction of full scale. About the
# encoder's own error in a busy passage; a step of several per cent is heard as a click.
SEAM_LIMIT = 0.015
# The shell's sound effects peak between this and PEAK_LIMIT_DB: heard, never clipped.
EFFECT_QUIETEST_DB = -20.0

# Where the game's own code lives (tests and tools keep lists of their own).
GAME_FOLDERS = ("app", "enemies", "input", "objects", "scene", "stage")


def game_loops(repo=build_all.REPO):
    """The tunes the game starts with kPlayLoop, by file name without .ogg, read from its
    sources: the calls StartSound(SoundHandles[slot], kPlayLoop, ...), each slot a number or a
    named constant, and the tune each slot is loaded from (a list of "file/audio/....ogg" names
    in slot order, or pairs {slot, "file/audio/....ogg"}). Returns (names, problems)."""
    sources = []
    for folder in GAME_FOLDERS:
        for root, _, files in os.walk(os.path.join(repo, folder)):
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    with open(os.path.join(root, f), encoding="utf-8") as fh:
                        sources.append((os.path.relpath(os.path.join(root, f), repo), fh.read()))
    constants = {}
    paired = {}
    lists = {}
    slots = []
    for path, text in sources:
        for name, value in re.findall(r"\b(k\w+)\s*=\s*(\d+)\s*[,;}]", text):
            constants[name] = int(value)
        for name, tune in re.findall(r'\{\s*(?:\w+::)*(\w+)\s*,\s*"file/audio/([^"/]+)\.ogg"\s*\}', text):
            paired[name] = tune
        tunes = re.findall(r'"file/audio/([^"/]+)\.ogg"', text)
        if tunes:
            lists[path] = tunes
        slots += [(path, s) for s in re.findall(
            r"StartSound\s*\(\s*SoundHandles\s*\[\s*(?:\w+::)*(\w+)\s*\]\s*,\s*(?:\w+::)*kPlayLoop\b", text)]
    problems = []
    if len({tuple(t) for t in lists.values()}) != 1:
        problems.append("the game's tunes are not listed in one order (%s)" % (", ".join(sorted(lists)) or "none"))
        return [], problems
    tunes = next(iter(lists.values()))
    names = []
    for path, slot in slots:
        index = int(slot) if slot.isdigit() else constants.get(slot)
        if slot in paired:
            tune = paired[slot]
        elif index is not None and 0 <= index < len(tunes):
            tune = tunes[index]
        else:
            problems.append("%s loops SoundHandles[%s], which names no tune" % (path, slot))
            continue
        if tune not in names:
            names.append(tune)
    if not names:
        problems.append("no tune started with kPlayLoop found in %s" % ", ".join(GAME_FOLDERS))
    return names, problems


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(build_all.REPO, "file")
    bad = []
    total = 0
    allowed = {tuple(rgb) + (255,) for rgb in palette.RGB[1:]} | {(0, 255, 0, 0)}
    for name, size in sorted(PICTURES.items()):
        path = os.path.join(out, "graph", name)
        with Image.open(path) as im:
            found = {c for _, c in im.convert("RGBA").getcolors(1 << 16) or []}
            ok = im.size == size and found <= allowed
            colours = len(found)
        total += os.path.getsize(path)
        print("%-22s %7d bytes  %dx%d  %d colours %s" % (name, os.path.getsize(path), im.size[0], im.size[1],
                                                       colours, "" if ok else "WRONG SIZE OR COLOURS"))
        if not ok:
            bad.append(name)

    from fontTools.ttLib import TTFont

    path = os.path.join(out, "font1.otf")
    f = TTFont(path)
    family = f["name"].getName(1, 3, 1, 0x409).toUnicode()
    cmap = f.getBestCmap()
    missing = [chr(c) for c in range(0x20, 0x7F) if c not in cmap]
    ok = family == font.FAMILY and not missing and len(family.encode("cp932")) == 27
    total += os.path.getsize(path)
    print("%-22s %7d bytes  family %s, %d glyphs, missing %r %s" % (
        "font1.otf", os.path.getsize(path), family, len(f.getGlyphOrder()), "".join(missing), "" if ok else "BAD"))
    if not ok:
        bad.append("font1.otf")

    # each enemy kind is drawn standing on the bottom of the box its table row gives it
    import art_enemies

    table = os.path.join(out, "enemyData.csv")
    if os.path.exists(table):
        with open(table, newline="") as fh:
            rows = [r.split(",") for r in fh.read().split("\r\n")[1:] if r.strip()]
        for r in rows:
            name, height = r[0], float(r[2])
            drawn = art_enemies.BOX_HEIGHT.get(name)
            if drawn is not None and drawn != height:
                print("enemyData.csv: %s has a box %g high, its sheet is drawn for %g" % (name, height, drawn))
                bad.append(name + " box")

    loops, problems = game_loops()
    for p in problems:
        print("loops: " + p)
        bad.append("loops")
    made = {name: make().loop for name, make in music.SONGS}
    for name in loops:
        if not made.get(name):
            print("%s.ogg: the game plays it in a loop, but it is not made as one" % name)
            bad.append(name + " loop")

    levels = {}
    for name, _ in music.SONGS:
        path = os.path.join(out, "audio", name + ".ogg")
        x, rate = music.decode(path)
        secs = x.shape[0] / float(rate)
        peak = 20 * np.log10(np.max(np.abs(x)) + 1e-12)
        lufs = synth.loudness(x)
        levels[name] = lufs
        line = "%-22s %7d bytes  %6.2f s  %d Hz  peak %5.2f dBFS  %6.2f LUFS" % (
            name + ".ogg", os.path.getsize(path), secs, rate, peak, lufs)
        lo, hi = LENGTHS[name]
        problems = []
        if not lo <= secs <= hi:
            problems.append("length")
        if peak > PEAK_LIMIT_DB:
            problems.append("peak")
        if name in loops:
            step = music.seam_step(x)
            line += "  loop seam %.2f %% of full scale" % (100 * step)
            if step > SEAM_LIMIT:
                problems.append("seam")
        total += os.path.getsize(path)
        print(line + ("  " + ", ".join(problems).upper() if problems else ""))
        if problems:
            bad.append(name)
    for name, _ in effects.EFFECTS:
        path = os.path.join(out, "effects", name + ".ogg")
        if not os.path.exists(path):
            print("%-22s missing" % ("effects/" + name + ".ogg"))
            bad.append("effects/" + name)
            continue
        x, rate = music.decode(path)
        secs = x.shape[0] / float(rate)
        peak = 20 * np.log10(np.max(np.abs(x)) + 1e-12)
        clipped = int(np.sum(np.abs(x) >= 32767 / 32768.0))
        lo, hi = effects.LENGTHS[name]
        problems = []
        if not lo <= secs <= hi:
            problems.append("length")
        if peak > PEAK_LIMIT_DB or clipped:
            problems.append("peak")
        if peak < EFFECT_QUIETEST_DB:
            problems.append("too quiet")
        total += os.path.getsize(path)
        print("%-22s %7d bytes  %6.3f s  %d Hz  peak %5.2f dBFS%s" % (
            "effects/" + name + ".ogg", os.path.getsize(path), secs, rate, peak,
            "  " + ", ".join(problems).upper() if problems else ""))
        if problems:
            bad.append("effects/" + name)

    spread = max(levels.values()) - min(levels.values())
    print("loudness spread %.2f LU; pictures, font, music and effects together %d bytes" % (spread, total))
    if spread > LOUDNESS_SPREAD:
        bad.append("loudness")
    if bad:
        print("PROBLEMS: " + ", ".join(bad))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
