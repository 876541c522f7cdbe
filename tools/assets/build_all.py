#!/usr/bin/python3
"""Makes every picture, tune, sound effect and the font of Velkaronde's data folder.

    /usr/bin/python3 tools/assets/build_all.py [--out DIR] [--only art|icons|font|music|effects ...]

DIR defaults to the repository's file/ folder. The output depends on nothing but this code: all
randomness is seeded, PNGs carry no time stamps and the Ogg streams get fixed serial numbers.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art_boss  # noqa: E402
import art_enemies  # noqa: E402
import art_icon  # noqa: E402
import art_pickups  # noqa: E402
import art_player  # noqa: E402
import art_screens  # noqa: E402
import art_tiles  # noqa: E402
import font  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))

ENEMY_SHEETS = [
    "test",
    "teki1",
    "teki1-2",
    "teki2",
    "teki2-2",
    "teki2-shot",
    "teki2-shotright",
    "teki3",
    "teki3-j",
    "teki4",
    "teki4-j",
    "teki4-jleft",
    "teki5",
    "teki5-left",
    "teki6",
    "teki7",
    "teki7-j",
    "teki8",
]


def art(out):
    graph = os.path.join(out, "graph")
    os.makedirs(graph, exist_ok=True)
    written = []

    def save(name, pic, size, opaque=False):
        if (pic.w, pic.h) != size:
            raise ValueError("%s is %dx%d, not %dx%d" % (name, pic.w, pic.h, size[0], size[1]))
        path = os.path.join(graph, name)
        pic.save(path, opaque=opaque)
        written.append(path)

    player = art_player.build()
    art_player.check_sheet(player)
    save("player.png", player, (432, 288))
    for name in ENEMY_SHEETS:
        save(name + ".png", art_enemies.build(name), (192, 48))
    save("boss.png", art_boss.build(), (192, 48))
    save("block.png", art_tiles.block(), (32, 32), opaque=True)
    save("haikei64.png", art_tiles.background(), (64, 64), opaque=True)
    save("pityu.png", art_pickups.explosion(), (192, 64))
    items = [art_pickups.item_health(), art_pickups.item_time(), art_pickups.item_gem(),
             art_pickups.item_star()]
    for i, pic in enumerate(items):
        save("aitem%d.png" % (i + 1), pic, (32, 32))
    for i, pic in enumerate(art_pickups.bullets()):
        save("tama%d.png" % (i + 1), pic, (16, 16))
    save("logo.png", art_screens.logo(), (640, 480))
    save("title.png", art_screens.title(), (640, 480), opaque=True)
    save("end.png", art_screens.ending(), (640, 480), opaque=True)
    save("icon.png", art_icon.at(art_icon.WINDOW_SIZE), (art_icon.WINDOW_SIZE,) * 2)
    return written


# The desktop's icons go with the package, not into the data folder.
ICON_THEME = os.path.join(REPO, "packaging", "icons", "hicolor")
ICON_NAME = "velkaronde.png"


def icons(_out):
    written = []
    for size in art_icon.SIZES:
        folder = os.path.join(ICON_THEME, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, ICON_NAME)
        art_icon.at(size).save(path)
        written.append(path)
    return written


def fonts(out):
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "font1.otf")
    font.build(path)
    return [path]


def music(out):
    import music as tunes

    audio = os.path.join(out, "audio")
    os.makedirs(audio, exist_ok=True)
    return tunes.build_all(audio)


def effects(out):
    import effects as sounds

    return sounds.build_all(os.path.join(out, "effects"))


STAGES = {"art": art, "icons": icons, "font": fonts, "music": music, "effects": effects}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--out", default=os.path.join(REPO, "file"), help="data folder to write into")
    ap.add_argument("--only", action="append", choices=sorted(STAGES), help="make only these parts")
    args = ap.parse_args()
    todo = args.only or ["art", "icons", "font", "music", "effects"]
    for stage in todo:
        t0 = time.time()
        paths = STAGES[stage](args.out)
        for p in paths:
            print("%8d  %s" % (os.path.getsize(p), os.path.relpath(p, args.out)))
        print("# %s: %d files in %.1f s" % (stage, len(paths), time.time() - t0))


if __name__ == "__main__":
    main()
