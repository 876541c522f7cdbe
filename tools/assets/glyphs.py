"""The game's pixel letters: printable ASCII plus two arrows, on a grid of 7 rows above the
baseline and 2 below it (descenders). Capitals are 7 high, small letters 5 (x-height), most
glyphs 5 wide. The same glyphs make font1.otf and every word drawn into the pictures.
"""

import canvas

ROWS_ABOVE = 7  # baseline lies under row 6
ROWS_BELOW = 2
GAP = 1  # pixels between letters

# Each entry: the character on its own line, then its rows ('#' ink, '.' paper), then a blank
# line. Rows 1-7 sit on the baseline; rows 8-9, when given, hang below it.
_SOURCE = r"""
space
.....
.....
.....
.....
.....
.....
.....

!
#
#
#
#
#
.
#

"
#.#
#.#
...
...
...
...
...

#
.#.#.
.#.#.
#####
.#.#.
#####
.#.#.
.#.#.

$
..#..
.####
#.#..
.###.
..#.#
####.
..#..

%
##...
##..#
...#.
..#..
.#...
#..##
...##

&
.##..
#..#.
#.#..
.#...
#.#.#
#..#.
.##.#

'
#
#
.
.
.
.
.

(
..#
.#.
#..
#..
#..
.#.
..#

)
#..
.#.
..#
..#
..#
.#.
#..

*
.....
..#..
#.#.#
.###.
#.#.#
..#..
.....

+
.....
..#..
..#..
#####
..#..
..#..
.....

,
..
..
..
..
..
.#
.#
#.

-
....
....
....
####
....
....
....

.
##
##
..
..
..
##
##

/
....#
....#
...#.
..#..
.#...
#....
#....

0
.###.
#...#
#..##
#.#.#
##..#
#...#
.###.

1
..#..
.##..
..#..
..#..
..#..
..#..
.###.

2
.###.
#...#
....#
...#.
..#..
.#...
#####

3
#####
...#.
..#..
...#.
....#
#...#
.###.

4
...#.
..##.
.#.#.
#..#.
#####
...#.
...#.

5
#####
#....
####.
....#
....#
#...#
.###.

6
..##.
.#...
#....
####.
#...#
#...#
.###.

7
#####
....#
...#.
..#..
.#...
.#...
.#...

8
.###.
#...#
#...#
.###.
#...#
#...#
.###.

9
.###.
#...#
#...#
.####
....#
...#.
.##..

:
.
.
#
.
.
#
.

;
..
..
.#
..
..
.#
.#
#.

<
...#
..#.
.#..
#...
.#..
..#.
...#

=
.....
.....
#####
.....
#####
.....
.....

>
#...
.#..
..#.
...#
..#.
.#..
#...

?
.###.
#...#
....#
...#.
..#..
.....
..#..

@
.###.
#...#
#.###
#.#.#
#.###
#....
.####

A
.###.
#...#
#...#
#####
#...#
#...#
#...#

B
####.
#...#
#...#
####.
#...#
#...#
####.

C
.###.
#...#
#....
#....
#....
#...#
.###.

D
####.
#...#
#...#
#...#
#...#
#...#
####.

E
#####
#....
#....
####.
#....
#....
#####

F
#####
#....
#....
####.
#....
#....
#....

G
.###.
#...#
#....
#.###
#...#
#...#
.####

H
#...#
#...#
#...#
#####
#...#
#...#
#...#

I
###
.#.
.#.
.#.
.#.
.#.
###

J
..###
...#.
...#.
...#.
...#.
#..#.
.##..

K
#...#
#..#.
#.#..
##...
#.#..
#..#.
#...#

L
#....
#....
#....
#....
#....
#....
#####

M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#

N
#...#
#...#
##..#
#.#.#
#..##
#...#
#...#

O
.###.
#...#
#...#
#...#
#...#
#...#
.###.

P
####.
#...#
#...#
####.
#....
#....
#....

Q
.###.
#...#
#...#
#...#
#.#.#
#..#.
.##.#

R
####.
#...#
#...#
####.
#.#..
#..#.
#...#

S
.####
#....
#....
.###.
....#
....#
####.

T
#####
..#..
..#..
..#..
..#..
..#..
..#..

U
#...#
#...#
#...#
#...#
#...#
#...#
.###.

V
#...#
#...#
#...#
#...#
#...#
.#.#.
..#..

W
#...#
#...#
#...#
#.#.#
#.#.#
#.#.#
.#.#.

X
#...#
#...#
.#.#.
..#..
.#.#.
#...#
#...#

Y
#...#
#...#
.#.#.
..#..
..#..
..#..
..#..

Z
#####
....#
...#.
..#..
.#...
#....
#####

[
###
#..
#..
#..
#..
#..
###

\
#....
#....
.#...
..#..
...#.
....#
....#

]
###
..#
..#
..#
..#
..#
###

^
..#..
.#.#.
#...#
.....
.....
.....
.....

_
.....
.....
.....
.....
.....
.....
.....
#####

`
#.
.#
..
..
..
..
..

a
.....
.....
.###.
....#
.####
#...#
.####

b
#....
#....
####.
#...#
#...#
#...#
####.

c
.....
.....
.####
#....
#....
#....
.####

d
....#
....#
.####
#...#
#...#
#...#
.####

e
.....
.....
.###.
#...#
#####
#....
.###.

f
..##
.#..
####
.#..
.#..
.#..
.#..

g
.....
.....
.####
#...#
#...#
#...#
.####
....#
.###.

h
#....
#....
####.
#...#
#...#
#...#
#...#

i
.#.
...
##.
.#.
.#.
.#.
###

j
..#
...
.##
..#
..#
..#
..#
#.#
.#.

k
#...
#...
#..#
#.#.
##..
#.#.
#..#

l
##.
.#.
.#.
.#.
.#.
.#.
###

m
.....
.....
##.#.
#.#.#
#.#.#
#.#.#
#.#.#

n
.....
.....
####.
#...#
#...#
#...#
#...#

o
.....
.....
.###.
#...#
#...#
#...#
.###.

p
.....
.....
####.
#...#
#...#
#...#
####.
#....
#....

q
.....
.....
.####
#...#
#...#
#...#
.####
....#
....#

r
....
....
#.##
##..
#...
#...
#...

s
.....
.....
.####
#....
.###.
....#
####.

t
.#..
.#..
####
.#..
.#..
.#..
..##

u
.....
.....
#...#
#...#
#...#
#...#
.####

v
.....
.....
#...#
#...#
#...#
.#.#.
..#..

w
.....
.....
#...#
#...#
#.#.#
#.#.#
.#.#.

x
.....
.....
#...#
.#.#.
..#..
.#.#.
#...#

y
.....
.....
#...#
#...#
#...#
#...#
.####
....#
.###.

z
.....
.....
#####
...#.
..#..
.#...
#####

{
..##
.#..
.#..
#...
.#..
.#..
..##

|
#
#
#
#
#
#
#
#

}
##..
..#.
..#.
...#
..#.
..#.
##..

~
.....
.....
.#...
#.#.#
...#.
.....
.....

left
.....
..#..
.#...
#####
.#...
..#..
.....

right
.....
..#..
...#.
#####
...#.
..#..
.....
"""

_NAMED = {"space": " ", "left": "\u2190", "right": "\u2192"}


def _parse(source):
    glyphs = {}
    for block in source.strip("\n").split("\n\n"):
        lines = block.strip("\n").split("\n")
        key = _NAMED.get(lines[0], lines[0])
        rows = lines[1:]
        if len(key) != 1:
            raise ValueError("bad glyph name %r" % lines[0])
        if not ROWS_ABOVE <= len(rows) <= ROWS_ABOVE + ROWS_BELOW:
            raise ValueError("glyph %r has %d rows" % (key, len(rows)))
        if len({len(r) for r in rows}) != 1:
            raise ValueError("glyph %r has ragged rows" % key)
        if key in glyphs:
            raise ValueError("glyph %r given twice" % key)
        glyphs[key] = rows
    return glyphs


GLYPHS = _parse(_SOURCE)

# The period reads a little heavy in a 5 x 7 face: keep its two lower rows only.
GLYPHS["."] = ["..", "..", "..", "..", "..", "##", "##"]


def width(ch):
    return len(GLYPHS[ch][0])


def advance(ch):
    return width(ch) + GAP


def ink(ch):
    """(column, row) of every inked pixel, rows counted down from the top of the cap height
    (row 0) so that rows 7 and 8 are the descender rows."""
    return [
        (x, y) for y, row in enumerate(GLYPHS[ch]) for x, v in enumerate(row) if v == "#"
    ]


def text_width(text, scale=1):
    if not text:
        return 0
    return (sum(advance(ch) for ch in text) - GAP) * scale


def draw_text(cv, text, x, y, colour, scale=1, shadow=None, edge=None, edge_width=1):
    """Writes text with its cap-height top at (x, y), each glyph pixel a scale x scale square.
    shadow: a colour repeated one glyph pixel down and right, under the text. edge: a colour
    drawn edge_width pixels wide around the letters (and their shadow)."""
    pad = edge_width + scale
    tmp = canvas.Canvas(text_width(text, scale) + 2 * pad, (ROWS_ABOVE + ROWS_BELOW) * scale + 2 * pad)
    if shadow is not None:
        _draw(tmp, text, pad + scale, pad + scale, shadow, scale)
    _draw(tmp, text, pad, pad, colour, scale)
    if edge is not None:
        for _ in range(edge_width):
            tmp.outline(edge, diagonal=True)
    cv.blit(tmp, x - pad, y - pad)


def _draw(cv, text, x, y, colour, scale):
    cx = x
    for ch in text:
        for gx, gy in ink(ch):
            cv.rect(cx + gx * scale, y + gy * scale, scale, scale, colour)
        cx += advance(ch) * scale
