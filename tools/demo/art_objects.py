"""Drawings of the demo game's objects: room objects and their open states, view
elements, item icons and pick-ups, the dial tiles and the UI pieces (layout.py kinds
"atlas", "share" and "icon"). draw(name, spec) returns an SVG document at exactly
spec's pixel size, or None for a name this module does not draw.

Depends on svg.py (shapes and palette). Coordinates are pixels, y down. Outlines are
about 5 px, the size they have at 100 pixels per unit in the game.
"""
import math

import svg
from svg import (OUTLINE as O, WOOD, WOOD_DARK, WOOD_LIGHT, RED, YELLOW, BLUE, GREEN, PINK,
                 WHITE, PAPER, BRASS, BRASS_DARK, SILVER, SILVER_DARK, NAVY, GREY,
                 circle, ellipse, rect, rrect, polygon, polyline, path, line, text, group,
                 lighter, darker)

SW = 5            # outline width
ORANGE = "#ec9a3c"
TABBY = "#e9a04a"
TABBY_DARK = "#c2742c"
TERRACOTTA = "#c96f4a"
CARDBOARD = "#d2a46c"
CARDBOARD_DARK = "#b3844f"
GLASS = "#dcecf2"
SKY = "#9fd0ee"
LEAF = "#6bb36b"


class Canvas:
    """One picture being drawn: its elements and the defs they need."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.parts, self.defs = [], []
        self._n = 0
        self._blurs = {}

    def add(self, *elems):
        self.parts.extend(elems)

    def _id(self, prefix):
        self._n += 1
        return f"{prefix}{self._n}"

    def grad(self, top, bottom, horizontal=False):
        gid = self._id("g")
        if horizontal:
            self.defs.append(svg.linear_gradient(gid, [(0, top), (1, bottom)], 0, 0, 1, 0))
        else:
            self.defs.append(svg.vgrad(gid, top, bottom))
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self._id("r")
        self.defs.append(svg.radial_gradient(gid, stops, cx, cy, r, fx, fy))
        return f"url(#{gid})"

    def blur(self, std):
        if std not in self._blurs:
            fid = self._id("b")
            self.defs.append(svg.blur_filter(fid, std))
            self._blurs[std] = f"url(#{fid})"
        return self._blurs[std]

    def shadow(self, cx, cy, rx, ry, opacity=0.18):
        self.add(ellipse(cx, cy, rx, ry, fill="#000000", opacity=opacity,
                         filter=self.blur(max(2, ry / 3))))

    def doc(self):
        return svg.svg(self.w, self.h, "".join(self.parts), "".join(self.defs))


DRAW = {}


def art(*names):
    def reg(fn):
        for n in names:
            DRAW[n] = fn
        return fn
    return reg


def draw(name, spec):
    fn = DRAW.get(name)
    if fn is None:
        return None
    c = Canvas(spec["w"], spec["h"])
    fn(c)
    return c.doc()


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def bold_text(x, y, s, size, color=O, sw=2.5):
    """Text thickened with its own outline, so it reads as bold in any font."""
    return text(x, y, s, size, color, weight="bold", stroke=color, sw=sw,
                stroke_linejoin="round")


# --- Shared parts --------------------------------------------------------------------

def wood_block(c, x, y, w, h, r=14, color=WOOD, sw=SW):
    """A wooden body: soft vertical gradient, outline, a light top edge."""
    c.add(rrect(x, y, w, h, r, fill=c.grad(lighter(color, 0.12), darker(color, 0.08)),
                stroke=O, sw=sw))
    c.add(line(x + r, y + 7, x + w - r, y + 7, stroke=lighter(color, 0.35), sw=3, opacity=0.8))


def open_lid(c, x, y, w, h, color=WOOD, inner=None):
    """A lid raised behind a box: its inside faces the viewer."""
    inner = inner or darker(color, 0.15)
    c.add(rrect(x, y, w, h, 12, fill=c.grad(color, darker(color, 0.1)), stroke=O, sw=SW))
    c.add(rrect(x + 12, y + 10, w - 24, h - 16, 8, fill=inner, opacity=0.9))


def box_opening(c, x, y, w, h, color=WOOD):
    """The dark inside seen over the front wall of an open box."""
    c.add(rrect(x, y, w, h, 10, fill=darker(color, 0.45), stroke=O, sw=SW))
    c.add(rect(x + 8, y + 6, w - 16, h * 0.45, 6, fill=darker(color, 0.3), opacity=0.7))


def knob(c, cx, cy, r, color=BRASS):
    c.add(circle(cx, cy, r, fill=c.radial([(0, lighter(color, 0.45)), (1, color)], 0.4, 0.35),
                 stroke=O, sw=max(3, SW - 1)))


def hinge(c, x, y):
    c.add(rrect(x - 6, y - 14, 12, 28, 4, fill=BRASS, stroke=O, sw=3))


# --- Dial tiles (shared atlas) -------------------------------------------------------

def tile(c, label):
    w, h = c.w, c.h
    c.add(rrect(7, 10, w - 14, h - 14, 18, fill="#000000", opacity=0.15, filter=c.blur(3)))
    c.add(rrect(6, 5, w - 12, h - 14, 18, fill=c.grad("#fffdf8", "#eadfca"), stroke=O, sw=SW))
    c.add(rrect(16, 14, w - 32, 10, 5, fill=WHITE, opacity=0.7))
    size = 118
    c.add(bold_text(w / 2, h / 2 - 4 + size * 0.36, label, size, sw=4))


for _d in range(10):
    DRAW[f"Num_{_d}"] = (lambda d: lambda c: tile(c, str(d)))(_d)
for _ch in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
    DRAW[_ch] = (lambda ch: lambda c: tile(c, ch))(_ch)
