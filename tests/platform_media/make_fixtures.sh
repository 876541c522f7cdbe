#!/usr/bin/env bash
# Regenerates the committed fixtures in data/ (needs Debian's python3 with fontTools, and oggenc):
#   names.ttc   two faces: "テスト書体「Ω」" whose "." fills its whole cell, and "Blocky Second"
#               whose "." fills only the left half of its cell
#   tone-7.5f.ogg   1000 samples at 8000 Hz: 0.125 s, 7.5 frames
#   tone-30f.ogg    8000 samples at 16000 Hz: 0.5 s, exactly 30 frames
set -euo pipefail
cd "$(dirname "$0")/data"

/usr/bin/python3 - <<'PY'
import math, struct, wave
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection

def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0)); pen.lineTo((x0, y1)); pen.lineTo((x1, y1)); pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()

def face(family, period_right):
    fb = FontBuilder(1000, isTTF=True)
    order = [".notdef", "space", "period"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x2E: "period"})
    empty = TTGlyphPen(None).glyph()
    fb.setupGlyf({".notdef": empty, "space": empty, "period": box(0, -200, period_right, 800)})
    fb.setupHorizontalMetrics({".notdef": (1000, 0), "space": (1000, 0), "period": (1000, 0)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    return fb.font

collection = TTCollection()
collection.fonts = [face("テスト書体「Ω」", 1000), face("Blocky Second", 500)]
collection.save("names.ttc")

def tone(path, rate, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
                               for i in range(samples)))

tone("tone-7.5f.wav", 8000, 1000)
tone("tone-30f.wav", 16000, 8000)
PY

for name in tone-7.5f tone-30f; do
  oggenc -Q -q 0 -o "$name.ogg" "$name.wav"
  rm "$name.wav"
done
ls -l
