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


# --- Items: drawn in a 200 x 200 frame, scaled into icons and pick-ups -----------------

def item_cutter(c, sw):
    g = []
    g.append(rrect(30, 82, 120, 40, 14, fill=c.grad("#f7d64a", "#e0a914"), stroke=O, sw=sw))
    g.append(polygon([(150, 90), (182, 98), (150, 114)], fill=c.grad("#f1f4f7", SILVER), stroke=O, sw=sw))
    g.append(rrect(62, 74, 34, 14, 6, fill=SILVER, stroke=O, sw=sw * 0.7))
    for x in (112, 124, 136):
        g.append(line(x, 90, x, 114, stroke=darker(YELLOW, 0.25), sw=sw * 0.6))
    g.append(line(40, 94, 100, 94, stroke=WHITE, sw=sw * 0.8, opacity=0.6))
    c.add(group("".join(g), transform="rotate(-35 100 100)"))


def item_battery(c, sw):
    g = []
    g.append(rrect(34, 72, 120, 56, 14, fill=c.grad("#7cc48a", "#3f8a52"), stroke=O, sw=sw))
    g.append(rrect(122, 72, 32, 56, 10, fill=c.grad("#eef1f4", SILVER_DARK), stroke=O, sw=sw))
    g.append(rrect(154, 88, 12, 24, 4, fill=SILVER, stroke=O, sw=sw * 0.8))
    g.append(line(60, 100, 84, 100, stroke=WHITE, sw=sw * 1.2))
    g.append(line(72, 88, 72, 112, stroke=WHITE, sw=sw * 1.2))
    g.append(line(44, 82, 112, 82, stroke=WHITE, sw=sw * 0.8, opacity=0.5))
    c.add(group("".join(g), transform="rotate(-30 100 100)"))


def item_fish(c, sw):
    body = "M 30 104 C 52 70 118 64 150 96 C 118 124 60 130 30 104 Z"
    g = [path("M 146 96 L 182 70 L 176 100 L 184 128 Z", fill=c.grad("#c8cdd3", "#8d949c"), stroke=O, sw=sw),
         path(body, fill=c.grad("#dfe4ea", "#98a1ab"), stroke=O, sw=sw),
         path("M 40 106 C 70 118 110 116 140 100", stroke="#7d868f", sw=sw * 0.6),
         circle(52, 96, 7, fill=WHITE, stroke=O, sw=sw * 0.6), circle(53, 96, 3.5, fill=O),
         path("M 78 80 C 84 92 84 104 78 114", stroke="#7d868f", sw=sw * 0.6)]
    c.add(group("".join(g), transform="rotate(-12 100 100)"))


def bone_shape(c, sw):
    d = ("M 52 86 L 148 86 A 19 19 0 1 1 166 100 A 19 19 0 1 1 148 114 L 52 114 "
         "A 19 19 0 1 1 34 100 A 19 19 0 1 1 52 86 Z")
    return path(d, fill=c.grad("#fbf4e0", "#e4d3aa"), stroke=O, sw=sw)


def item_bone(c, sw):
    c.add(group(bone_shape(c, sw) + line(58, 94, 140, 94, stroke=WHITE, sw=sw * 0.8, opacity=0.7),
                transform="rotate(-30 100 100)"))


def key_bow(c, sw, cx, cy):
    return (circle(cx, cy, 30, fill=c.grad("#eef1f4", SILVER_DARK), stroke=O, sw=sw)
            + circle(cx, cy, 12, fill="none", stroke=O, sw=sw)
            + path(f"M {cx - 20} {cy - 14} A 24 24 0 0 1 {cx + 6} {cy - 24}", stroke=WHITE, sw=sw * 0.8, opacity=0.7))


def key_blade(c, sw, x0, x1, broken_left=False):
    # shaft along y = 100 from x0 to x1 with teeth hanging at the far end
    g = rect(x0, 92, x1 - x0, 16, fill=c.grad("#eef1f4", SILVER_DARK), stroke=O, sw=sw)
    g += polygon([(x1 - 34, 106), (x1 - 34, 126), (x1 - 24, 126), (x1 - 24, 118), (x1 - 14, 118),
                  (x1 - 14, 130), (x1, 130), (x1, 106)], fill=SILVER, stroke=O, sw=sw)
    if broken_left:
        g += polygon([(x0 - 2, 90), (x0 + 6, 96), (x0 - 4, 100), (x0 + 6, 104), (x0 - 2, 110),
                      (x0 + 8, 110), (x0 + 8, 90)], fill=SILVER, stroke="none")
    return g


def item_keytop(c, sw):
    g = key_bow(c, sw, 66, 100)
    g += rect(94, 92, 44, 16, fill=c.grad("#eef1f4", SILVER_DARK), stroke=O, sw=sw)
    g += polygon([(136, 89), (146, 95), (138, 100), (148, 105), (136, 111)], fill=SILVER, stroke=O, sw=sw * 0.8)
    c.add(group(g, transform="rotate(-25 100 100) translate(100 100) scale(1.2) translate(-100 -100)"))


def item_keyend(c, sw):
    g = rect(60, 92, 100, 16, fill=c.grad("#eef1f4", SILVER_DARK), stroke=O, sw=sw)
    g += polygon([(126, 106), (126, 130), (136, 130), (136, 120), (146, 120), (146, 134), (160, 134), (160, 106)],
                 fill=SILVER, stroke=O, sw=sw)
    g += polygon([(62, 89), (52, 95), (60, 100), (50, 105), (62, 111)], fill=SILVER, stroke=O, sw=sw * 0.8)
    c.add(group(g, transform="rotate(-25 100 100) translate(100 100) scale(1.2) translate(-100 -100)"))


def item_smallkey(c, sw):
    g = rect(86, 92, 90, 16, fill=c.grad("#eef1f4", SILVER_DARK), stroke=O, sw=sw)
    g += polygon([(142, 106), (142, 130), (152, 130), (152, 120), (162, 120), (162, 134), (176, 134), (176, 106)],
                 fill=SILVER, stroke=O, sw=sw)
    g += key_bow(c, sw, 60, 100)
    c.add(group(g, transform="rotate(-25 100 100)"))


def coin(c, sw, cx=100, cy=100, r=66):
    c.add(circle(cx, cy + r * 0.06, r, fill=BRASS_DARK, stroke=O, sw=sw))
    c.add(circle(cx, cy, r, fill=c.radial([(0, "#fde68a"), (0.7, "#f2c230"), (1, "#d9a21c")], 0.4, 0.35),
                 stroke=O, sw=sw))
    c.add(circle(cx, cy, r * 0.78, stroke=BRASS_DARK, sw=sw * 0.6, fill="none"))
    c.add(polygon(star_points(cx, cy + 2, r * 0.48, r * 0.2), fill="#fff3c0", stroke=BRASS_DARK, sw=sw * 0.6))


def item_coin(c, sw):
    coin(c, sw)


def item_jouro(c, sw):
    g = [path("M 130 150 L 182 62 L 194 70 L 146 162 Z", fill=darker(GREEN, 0.1), stroke=O, sw=sw),
         ellipse(188, 64, 9, 16, fill=lighter(GREEN, 0.3), stroke=O, sw=sw * 0.8, transform="rotate(40 188 62)"),
         path("M 60 74 C 60 36 128 36 128 74", stroke=O, sw=sw * 3.2),
         path("M 60 74 C 60 36 128 36 128 74", stroke=darker(GREEN, 0.15), sw=sw * 1.6),
         rrect(40, 72, 110, 96, 22, fill=c.grad(lighter(GREEN, 0.2), darker(GREEN, 0.15)), stroke=O, sw=sw),
         ellipse(95, 74, 55, 10, fill=lighter(GREEN, 0.35), stroke=O, sw=sw),
         line(56, 92, 56, 150, stroke=WHITE, sw=sw * 1.2, opacity=0.45)]
    c.add(group("".join(g), transform="translate(-6 4)"))


def flower_head(c, cx, cy, r, color, sw, petals=6):
    g = ""
    for i in range(petals):
        a = 360 / petals * i
        g += ellipse(cx, cy - r * 0.62, r * 0.42, r * 0.6, fill=color, stroke=O, sw=sw,
                     transform=f"rotate({a:.1f} {cx} {cy})")
    g += circle(cx, cy, r * 0.36, fill=YELLOW if color != YELLOW else "#e08a1e", stroke=O, sw=sw)
    return g


def item_flower(c, sw):
    c.add(path("M 100 186 C 96 150 104 120 100 84", stroke=O, sw=sw * 2.6))
    c.add(path("M 100 186 C 96 150 104 120 100 84", stroke=GREEN, sw=sw * 1.2))
    c.add(path("M 100 150 C 120 126 150 130 156 136 C 140 156 116 158 100 150 Z", fill=LEAF, stroke=O, sw=sw))
    c.add(flower_head(c, 100, 66, 50, PINK, sw))


def brush(c, sw, tip):
    g = [rrect(20, 90, 110, 20, 10, fill=c.grad("#d99a5e", WOOD_DARK), stroke=O, sw=sw),
         circle(34, 100, 4, fill=O),
         rect(126, 88, 30, 24, fill=c.grad("#f1f4f7", SILVER_DARK), stroke=O, sw=sw),
         path("M 156 88 C 176 88 188 96 194 100 C 188 104 176 112 156 112 Z", fill=tip, stroke=O, sw=sw),
         line(132, 92, 132, 108, stroke=SILVER_DARK, sw=sw * 0.6)]
    c.add(group("".join(g), transform="rotate(-40 100 100)"))


def item_brush(c, sw):
    brush(c, sw, "#efd9a8")


def item_paintbrush(c, sw):
    brush(c, sw, BLUE)
    c.add(circle(152, 44, 6, fill=BLUE, stroke=O, sw=sw * 0.6))


def item_paint(c, sw):
    g = [path("M 40 78 L 140 84 L 140 116 L 40 122 Z", fill=c.grad("#fafafa", "#cfd6dc"), stroke=O, sw=sw),
         rect(28, 74, 16, 52, rx=3, fill=SILVER, stroke=O, sw=sw),
         line(33, 80, 33, 120, stroke=SILVER_DARK, sw=sw * 0.5), line(39, 80, 39, 120, stroke=SILVER_DARK, sw=sw * 0.5),
         path("M 70 84 L 126 87 L 126 113 L 70 116 Z", fill=BLUE, stroke=O, sw=sw * 0.7),
         polygon([(140, 88), (154, 92), (154, 108), (140, 112)], fill=SILVER, stroke=O, sw=sw),
         rrect(154, 86, 26, 28, 6, fill=c.grad(lighter(BLUE, 0.2), darker(BLUE, 0.2)), stroke=O, sw=sw),
         line(50, 88, 130, 90, stroke=WHITE, sw=sw * 0.8, opacity=0.7)]
    c.add(group("".join(g), transform="rotate(-20 100 100)"))


ITEM_DRAW = {
    "Cutter": item_cutter, "Battery": item_battery, "Fish": item_fish, "Bone": item_bone,
    "KeyTop": item_keytop, "KeyEnd": item_keyend, "SmallKey": item_smallkey, "Coin": item_coin,
    "Jouro": item_jouro, "Flower": item_flower, "Brush": item_brush, "Paint": item_paint,
    "PaintBrush": item_paintbrush,
}


def item_into(c, fn, size, fill_part, outline_px, dy=0):
    """Draws item fn scaled so its 200-frame takes fill_part of size, centred."""
    k = size * fill_part / 200
    sub = Canvas(200, 200)
    sub._n = c._n + 100          # keep gradient ids apart
    fn(sub, outline_px / k)
    c.defs.extend(sub.defs)
    c._n = sub._n
    off = (size - 200 * k) / 2
    c.add(group("".join(sub.parts), transform=f"translate({svg.num(off)} {svg.num(off + dy)}) scale({k:.4f})"))


def icon(c, it):
    item_into(c, ITEM_DRAW[it], c.w, 0.92, 6)


def pick(c, it):
    c.shadow(c.w / 2, c.h * 0.8, c.w * 0.36, c.h * 0.07, 0.2)
    item_into(c, ITEM_DRAW[it], c.w, 0.9, 4.5, dy=-4)


for _it in ITEM_DRAW:
    DRAW[_it] = (lambda it: lambda c: icon(c, it))(_it)
    DRAW["Pick_" + _it] = (lambda it: lambda c: pick(c, it))(_it)


# --- UI pieces: warm cream plates with wood-brown rims, golden accents -----------------

UI_FACE = ("#fffaf0", "#f1e2c6")
UI_RIM = WOOD_DARK
UI_GOLD = ("#fbd46a", "#e59a2f")


def ui_round(c, face=UI_FACE, rim=UI_RIM, inset=None):
    """A round button plate: soft shadow, coloured rim, domed face."""
    w = c.w
    inset = inset if inset is not None else w * 0.06
    r = w / 2 - inset
    c.add(circle(w / 2, w / 2 + w * 0.035, r, fill="#000000", opacity=0.2, filter=c.blur(w * 0.02)))
    c.add(circle(w / 2, w / 2, r, fill=rim, stroke=O, sw=SW))
    c.add(circle(w / 2, w / 2 - w * 0.015, r * 0.82, fill=c.grad(*face)))
    c.add(path(f"M {w / 2 - r * 0.55} {w / 2 - r * 0.35} A {r * 0.65} {r * 0.65} 0 0 1 {w / 2 + r * 0.3} {w / 2 - r * 0.62}",
               stroke=WHITE, sw=w * 0.03, opacity=0.7, stroke_linecap="round"))


def ui_plate(c, face=UI_GOLD, rim=None):
    """A wide rounded button plate with a darker lip below."""
    w, h = c.w, c.h
    r = (h - 20) / 2
    lip = rim or darker(face[1], 0.25)
    c.add(rrect(8, 14, w - 16, h - 20, r, fill="#000000", opacity=0.2, filter=c.blur(4)))
    c.add(rrect(6, 10, w - 12, h - 18, r, fill=lip, stroke=O, sw=SW))
    c.add(rrect(6, 4, w - 12, h - 22, r, fill=c.grad(*face), stroke=O, sw=SW))
    c.add(rrect(6 + r * 0.6, 12, w - 12 - r * 1.2, (h - 22) * 0.22, (h - 22) * 0.11, fill=WHITE, opacity=0.45))


def arrow_shape(cx, cy, s, angle):
    """A chunky arrow pointing right, turned by angle degrees (clockwise)."""
    pts = [(-0.5, -0.18), (0.05, -0.18), (0.05, -0.45), (0.55, 0), (0.05, 0.45), (0.05, 0.18), (-0.5, 0.18)]
    return polygon([(cx + x * s, cy + y * s) for x, y in pts], fill=ORANGE, stroke=O, sw=SW,
                   transform=f"rotate({angle} {cx} {cy})")


def ui_arrow(angle):
    def f(c):
        ui_round(c)
        c.add(arrow_shape(c.w / 2, c.w / 2 - 2, c.w * 0.5, angle))
    return f


DRAW["UI_ArrowL"] = ui_arrow(180)
DRAW["UI_ArrowR"] = ui_arrow(0)
DRAW["UI_ArrowBack"] = ui_arrow(90)


@art("UI_Slot")
def ui_slot(c):
    w = c.w
    c.add(rrect(6, 8, w - 12, w - 12, 24, fill="#000000", opacity=0.18, filter=c.blur(3)))
    c.add(rrect(6, 6, w - 12, w - 12, 24, fill=c.grad("#c99466", WOOD_DARK), stroke=O, sw=SW))
    c.add(rrect(18, 18, w - 36, w - 36, 16, fill=c.grad("#efe2c8", "#fbf4e4"), stroke=darker(WOOD_DARK, 0.2), sw=3))


@art("UI_SlotSelect")
def ui_slot_select(c):
    w = c.w
    ring = c.grad("#ffe58a", "#e3a41f")
    c.add(rrect(6, 6, w - 12, w - 12, 28, fill="none", stroke=O, sw=18))
    c.add(rrect(6, 6, w - 12, w - 12, 28, fill="none", stroke=ring, sw=10))
    for x, y in ((14, 14), (w - 14, 14), (14, w - 14), (w - 14, w - 14)):
        c.add(polygon(star_points(x, y, 12, 5), fill="#fff6c8", stroke=O, sw=2.5))


@art("UI_Button", "UI_ButtonSmall")
def ui_button(c):
    ui_plate(c)


@art("UI_HintButton")
def ui_hint_button(c):
    ui_plate(c, face=UI_FACE, rim=lighter(WOOD, 0.1))
    h = c.h
    c.add(circle(h * 0.55, (h - 18) / 2 + 2, h * 0.24, fill=c.grad("#fde68a", YELLOW), stroke=O, sw=4))
    c.add(bold_text(h * 0.55, (h - 18) / 2 + 2 + h * 0.12, "?", h * 0.34, sw=1.5))


@art("UI_Gear")
def ui_gear(c):
    ui_round(c)
    cx = cy = c.w / 2
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5 + 11.25)
        r = c.w * (0.29 if i % 2 == 0 else 0.21)
        for da in (-7, 7):
            b = a + math.radians(da)
            pts.append((cx + r * math.cos(b), cy - 1 + r * math.sin(b)))
    c.add(polygon(pts, fill="#8e98a3", stroke=O, sw=4))
    c.add(circle(cx, cy - 1, c.w * 0.09, fill=UI_FACE[0], stroke=O, sw=4))


@art("UI_Hint")
def ui_hint(c):
    ui_round(c)
    cx, cy, s = c.w / 2, c.w / 2 - 4, c.w / 120
    c.add(circle(cx, cy - 6 * s, 24 * s, fill=c.radial([(0, "#fff7c4"), (1, YELLOW)], 0.4, 0.35), stroke=O, sw=4))
    c.add(rrect(cx - 12 * s, cy + 14 * s, 24 * s, 16 * s, 4 * s, fill=SILVER, stroke=O, sw=4))
    c.add(line(cx - 8 * s, cy + 22 * s, cx + 8 * s, cy + 22 * s, stroke=O, sw=2.5))
    c.add(path(f"M {cx - 10 * s} {cy - 10 * s} A {12 * s} {12 * s} 0 0 1 {cx} {cy - 20 * s}", stroke=WHITE, sw=4))


def speaker(c):
    cx, cy, s = c.w / 2, c.w / 2 - 2, c.w / 110
    c.add(polygon([(cx - 28 * s, cy - 10 * s), (cx - 16 * s, cy - 10 * s), (cx - 2 * s, cy - 24 * s),
                   (cx - 2 * s, cy + 24 * s), (cx - 16 * s, cy + 10 * s), (cx - 28 * s, cy + 10 * s)],
                  fill="#6b5a52", stroke=O, sw=4))
    for r in (12, 22):
        c.add(path(f"M {cx + 6 * s} {cy - r * s} A {r * s} {r * s} 0 0 1 {cx + 6 * s} {cy + r * s}",
                   stroke=O, sw=4.5, stroke_linecap="round"))


@art("UI_Sound")
def ui_sound(c):
    ui_round(c)
    speaker(c)


@art("UI_MuteMark")
def ui_mute(c):
    ui_round(c)
    speaker(c)
    a, b = c.w * 0.24, c.w * 0.76
    c.add(line(a, a, b, b, stroke=O, sw=16))
    c.add(line(a, a, b, b, stroke=RED, sw=9))


@art("UI_Close")
def ui_close(c):
    ui_round(c, face=("#f08a7e", RED), rim=darker(RED, 0.3))
    a, b = c.w * 0.34, c.w * 0.66
    for x1, x2 in ((a, b), (b, a)):
        c.add(line(x1, a - 2, x2, b - 2, stroke=WHITE, sw=c.w * 0.09))


def panel(c, border):
    w, h = c.w, c.h
    c.add(rrect(10, 18, w - 20, h - 24, 48, fill="#000000", opacity=0.22, filter=c.blur(8)))
    c.add(rrect(8, 8, w - 16, h - 20, 48, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW + 1))
    c.add(rrect(8 + border, 8 + border, w - 16 - 2 * border, h - 20 - 2 * border, 48 - border * 0.6,
                fill=c.grad("#fffaf0", "#f6ead2"), stroke=darker(WOOD_DARK, 0.2), sw=4))


@art("UI_Panel")
def ui_panel(c):
    panel(c, 30)
    for x in (40, c.w - 40):
        for y in (40, c.h - 52):
            c.add(circle(x, y, 7, fill=BRASS, stroke=O, sw=3))


@art("UI_Dialog")
def ui_dialog(c):
    panel(c, 22)


@art("UI_Hand")
def ui_hand(c):
    s = c.w / 160
    d = ("M 62 150 C 44 130 34 110 36 96 C 38 88 48 86 56 94 L 64 104 L 64 30 C 64 18 82 18 82 30 "
         "L 82 78 C 84 70 100 70 100 80 L 100 84 C 102 76 118 76 118 86 L 118 90 C 120 82 136 84 136 94 "
         "L 136 118 C 136 136 128 146 122 150 Z")
    c.add(group(path(d, fill="#000000", opacity=0.18, filter=c.blur(3)), transform=f"translate(4 6) scale({s})"))
    c.add(group(path(d, fill=c.grad("#fff3e6", "#f6d2b6"), stroke=O, sw=SW)
                + line(100, 84, 100, 100, stroke=O, sw=3) + line(118, 90, 118, 104, stroke=O, sw=3)
                + rect(60, 146, 66, 12, rx=4, fill=BLUE, stroke=O, sw=4),
                transform=f"scale({s})"))


@art("UI_Bar")
def ui_bar(c):
    w, h = c.w, c.h
    c.add(rrect(3, 4, w - 6, h - 8, (h - 8) / 2, fill=c.grad("#a88468", "#d8c0a4"), stroke=O, sw=4))


@art("UI_BarFill")
def ui_bar_fill(c):
    w, h = c.w, c.h
    c.add(rrect(3, 4, w - 6, h - 8, (h - 8) / 2, fill=c.grad("#f8c060", ORANGE), stroke=O, sw=4))
    c.add(rrect(h / 2, 9, w - h, 6, 3, fill=WHITE, opacity=0.5))


@art("UI_Handle")
def ui_handle(c):
    w = c.w
    c.add(circle(w / 2, w / 2 + 2, w / 2 - 5, fill="#000000", opacity=0.2, filter=c.blur(2)))
    c.add(circle(w / 2, w / 2, w / 2 - 6, fill=c.radial([(0, "#ffffff"), (1, "#efdcc0")], 0.4, 0.35), stroke=O, sw=4))
    c.add(circle(w / 2, w / 2, w * 0.14, fill=ORANGE, stroke=O, sw=2.5))


@art("UI_Transparent")
def ui_transparent(c):
    pass
