"""A small pixel canvas of palette indexes, with the drawing operations the art needs.

Coordinates are whole pixels, x to the right and y downwards. Colours are palette letters or
names (palette.py) or plain indexes. Nothing here anti-aliases: every pixel is one palette colour.
"""

import math

import numpy as np
from PIL import Image

import palette

# 4 x 4 ordered-dither thresholds, 0..15
BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]])


def col(c):
    if isinstance(c, str):
        return palette.idx(c)
    return int(c)


class Canvas:
    def __init__(self, w, h, fill=palette.CLEAR):
        self.w = w
        self.h = h
        self.px = np.full((h, w), col(fill), dtype=np.uint8)

    # ---- single pixels and rectangles -------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if self.inside(x, y):
            self.px[y, x] = col(c)

    def get(self, x, y):
        if self.inside(x, y):
            return int(self.px[y, x])
        return palette.CLEAR

    def rect(self, x, y, w, h, c):
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(self.w, int(x + w)), min(self.h, int(y + h))
        if x1 > x0 and y1 > y0:
            self.px[y0:y1, x0:x1] = col(c)

    def frame(self, x, y, w, h, c):
        self.rect(x, y, w, 1, c)
        self.rect(x, y + h - 1, w, 1, c)
        self.rect(x, y, 1, h, c)
        self.rect(x + w - 1, y, 1, h, c)

    # ---- shapes ------------------------------------------------------------------------------
    def mask_ellipse(self, cx, cy, rx, ry):
        """Pixels whose centres lie inside the ellipse (centre and radii may be fractional)."""
        ys, xs = np.mgrid[0 : self.h, 0 : self.w]
        dx = (xs + 0.5 - cx) / max(rx, 0.01)
        dy = (ys + 0.5 - cy) / max(ry, 0.01)
        return dx * dx + dy * dy <= 1.0

    def ellipse(self, cx, cy, rx, ry, c):
        self.px[self.mask_ellipse(cx, cy, rx, ry)] = col(c)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r_out, r_in, c):
        m = self.mask_ellipse(cx, cy, r_out, r_out) & ~self.mask_ellipse(cx, cy, r_in, r_in)
        self.px[m] = col(c)

    def mask_polygon(self, pts):
        """Pixels whose centres lie inside the polygon (even-odd rule)."""
        ys, xs = np.mgrid[0 : self.h, 0 : self.w]
        px = xs + 0.5
        py = ys + 0.5
        inside = np.zeros((self.h, self.w), dtype=bool)
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if y0 == y1:
                continue
            cond = (py >= min(y0, y1)) & (py < max(y0, y1))
            xcross = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            inside ^= cond & (px < xcross)
        return inside

    def polygon(self, pts, c):
        self.px[self.mask_polygon(pts)] = col(c)

    def line(self, x0, y0, x1, y1, c, width=1):
        """A line through pixel centres; width > 1 stamps round dots along it."""
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / max(n, 1)
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            if width <= 1:
                self.put(round(x), round(y), c)
            else:
                self.disc(x + 0.5, y + 0.5, width / 2.0, c)

    def capsule(self, x0, y0, x1, y1, r, c):
        """A thick stroke with round ends: every pixel within r of the segment."""
        ys, xs = np.mgrid[0 : self.h, 0 : self.w]
        px = xs + 0.5 - x0
        py = ys + 0.5 - y0
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy
        t = np.clip((px * dx + py * dy) / ll, 0, 1) if ll > 0 else 0
        ex = px - t * dx
        ey = py - t * dy
        self.px[ex * ex + ey * ey <= r * r] = col(c)

    # ---- masks, shading and outlines ---------------------------------------------------------
    def solid(self):
        return self.px != palette.CLEAR

    def fill_mask(self, mask, c):
        self.px[mask] = col(c)

    def recolour(self, src, dst, mask=None):
        m = self.px == col(src)
        if mask is not None:
            m &= mask
        self.px[m] = col(dst)

    def outline(self, c="k", diagonal=False, mask=None):
        """Every clear pixel that touches a drawn pixel becomes c."""
        s = self.solid() if mask is None else mask
        grow = np.zeros_like(s)
        grow[1:, :] |= s[:-1, :]
        grow[:-1, :] |= s[1:, :]
        grow[:, 1:] |= s[:, :-1]
        grow[:, :-1] |= s[:, 1:]
        if diagonal:
            grow[1:, 1:] |= s[:-1, :-1]
            grow[1:, :-1] |= s[:-1, 1:]
            grow[:-1, 1:] |= s[1:, :-1]
            grow[:-1, :-1] |= s[1:, 1:]
        self.px[grow & (self.px == palette.CLEAR)] = col(c)

    def shade(self, mask, light, mid, dark, lx=-0.6, ly=-0.8, cut=(0.35, -0.35)):
        """Colours a shape lit from direction (lx, ly): a band of light, mid and dark by how far
        each pixel lies towards or away from the light, measured from the shape's middle."""
        ys, xs = np.nonzero(mask)
        if len(xs) == 0:
            return
        cx = (xs.min() + xs.max() + 1) / 2.0
        cy = (ys.min() + ys.max() + 1) / 2.0
        hw = max((xs.max() - xs.min() + 1) / 2.0, 1)
        hh = max((ys.max() - ys.min() + 1) / 2.0, 1)
        d = ((xs + 0.5 - cx) / hw) * lx + ((ys + 0.5 - cy) / hh) * ly
        out = np.where(d > cut[0], col(light), np.where(d < cut[1], col(dark), col(mid)))
        self.px[ys, xs] = out

    def dither(self, mask, c_a, c_b, amount):
        """Ordered dither: where amount (0..1, array or number) is high, c_b wins."""
        ys, xs = np.mgrid[0 : self.h, 0 : self.w]
        thr = (BAYER4[ys % 4, xs % 4] + 0.5) / 16.0
        a = np.broadcast_to(np.asarray(amount, dtype=float), (self.h, self.w))
        pick_b = a > thr
        self.px[mask & pick_b] = col(c_b)
        self.px[mask & ~pick_b] = col(c_a)

    # ---- whole-picture operations ------------------------------------------------------------
    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = self.px.copy()
        return c

    def mirrored(self):
        c = self.copy()
        c.px = c.px[:, ::-1].copy()
        return c

    def scaled(self, k):
        c = Canvas(self.w * k, self.h * k)
        c.px = np.kron(self.px, np.ones((k, k), dtype=np.uint8))
        return c

    def blit(self, src, x, y, transparent=True):
        """Copies src with its top-left corner at (x, y), skipping its clear pixels."""
        x, y = int(x), int(y)
        sx0, sy0 = max(0, -x), max(0, -y)
        dx0, dy0 = max(0, x), max(0, y)
        w = min(src.w - sx0, self.w - dx0)
        h = min(src.h - sy0, self.h - dy0)
        if w <= 0 or h <= 0:
            return
        s = src.px[sy0 : sy0 + h, sx0 : sx0 + w]
        d = self.px[dy0 : dy0 + h, dx0 : dx0 + w]
        if transparent:
            m = s != palette.CLEAR
            d[m] = s[m]
        else:
            d[:, :] = s

    def stamp(self, text, x, y, legend=None):
        """Draws a picture written as text, one palette letter per pixel ('.' or ' ' is
        clear and leaves the canvas as it was). legend may map extra letters to colours."""
        rows = [r for r in text.strip("\n").split("\n")]
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                if legend and ch in legend:
                    self.put(x + i, y + j, legend[ch])
                else:
                    self.put(x + i, y + j, palette.LETTER[ch])

    # ---- output ------------------------------------------------------------------------------
    def to_image(self, opaque=False):
        rgba = palette.rgba_table()[self.px]
        if opaque:
            if np.any(self.px == palette.CLEAR):
                raise ValueError("an opaque picture has clear pixels")
            return Image.fromarray(rgba[:, :, :3], "RGB")
        return Image.fromarray(rgba, "RGBA")

    def save(self, path, opaque=False):
        # PIL writes no time stamp into a PNG unless asked, so the bytes depend on the pixels only
        self.to_image(opaque).save(path, optimize=True)


def sheet(cells, cols, cell_w, cell_h, rows=None):
    """Lays cells (Canvas or None for an empty cell) out row by row into one picture."""
    rows = rows if rows is not None else math.ceil(len(cells) / cols)
    out = Canvas(cols * cell_w, rows * cell_h)
    for i, c in enumerate(cells):
        if c is None:
            continue
        out.blit(c, (i % cols) * cell_w, (i // cols) * cell_h)
    return out


def text_art(text):
    """A canvas made from a picture written as text (see Canvas.stamp)."""
    rows = text.strip("\n").split("\n")
    c = Canvas(max(len(r) for r in rows), len(rows))
    c.stamp(text, 0, 0)
    return c
