"""font1.otf: an OpenType (CFF) font made from the pixel letters of glyphs.py.

One glyph pixel is 100 font units and the em is 800 units (8 pixels), so at 24 pixels per em
every glyph pixel covers exactly 3 x 3 screen pixels and the letters stay sharp. Each glyph's
outline is the boundary of its inked pixels, traced into closed contours (outer contours
counter-clockwise, holes clockwise, as CFF expects).
"""

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

import glyphs

FAMILY = "\u30af\u30a4\u30ba\u30d5\u30a9\u30f3\u30c8\u300cQUIZ SHOW\u300d"  # クイズフォント「QUIZ SHOW」
STYLE = "Regular"
PS_NAME = "QUIZSHOW-Regular"
VERSION = "Version 1.000"

FIXED_TIME = 3_850_070_400  # 1 January 2026, in seconds since 1904 as the head table counts

UNIT = 100
UPM = 8 * UNIT
ASCENT = 8 * UNIT  # one free pixel row above the capitals
DESCENT = glyphs.ROWS_BELOW * UNIT


def glyph_name(ch):
    if ch == " ":
        return "space"
    if ch == "\u2190":
        return "arrowleft"
    if ch == "\u2192":
        return "arrowright"
    return "uni%04X" % ord(ch)


def contours(pixels):
    """Closed contours around a set of (column, row) pixels, rows counted downwards with the
    baseline under row 6. Points are in font units (y up)."""
    filled = set(pixels)
    # every pixel contributes its four edges counter-clockwise in y-up coordinates; an edge
    # shared by two inked pixels appears once in each direction and drops out
    edges = {}
    for x, r in filled:
        y = glyphs.ROWS_ABOVE - 1 - r  # the pixel spans y .. y + 1 in pixel units
        corners = [(x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1)]
        for i in range(4):
            a, b = corners[i], corners[(i + 1) % 4]
            if (b, a) in edges:
                del edges[(b, a)]
            else:
                edges[(a, b)] = True
    outgoing = {}
    for a, b in edges:
        outgoing.setdefault(a, []).append(b)

    loops = []
    while outgoing:
        start = min(outgoing)
        loop = [start]
        prev = None
        cur = start
        while True:
            nexts = outgoing[cur]
            if len(nexts) == 1 or prev is None:
                nxt = nexts[0]
            else:
                # two pixels meeting at a corner: turn left, keeping the two shapes apart
                dx, dy = cur[0] - prev[0], cur[1] - prev[1]
                left = (cur[0] - dy, cur[1] + dx)
                nxt = left if left in nexts else nexts[0]
            nexts.remove(nxt)
            if not nexts:
                del outgoing[cur]
            prev, cur = cur, nxt
            if cur == start:
                break
            loop.append(cur)
        loops.append(_drop_straight(loop))
    return [[(px * UNIT, py * UNIT) for px, py in loop] for loop in loops]


def _drop_straight(loop):
    """Removes points in the middle of straight runs."""
    out = []
    n = len(loop)
    for i in range(n):
        p0, p1, p2 = loop[i - 1], loop[i], loop[(i + 1) % n]
        if (p1[0] - p0[0]) * (p2[1] - p1[1]) != (p1[1] - p0[1]) * (p2[0] - p1[0]):
            out.append(p1)
    return out


def charstring(ch):
    width = glyphs.advance(ch) * UNIT
    pen = T2CharStringPen(width, None)
    for loop in contours(glyphs.ink(ch)):
        pen.moveTo(loop[0])
        for p in loop[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.getCharString(), width


def build(path):
    chars = [chr(c) for c in range(0x20, 0x7F)] + ["\u2190", "\u2192"]
    order = [".notdef"] + [glyph_name(ch) for ch in chars]

    fb = FontBuilder(UPM, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(ch): glyph_name(ch) for ch in chars})

    strings = {}
    metrics = {}
    # .notdef: an empty box
    pen = T2CharStringPen(6 * UNIT, None)
    for loop in ([(0, 0), (500, 0), (500, 700), (0, 700)], [(100, 100), (100, 600), (400, 600), (400, 100)]):
        pen.moveTo(loop[0])
        for p in loop[1:]:
            pen.lineTo(p)
        pen.closePath()
    strings[".notdef"] = pen.getCharString()
    metrics[".notdef"] = (6 * UNIT, 0)
    for ch in chars:
        cs, width = charstring(ch)
        name = glyph_name(ch)
        strings[name] = cs
        ink = glyphs.ink(ch)
        lsb = min((x for x, _ in ink), default=0) * UNIT
        metrics[name] = (width, lsb)

    fb.setupCFF(
        PS_NAME,
        {"FullName": "QUIZ SHOW", "FamilyName": "QUIZ SHOW", "Weight": "Regular"},
        strings,
        # no hints: every edge already lies on the 100-unit pixel grid
        {},
    )
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    names = {
        "familyName": FAMILY,
        "styleName": STYLE,
        "uniqueFontIdentifier": "Velkaronde: " + FAMILY + " " + VERSION,
        "fullName": FAMILY,
        "psName": PS_NAME,
        "version": VERSION,
        "typographicFamily": FAMILY,
        "typographicSubfamily": STYLE,
        "description": "Pixel letters 5 x 7 for the game Velkaronde.",
    }
    # Windows names (UTF-16BE) in English and Japanese; Mac names are left out because the
    # Mac Roman encoding cannot hold the family name.
    fb.setupNameTable(names, windows=True, mac=False)
    name_table = fb.font["name"]
    for name_id, key in ((1, "familyName"), (2, "styleName"), (4, "fullName"), (16, "typographicFamily")):
        name_table.setName(names[key], name_id, 3, 1, 0x411)
    fb.setupOS2(
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=5 * UNIT,
        sCapHeight=7 * UNIT,
        fsType=0,
        achVendID="VELK",
        usWeightClass=400,
        fsSelection=0x40,  # REGULAR
        # Basic Latin, and Japanese in the code page range so that Japanese systems offer it
        ulUnicodeRange1=1,
        ulCodePageRange1=(1 << 0) | (1 << 17),
    )
    fb.setupPost(isFixedPitch=0)
    # fixed dates, so that the same glyphs always give the same bytes
    fb.updateHead(created=FIXED_TIME, modified=FIXED_TIME)
    fb.font.recalcTimestamp = False
    fb.save(path)
