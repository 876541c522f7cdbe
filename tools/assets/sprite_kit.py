"""Building blocks for the enemy and boss drawings: shaded parts, each with its own outline,
stacked into one cell."""

import math

from canvas import Canvas


class Cell:
    """A cell drawn as a stack of parts. Each part is drawn on its own layer, shaded and
    outlined, then laid over the parts before it."""

    def __init__(self, size=48):
        self.size = size
        self.out = Canvas(size, size)

    def layer(self):
        return Canvas(self.size, self.size)

    def add(self, layer, outline="k"):
        if outline:
            layer.outline(outline)
        self.out.blit(layer, 0, 0)
        return layer

    # ---- common parts ------------------------------------------------------------------------
    def blob(self, cx, cy, rx, ry, light, mid, dark, outline="k", lx=-0.6, ly=-0.8,
             cut=(0.35, -0.35)):
        lay = self.layer()
        lay.ellipse(cx, cy, rx, ry, mid)
        lay.shade(lay.solid(), light, mid, dark, lx=lx, ly=ly, cut=cut)
        return self.add(lay, outline)

    def poly(self, pts, light, mid, dark, outline="k", lx=-0.6, ly=-0.8, cut=(0.35, -0.35)):
        lay = self.layer()
        lay.polygon(pts, mid)
        lay.shade(lay.solid(), light, mid, dark, lx=lx, ly=ly, cut=cut)
        return self.add(lay, outline)

    def box(self, x, y, w, h, light, mid, dark, outline="k", cut=(0.35, -0.35)):
        return self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], light, mid, dark,
                         outline, cut=cut)

    def limb(self, a, b, r, light, mid, dark, outline="k"):
        lay = self.layer()
        lay.capsule(a[0], a[1], b[0], b[1], r, mid)
        lay.shade(lay.solid(), light, mid, dark, cut=(0.45, -0.25))
        return self.add(lay, outline)

    def done(self):
        return self.out


def wave(f, n=4, phase=0.0):
    """A value going -1 .. 1 once round the n cells of a cycle."""
    return math.sin(2 * math.pi * (f / float(n)) + phase)
