"""Drawings of the demo game's objects: room objects and their open states, view
elements, item icons and pick-ups, the dial tiles and the UI pieces (layout.py kinds
"atlas", "share" and "icon"). draw(name, entry) returns an SVG document at exactly
entry's pixel size, or None for a name this module does not draw.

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


def draw(name, entry):
    fn = DRAW.get(name)
    if fn is None:
        return None
    c = Canvas(entry["w"], entry["h"])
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


@art("UI_Bar", "UI_SliderTrack")
def ui_bar(c):
    w, h = c.w, c.h
    c.add(rrect(3, 4, w - 6, h - 8, (h - 8) / 2, fill=c.grad("#a88468", "#d8c0a4"), stroke=O, sw=4))


@art("UI_BarFill", "UI_SliderFill")
def ui_bar_fill(c):
    w, h = c.w, c.h
    c.add(rrect(3, 4, w - 6, h - 8, (h - 8) / 2, fill=c.grad("#f8c060", ORANGE), stroke=O, sw=4))
    # The shine grows with the bar's height (9 and 6 at the loading bar's 40).
    c.add(rrect(h / 2, 9 * h / 40, w - h, 6 * h / 40, 3 * h / 40, fill=WHITE, opacity=0.5))


@art("UI_Handle")
def ui_handle(c):
    w = c.w
    c.add(circle(w / 2, w / 2 + 2, w / 2 - 5, fill="#000000", opacity=0.2, filter=c.blur(2)))
    c.add(circle(w / 2, w / 2, w / 2 - 6, fill=c.radial([(0, "#ffffff"), (1, "#efdcc0")], 0.4, 0.35), stroke=O, sw=4))
    c.add(circle(w / 2, w / 2, w * 0.14, fill=ORANGE, stroke=O, sw=2.5))


@art("UI_Transparent")
def ui_transparent(c):
    pass


# --- Room 0 ----------------------------------------------------------------------------

def door_frame(c):
    w, h = c.w, c.h
    c.add(rect(4, 4, w - 8, h - 4, rx=10, fill=c.grad("#9a6843", "#7a4e32"), stroke=O, sw=SW))


@art("Door")
def door(c):
    w, h = c.w, c.h
    door_frame(c)
    c.add(rect(28, 28, w - 56, h - 28, rx=4, fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))
    for y0, y1 in ((64, 310), (440, 684)):
        c.add(rrect(62, y0, w - 124, y1 - y0, 10, fill=darker(WOOD, 0.08), stroke=darker(WOOD_DARK, 0.2), sw=4))
        c.add(rrect(76, y0 + 14, w - 152, y1 - y0 - 28, 6, fill=c.grad(lighter(WOOD, 0.1), WOOD),
                    stroke=WOOD_DARK, sw=2.5))
    # brass letter plate beside the handle: four little letter windows
    c.add(rrect(76, 338, 196, 66, 12, fill=c.grad("#ecc65a", BRASS_DARK), stroke=O, sw=4))
    for i in range(4):
        c.add(rrect(90 + i * 44, 350, 36, 42, 5, fill="#4a3a2e", stroke=O, sw=2.5))
        c.add(rect(93 + i * 44, 353, 30, 8, rx=3, fill=WHITE, opacity=0.15))
    knob(c, 316, 372, 20)
    c.add(circle(316, 372, 7, fill=BRASS_DARK))


@art("Door_Open")
def door_open(c):
    w, h = c.w, c.h
    door_frame(c)
    c.add(rect(28, 28, w - 56, h - 28, fill=c.grad("#fffbea", "#bfe3f5")))
    c.add(circle(220, 190, 150, fill=c.radial([(0, "#ffffff"), (0.5, "#fff6d0", 0.8), (1, "#fff6d0", 0)])))
    c.add(path(f"M 28 560 C 120 520 240 540 {w - 28} 500 L {w - 28} {h} L 28 {h} Z", fill=c.grad("#a8d88a", GREEN)))
    c.add(path(f"M 150 {h} C 170 640 190 580 210 548 L 236 548 C 246 600 270 660 300 {h} Z", fill="#e8d9b0", opacity=0.9))
    c.add(rect(28, 28, w - 56, h - 28, fill="none", stroke=O, sw=SW))
    # the leaf swung out on its hinges, its inner face seen at a slant: the letter
    # plate beside the handle shows the word that opened it
    lx = 210
    c.add(polygon([(28, 28), (lx, 76), (lx, h - 56), (28, h)], fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))
    for y0, y1, d0, d1 in ((70, 300, 24, 8), (440, 660, -6, -30)):
        c.add(polygon([(50, y0 + d0), (lx - 20, y0 + d0 + 30), (lx - 20, y1 + d1), (50, y1 + d1 + 4)], fill="none",
                      stroke=darker(WOOD_DARK, 0.2), sw=3.5))
    c.add(polygon([(56, 338), (lx - 24, 346), (lx - 24, 406), (56, 410)], fill=c.grad("#ecc65a", BRASS_DARK),
                  stroke=O, sw=4))
    for i, ch in enumerate("SORA"):
        x = 64 + i * 31
        c.add(rrect(x, 346, 27, 56, 4, fill=PAPER, stroke=O, sw=2.5))
        c.add(group(bold_text(0, 0, ch, 34, sw=1.5), transform=f"translate({x + 13.5} {386}) scale(0.8 1)"))
    knob(c, lx - 14, 440, 10)


@art("FloorLamp")
def floor_lamp(c):
    w, h = c.w, c.h
    c.shadow(100, h - 16, 80, 12, 0.2)
    c.add(rect(94, 100, 12, h - 130, fill=c.grad("#7a6a5e", "#4e423a", horizontal=True), stroke=O, sw=3))
    c.add(ellipse(100, h - 28, 70, 18, fill=c.grad("#7a6a5e", "#4e423a"), stroke=O, sw=SW))
    c.add(rect(30, h - 40, 140, 12, fill="#5e5048"))
    c.add(ellipse(100, h - 40, 70, 16, fill="#8a7a6e", stroke=O, sw=SW))
    c.add(ellipse(100, 112, 34, 10, fill="#fff0c0", stroke=O, sw=3))
    shade = polygon([(48, 6), (152, 6), (190, 110), (10, 110)], fill=c.grad("#fbeed2", "#e9cfa0"), stroke=O, sw=SW)
    c.add(shade)
    for x0, x1 in ((74, 60), (100, 100), (126, 140)):
        c.add(line(x0, 14, x1, 102, stroke="#d8b97f", sw=3))
    c.add(line(12, 104, 188, 104, stroke=RED, sw=6, cap="butt", opacity=0.7))


def chain(c, bottom):
    cx = c.w / 2
    y = 82
    while y < bottom - 22:
        c.add(circle(cx, y, 3.4, fill=SILVER, stroke=O, sw=1.6))
        y += 9
    c.add(line(cx, bottom - 24, cx, bottom - 18, stroke=O, sw=2))
    c.add(path(f"M {cx - 7} {bottom - 18} L {cx + 7} {bottom - 18} L {cx + 9} {bottom - 2} L {cx - 9} {bottom - 2} Z",
               fill=BRASS, stroke=O, sw=3))


@art("Chain_0")
def chain_0(c):
    chain(c, c.h - 2)


@art("Chain_1")
def chain_1(c):
    chain(c, c.h - 2)


@art("Desk")
def desk(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.46, 10)
    for x in (34, w - 62):
        c.add(rect(x, 230, 28, h - 240, rx=5, fill=c.grad(WOOD, WOOD_DARK), stroke=O, sw=SW))
    c.add(rect(60, 300, w - 120, 14, fill=WOOD_DARK, stroke=O, sw=4))
    c.add(rrect(20, 64, w - 40, 180, 8, fill=c.grad(WOOD, darker(WOOD, 0.1)), stroke=O, sw=SW))
    c.add(rrect(4, 40, w - 8, 30, 8, fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))
    # drawer with its little three-digit lock
    c.add(rrect(64, 92, w - 128, 126, 10, fill=c.grad(lighter(WOOD, 0.12), WOOD), stroke=O, sw=4))
    c.add(rrect(w / 2 - 50, 118, 100, 40, 8, fill=c.grad("#ecc65a", BRASS_DARK), stroke=O, sw=3.5))
    for i in range(3):
        c.add(rrect(w / 2 - 40 + i * 28, 124, 24, 28, 4, fill=PAPER, stroke=O, sw=2))
    c.add(rrect(w / 2 - 40, 176, 80, 16, 8, fill=WOOD_DARK, stroke=O, sw=3))
    # the notebook lying on top
    c.add(polygon([(70, 40), (90, 14), (200, 14), (188, 40)], fill=c.grad("#6f9bd6", BLUE), stroke=O, sw=4))
    c.add(line(86, 36, 184, 36, stroke=PAPER, sw=4, cap="butt"))


@art("Desk_DrawerOpen")
def desk_drawer_open_room(c):
    # Over the desk's drawer (its slot at (19, 12), 292 x 126 here): the slot dark, the
    # drawer pulled out in front of it, its lock showing the code it was opened with.
    w, h = c.w, c.h
    c.add(rrect(19, 12, w - 38, 126, 10, fill="#2a1e17", stroke=O, sw=4))
    c.add(polygon([(26, 30), (w - 26, 30), (w - 8, 86), (8, 86)], fill=c.grad("#5a3b26", "#7a5236"), stroke=O, sw=4))
    c.add(polygon([(26, 30), (w - 26, 30), (w - 22, 44), (22, 44)], fill="#000000", opacity=0.3))
    c.add(rrect(12, h - 12, w - 24, 10, 5, fill="#000000", opacity=0.2, filter=c.blur(3)))
    c.add(rrect(6, 80, w - 12, h - 90, 10, fill=c.grad(lighter(WOOD, 0.16), WOOD), stroke=O, sw=4))
    c.add(rrect(w / 2 - 56, 94, 112, 44, 8, fill=c.grad("#ecc65a", BRASS_DARK), stroke=O, sw=3.5))
    for i, d in enumerate("735"):
        c.add(rrect(w / 2 - 46 + i * 32, 100, 28, 32, 4, fill=PAPER, stroke=O, sw=2))
        c.add(bold_text(w / 2 - 32 + i * 32, 126, d, 26, sw=1))
    c.add(rrect(w / 2 - 44, 146, 88, 16, 8, fill=WOOD_DARK, stroke=O, sw=3))


def eq_body(c):
    """A small wooden wall cabinet: its carcass with a shadow on the wall."""
    w, h = c.w, c.h
    c.add(rrect(10, 14, w - 16, h - 16, 14, fill="#000000", opacity=0.18, filter=c.blur(4)))
    c.add(rrect(6, 6, w - 12, h - 12, 14, fill=c.grad(WOOD, WOOD_DARK), stroke=O, sw=SW))


@art("EqPanel")
def eq_panel(c):
    # A door with a raised panel, a music note on it (the sliders inside set a tune's
    # bars) and a brass knob: a thing to open, not a heater.
    w, h = c.w, c.h
    eq_body(c)
    c.add(rrect(20, 20, w - 40, h - 40, 10, fill=c.grad(lighter(WOOD, 0.18), WOOD), stroke=O, sw=4))
    c.add(rrect(36, 36, w - 72, h - 72, 8, fill="none", stroke=darker(WOOD, 0.25), sw=3))
    nx, ny = w / 2 - 6, h / 2 + 14
    c.add(ellipse(nx - 16, ny + 30, 20, 15, fill=BRASS, stroke=O, sw=3.5, transform=f"rotate(-20 {nx - 16} {ny + 30})"))
    c.add(ellipse(nx + 30, ny + 22, 20, 15, fill=BRASS, stroke=O, sw=3.5, transform=f"rotate(-20 {nx + 30} {ny + 22})"))
    c.add(path(f"M {nx + 2} {ny + 28} V {ny - 44} L {nx + 48} {ny - 54} V {ny + 20}", stroke=O, sw=6))
    c.add(path(f"M {nx + 2} {ny - 30} L {nx + 48} {ny - 40}", stroke=O, sw=9))
    knob(c, w - 34, h / 2, 11)
    hinge(c, 14, 52)
    hinge(c, 14, h - 52)


@art("EqPanel_Open")
def eq_panel_open(c):
    w, h = c.w, c.h
    eq_body(c)
    c.add(rrect(20, 20, w - 40, h - 40, 8, fill=c.grad("#4a3a2e", "#6b5444"), stroke=O, sw=4))
    c.add(rect(24, 24, w - 48, 20, fill="#000000", opacity=0.25))
    # the door swung open to the left, seen edge-on
    c.add(polygon([(4, 16), (26, 34), (26, h - 34), (4, h - 16)], fill=c.grad(lighter(WOOD, 0.18), WOOD), stroke=O, sw=4))


def moon_body(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 10, w * 0.46, 10)
    c.add(rrect(20, 140, w - 40, h - 150, 12, fill=c.grad("#3d5283", NAVY), stroke=O, sw=SW))
    c.add(line(36, 228, w - 36, 228, stroke=BRASS, sw=4, opacity=0.8))


def moon_clasp(c):
    c.add(rrect(c.w / 2 - 16, 128, 32, 34, 6, fill=c.grad("#ecc65a", BRASS_DARK), stroke=O, sw=3.5))


@art("MoonBox")
def moon_box(c):
    w = c.w
    moon_body(c)
    c.add(rrect(10, 40, w - 20, 100, 16, fill=c.grad("#4e66a0", "#34467a"), stroke=O, sw=SW))
    c.add(path("M 170 58 A 36 36 0 1 0 206 118 A 28 28 0 1 1 170 58 Z", fill="#f7dc7a", stroke=O, sw=3.5,
               transform="translate(-8 -2)"))
    for x, y, r in ((110, 70, 7), (244, 86, 6), (90, 112, 5), (264, 58, 4)):
        c.add(polygon(star_points(x, y, r, r * 0.45), fill="#f7dc7a"))
    moon_clasp(c)


@art("MoonBox_Open")
def moon_box_open(c):
    w = c.w
    c.add(rrect(10, 4, w - 20, 126, 16, fill=c.grad("#34467a", "#4e66a0"), stroke=O, sw=SW))
    c.add(rrect(26, 16, w - 52, 100, 10, fill="#6076ad"))
    c.add(rrect(8, 108, w - 16, 44, 10, fill="#1c2640", stroke=O, sw=SW))
    # the clue card standing in the box
    c.add(rect(44, 26, w - 88, 124, rx=8, fill=c.grad("#ffffff", "#f3ead8"), stroke=O, sw=4))
    c.add(bold_text(w / 2, 118, "S O R A", 66, sw=3))
    moon_body(c)
    moon_clasp(c)


# --- Room 1 ----------------------------------------------------------------------------

def box_front(c, top, color=WOOD, r=12):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.46, 8)
    c.add(rrect(14, top, w - 28, h - top - 12, r, fill=c.grad(lighter(color, 0.08), darker(color, 0.1)),
                stroke=O, sw=SW))


def box_lid(c, top, bottom, color=WOOD):
    c.add(rrect(6, top, c.w - 12, bottom - top, 12, fill=c.grad(lighter(color, 0.2), color), stroke=O, sw=SW))
    c.add(line(22, top + 9, c.w - 22, top + 9, stroke=lighter(color, 0.4), sw=3, opacity=0.8))


def box_open_lid(c, bottom, color=WOOD):
    """The raised lid behind an open box and the dark opening in front of it."""
    c.add(rrect(6, 2, c.w - 12, bottom - 2, 12, fill=c.grad(darker(color, 0.12), color), stroke=O, sw=SW))
    c.add(rrect(20, 12, c.w - 40, bottom - 30, 8, fill=darker(color, 0.22)))
    c.add(rrect(10, bottom - 18, c.w - 20, 34, 8, fill=darker(color, 0.55), stroke=O, sw=SW))


def shape_windows(c):
    for i in range(3):
        x = 44 + i * 70
        c.add(rrect(x, 84, 52, 52, 8, fill="#4a3a2e", stroke=O, sw=3.5))
        c.add(rect(x + 4, 88, 44, 10, rx=4, fill=WHITE, opacity=0.12))


@art("ShapeBox")
def shape_box(c):
    box_front(c, 56)
    shape_windows(c)
    box_lid(c, 18, 62)


@art("ShapeBox_Open")
def shape_box_open(c):
    # Taller than the closed box: the lid stands up behind it, leaning back, and the
    # dark inside shows between them; the windows show the shapes it was opened with.
    w, h = c.w, c.h
    top = h - 124                          # the front's top edge, where the closed box has it
    c.add(polygon([(30, 8), (w - 30, 8), (w - 8, top - 26), (8, top - 26)],
                  fill=c.grad(darker(WOOD, 0.08), lighter(WOOD, 0.12)), stroke=O, sw=SW))
    c.add(polygon([(46, 20), (w - 46, 20), (w - 28, top - 38), (28, top - 38)], fill="none",
                  stroke=lighter(WOOD, 0.3), sw=3, opacity=0.8))
    c.add(rrect(10, top - 30, w - 20, 44, 10, fill="#2a1e17", stroke=O, sw=SW))
    c.add(rect(18, top - 24, w - 36, 12, rx=5, fill="#000000", opacity=0.35))
    c.shadow(w / 2, h - 8, w * 0.46, 8)
    c.add(rrect(14, top, w - 28, h - top - 12, 12, fill=c.grad(lighter(WOOD, 0.08), darker(WOOD, 0.1)),
                stroke=O, sw=SW))
    for i, k in enumerate((1, 0, 3)):          # the lock's answer: triangle, circle, star
        x, y = 44 + i * 70, top + 28
        c.add(rrect(x, y, 52, 52, 8, fill=c.grad("#fffdf8", "#eadfca"), stroke=O, sw=3.5))
        shape_mark(c, k, x + 26, y + 26, 0.36, 5)


def shape_mark(c, k, cx, cy, s, sw):
    """Shape k of the shape lock (circle, triangle, square, star) at scale s of its tile."""
    ink = {"fill": "none", "stroke": O, "sw": sw}
    if k == 0:
        c.add(circle(cx, cy, 50 * s, **ink))
    elif k == 1:
        c.add(polygon([(cx, cy - 54 * s), (cx + 58 * s, cy + 44 * s), (cx - 58 * s, cy + 44 * s)], **ink))
    elif k == 2:
        c.add(rect(cx - 46 * s, cy - 46 * s, 92 * s, 92 * s, **ink))
    else:
        c.add(polygon(star_points(cx, cy + 4 * s, 62 * s, 26 * s), **ink))


@art("Clock")
def clock(c):
    w = c.w
    cx = cy = w / 2
    c.add(circle(cx + 3, cy + 6, 140, fill="#000000", opacity=0.2, filter=c.blur(5)))
    c.add(circle(cx, cy, 142, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW))
    c.add(circle(cx, cy, 118, fill=c.radial([(0, "#fffdf6"), (1, "#f2e6cc")]), stroke=O, sw=4))
    for i in range(60):
        a = math.radians(i * 6)
        r0 = 100 if i % 5 == 0 else 108
        c.add(line(cx + r0 * math.sin(a), cy - r0 * math.cos(a), cx + 112 * math.sin(a), cy - 112 * math.cos(a),
                   stroke=O, sw=4 if i % 5 == 0 else 1.6))
    for n, a in ((12, 0), (3, 90), (6, 180), (9, 270)):
        r = 80
        x, y = cx + r * math.sin(math.radians(a)), cy - r * math.cos(math.radians(a))
        c.add(bold_text(x, y + 11, str(n), 32, sw=1))


def clock_hand(c, length, base_w):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    tip = cy - length
    c.add(path(f"M {cx - base_w / 2} {cy} L {cx - base_w * 0.3} {tip + 16} L {cx} {tip} "
               f"L {cx + base_w * 0.3} {tip + 16} L {cx + base_w / 2} {cy} Z", fill=O, stroke=O, sw=2))
    c.add(line(cx, cy - 10, cx, tip + 18, stroke="#7a645a", sw=2))
    c.add(circle(cx, cy, min(w / 2 - 3, 15), fill=O))
    c.add(circle(cx, cy, 5, fill=BRASS))


@art("Clock_Hour")
def clock_hour(c):
    clock_hand(c, 62, 20)


@art("Clock_Minute")
def clock_minute(c):
    clock_hand(c, 96, 13)


def danboru_front(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.47, 9)
    c.add(rect(20, 100, w - 40, h - 112, rx=6, fill=c.grad(CARDBOARD, CARDBOARD_DARK), stroke=O, sw=SW))
    c.add(rrect(w / 2 - 40, 140, 80, 22, 11, fill="#8a6238", stroke=O, sw=3))
    c.add(rrect(44, 210, 70, 44, 4, fill="none", stroke=darker(CARDBOARD_DARK, 0.2), sw=2.5))
    c.add(line(54, 224, 104, 224, stroke=darker(CARDBOARD_DARK, 0.2), sw=2.5))
    c.add(line(54, 238, 90, 238, stroke=darker(CARDBOARD_DARK, 0.2), sw=2.5))


TOP_FACE = [(20, 100), (66, 44), (334, 44), (380, 100)]


@art("Danboru")
def danboru(c):
    danboru_front(c)
    c.add(polygon(TOP_FACE, fill=c.grad("#e6bf88", CARDBOARD), stroke=O, sw=SW))
    c.add(line(43, 72, 357, 72, stroke=CARDBOARD_DARK, sw=3))
    c.add(polygon([(186, 44), (214, 44), (216, 100), (184, 100)], fill="#e9d6a8", opacity=0.9))
    c.add(polygon([(184, 100), (216, 100), (216, 132), (184, 132)], fill="#e9d6a8", opacity=0.9))
    c.add(polygon([(60, 60), (340, 60), (352, 84), (48, 84)], fill="#e9d6a8", opacity=0.85, stroke=darker(CARDBOARD, 0.1), sw=1.5))


@art("Danboru_Open")
def danboru_open(c):
    danboru_front(c)
    for pts in ([(66, 44), (334, 44), (318, 4), (82, 4)],
                [(20, 100), (66, 44), (40, 10), (2, 52)],
                [(380, 100), (334, 44), (360, 10), (398, 52)]):
        c.add(polygon(pts, fill=c.grad(CARDBOARD, "#e6bf88"), stroke=O, sw=SW))
    c.add(polygon(TOP_FACE, fill="#5b4128", stroke=O, sw=SW))
    c.add(polygon([(40, 96), (70, 56), (330, 56), (360, 96)], fill="#e8cf8a", opacity=0.55))
    c.add(polygon([(20, 100), (380, 100), (372, 150), (28, 150)], fill=c.grad(CARDBOARD_DARK, CARDBOARD), stroke=O, sw=SW))
    c.add(polyline([(184, 100), (190, 112), (196, 104), (204, 114), (210, 104), (216, 112)], stroke="#e9d6a8", sw=4))


def chest_body(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.46, 8)
    c.add(rrect(20, 110, w - 40, h - 122, 12, fill=c.grad(PINK, "#d77f98"), stroke=O, sw=SW))
    for x in (40, w - 56):
        c.add(rect(x, 112, 16, h - 126, fill=BRASS, stroke=O, sw=3))


CHEST_LID = "M 20 112 L 20 72 Q 20 30 64 30 L 236 30 Q 280 30 280 72 L 280 112 Z"


@art("Chest")
def chest(c):
    w = c.w
    chest_body(c)
    c.add(path(CHEST_LID, fill=c.grad("#f7b9ca", PINK), stroke=O, sw=SW))
    for x in (40, w - 56):
        c.add(path(f"M {x} 112 L {x} 34 L {x + 16} 32 L {x + 16} 112 Z", fill=BRASS, stroke=O, sw=3))
    c.add(rrect(w / 2 - 22, 92, 44, 56, 8, fill=c.grad("#ecc65a", BRASS_DARK), stroke=O, sw=3.5))
    c.add(circle(w / 2, 112, 7, fill=O))
    c.add(polygon([(w / 2 - 4, 114), (w / 2 + 4, 114), (w / 2 + 6, 134), (w / 2 - 6, 134)], fill=O))


@art("Chest_Open")
def chest_open(c):
    w = c.w
    c.add(path("M 20 112 L 20 40 Q 20 4 64 4 L 236 4 Q 280 4 280 40 L 280 112 Z",
               fill=c.grad("#d77f98", PINK), stroke=O, sw=SW))
    c.add(path("M 36 106 L 36 46 Q 36 20 70 20 L 230 20 Q 264 20 264 46 L 264 106 Z", fill="#c06f86"))
    c.add(rrect(14, 92, w - 28, 36, 8, fill="#5a2e3b", stroke=O, sw=SW))
    chest_body(c)
    c.add(rrect(w / 2 - 16, 112, 32, 28, 6, fill=c.grad("#ecc65a", BRASS_DARK), stroke=O, sw=3))


# --- Room 2 ----------------------------------------------------------------------------

def flames(c, cx, base, s):
    outer = (f"M {cx - 60 * s} {base} C {cx - 70 * s} {base - 50 * s} {cx - 30 * s} {base - 60 * s} {cx - 20 * s} {base - 100 * s} "
             f"C {cx} {base - 70 * s} {cx + 10 * s} {base - 80 * s} {cx + 14 * s} {base - 120 * s} "
             f"C {cx + 40 * s} {base - 80 * s} {cx + 70 * s} {base - 60 * s} {cx + 60 * s} {base} Z")
    inner = (f"M {cx - 34 * s} {base} C {cx - 40 * s} {base - 30 * s} {cx - 10 * s} {base - 40 * s} {cx} {base - 70 * s} "
             f"C {cx + 16 * s} {base - 44 * s} {cx + 40 * s} {base - 30 * s} {cx + 34 * s} {base} Z")
    c.add(path(outer, fill="#f08a3c", stroke=O, sw=4))
    c.add(path(inner, fill="#fbd24e"))


@art("Fireplace")
def fireplace(c):
    w, h = c.w, c.h
    c.add(rect(34, 60, w - 68, h - 64, fill=c.grad("#c8694e", "#a9523c"), stroke=O, sw=SW))
    for i, y in enumerate(range(60, h - 4, 34)):
        c.add(line(36, y, w - 36, y, stroke="#e7b8a4", sw=3, opacity=0.8))
        off = 0 if i % 2 == 0 else 40
        for x in range(36 + off, w - 36, 80):
            c.add(line(x, y, x, min(y + 34, h - 4), stroke="#e7b8a4", sw=3, opacity=0.8))
    arch = f"M 150 {h - 4} L 150 270 Q 150 200 230 200 L 390 200 Q 470 200 470 270 L 470 {h - 4} Z"
    c.add(path(arch, fill=c.grad("#2a1d18", "#4a3026"), stroke=O, sw=SW))
    c.add(ellipse(w / 2, h - 40, 140, 40, fill=c.radial([(0, "#f5a04a", 0.6), (1, "#f5a04a", 0)])))
    c.add(rect(110, h - 26, w - 220, 22, rx=4, fill="#7b6a62", stroke=O, sw=4))
    for tr in ("rotate(-10 310 500)", "rotate(10 310 500)"):
        c.add(rrect(220, 494, 180, 30, 15, fill=c.grad("#9a6843", "#6d452c"), stroke=O, sw=4, transform=tr))
    flames(c, w / 2, 500, 0.9)
    c.add(rect(14, 18, w - 28, 46, rx=8, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW))
    c.add(rect(4, 6, w - 8, 22, rx=8, fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))


def canvas(c, x, y, w, h, paint):
    """A stretched canvas with a thin wooden frame; paint(x, y, w, h) fills its inside."""
    c.add(rect(x + 4, y + 8, w, h, rx=4, fill="#000000", opacity=0.18, filter=c.blur(4)))
    c.add(rect(x, y, w, h, rx=4, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW))
    b = max(10, w * 0.05)
    ix, iy, iw, ih = x + b, y + b, w - 2 * b, h - 2 * b
    paint(ix, iy, iw, ih)
    c.add(rect(ix, iy, iw, ih, fill="none", stroke=O, sw=3))


def paint_hill(c):
    def p(x, y, w, h):
        c.add(rect(x, y, w, h, fill=c.grad("#a6dcf5", "#e4f4fb")))
        c.add(circle(x + w * 0.72, y + h * 0.28, w * 0.13, fill=YELLOW, stroke=O, sw=3))
        c.add(path(f"M {x} {y + h * 0.7} Q {x + w * 0.4} {y + h * 0.38} {x + w} {y + h * 0.62} L {x + w} {y + h} L {x} {y + h} Z",
                   fill=c.grad("#8fce7a", GREEN), stroke=O, sw=3))
    return p


def paint_sea(c):
    def p(x, y, w, h):
        c.add(rect(x, y, w, h * 0.5, fill=c.grad("#bfe4f5", "#eaf7fc")))
        c.add(rect(x, y + h * 0.5, w, h * 0.5, fill=c.grad("#5f9ad6", "#2f62a6")))
        c.add(line(x, y + h * 0.5, x + w, y + h * 0.5, stroke=O, sw=3, cap="butt"))
        for i in range(3):
            yy = y + h * (0.62 + i * 0.12)
            c.add(path(f"M {x + w * 0.1} {yy} q {w * 0.1} -{h * 0.04} {w * 0.2} 0 t {w * 0.2} 0 t {w * 0.2} 0",
                       stroke=WHITE, sw=3, opacity=0.8))
        bx, by = x + w * 0.36, y + h * 0.5
        c.add(polygon([(bx, by - 4), (bx + w * 0.3, by - 4), (bx + w * 0.24, by + 8), (bx + w * 0.06, by + 8)],
                      fill=RED, stroke=O, sw=2.5))
        c.add(polygon([(bx + w * 0.15, by - 6), (bx + w * 0.15, by - h * 0.2), (bx + w * 0.27, by - 6)],
                      fill=WHITE, stroke=O, sw=2.5))
    return p


def paint_blank(c):
    def p(x, y, w, h):
        c.add(rect(x, y, w, h, fill=c.grad("#ffffff", "#f1ede6")))
    return p


def paint_moons(c):
    """The clue: small moon high left, big moon low middle, middle-sized moon at half height right."""
    def p(x, y, w, h):
        c.add(rect(x, y, w, h, fill=c.grad("#1f2c52", "#3c4f86")))
        for fx, fy in ((0.55, 0.1), (0.86, 0.2), (0.12, 0.5), (0.35, 0.32), (0.7, 0.86), (0.1, 0.9), (0.92, 0.62)):
            c.add(polygon(star_points(x + w * fx, y + h * fy, w * 0.022, w * 0.01), fill="#fff6c8"))
        for fx, fy, fr in ((0.2, 0.17, 0.08), (0.5, 0.75, 0.2), (0.81, 0.48, 0.13)):
            r = w * fr
            cx, cy = x + w * fx, y + h * fy
            c.add(circle(cx, cy, r * 1.5, fill=c.radial([(0, "#fff3b0", 0.35), (1, "#fff3b0", 0)])))
            c.add(circle(cx, cy, r, fill="#fbe9a0", stroke=O, sw=3))
            c.add(circle(cx - r * 0.3, cy - r * 0.2, r * 0.2, fill="#efd98a"))
            c.add(circle(cx + r * 0.35, cy + r * 0.3, r * 0.14, fill="#efd98a"))
    return p


def art_frames(c, right):
    gap = 18
    cw = (c.w - 2 * 12 - 2 * gap) / 3
    for i, paint in enumerate((paint_hill(c), paint_sea(c), right)):
        canvas(c, 12 + i * (cw + gap), 10, cw, c.h - 24, paint)


@art("ArtFrames")
def art_frames_plain(c):
    art_frames(c, paint_blank(c))


@art("ArtFrames_Done")
def art_frames_done(c):
    art_frames(c, paint_moons(c))


def hung_canvas(c, paint):
    """A canvas as the art view's backdrop draws its other two: white mat, dark
    outline, the picture inset (75 px per unit there, so 4/3 of its sizes here)."""
    w, h = c.w, c.h
    c.add(rect(3.5, 3.5, w - 7, h - 7, rx=5, fill=WHITE, stroke=O, sw=6.5))
    paint(16, 16, w - 32, h - 32)
    c.add(rect(16, 16, w - 32, h - 32, fill="none", stroke=darker(WHITE, 0.2), sw=2.7))


@art("Canvas_Blank")
def canvas_blank(c):
    hung_canvas(c, paint_blank(c))


@art("Canvas_Moons")
def canvas_moons(c):
    hung_canvas(c, paint_moons(c))


@art("Canvas_Glow")
def canvas_glow(c):
    w, h = c.w, c.h
    c.add(rrect(34, 34, w - 68, h - 68, 40, fill="none", stroke="#ffd37a", sw=40, opacity=0.85, filter=c.blur(14)))
    c.add(rrect(48, 48, w - 96, h - 96, 30, fill="none", stroke="#fff2c4", sw=12, opacity=0.9, filter=c.blur(5)))


def music_front(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.46, 8)
    c.add(rrect(14, 92, w - 28, h - 104, 10, fill=c.grad(WOOD, WOOD_DARK), stroke=O, sw=SW))
    c.add(rrect(36, 112, w - 72, h - 146, 8, fill="none", stroke=BRASS, sw=3))
    c.add(path(f"M {w / 2} 124 c 10 -10 24 0 0 22 c -24 -22 -10 -32 0 -22 Z", fill=PINK, stroke=O, sw=2.5))


@art("MusicBox")
def music_box(c):
    w = c.w
    music_front(c)
    c.add(polygon([(14, 94), (40, 22), (w - 40, 22), (w - 14, 94)], fill=c.grad(lighter(WOOD, 0.2), WOOD),
                  stroke=O, sw=SW))
    for i in range(3):
        x = 74 + i * 56
        c.add(ellipse(x, 60, 22, 14, fill="#3d2a20", stroke=O, sw=3))
        c.add(ellipse(x, 62, 14, 6, fill="#1f140f"))


@art("MusicBox_Open")
def music_box_open(c):
    w = c.w
    c.add(rrect(8, 2, w - 16, 98, 10, fill=c.grad(darker(WOOD, 0.1), WOOD), stroke=O, sw=SW))
    # the clue card inside the lid: three bars, low, high, middle
    c.add(rrect(40, 8, w - 80, 70, 6, fill=PAPER, stroke=O, sw=3.5))
    for x, bh in ((72, 16), (118, 50), (164, 32)):
        c.add(rrect(x, 70 - bh, 26, bh, 4, fill=c.grad("#6c8fd0", BLUE), stroke=O, sw=3))
    c.add(line(54, 70, w - 54, 70, stroke=O, sw=3))
    c.add(rrect(10, 82, w - 20, 22, 6, fill="#3a2519", stroke=O, sw=SW))
    music_front(c)


def animal_bird(c, cx, cy, s):
    c.add(ellipse(cx, cy + 4 * s, 26 * s, 20 * s, fill="#7fc4e8", stroke=O, sw=3))
    c.add(path(f"M {cx - 6 * s} {cy + 2 * s} q 14 {-4 * s} {18 * s} {10 * s} q -14 {4 * s} {-18 * s} {-10 * s} Z",
               fill="#5aa7d0", stroke=O, sw=2))
    c.add(circle(cx - 12 * s, cy - 4 * s, 3 * s, fill=O))
    c.add(polygon([(cx - 26 * s, cy), (cx - 36 * s, cy + 4 * s), (cx - 25 * s, cy + 8 * s)], fill=YELLOW, stroke=O, sw=2))


def animal_cat(c, cx, cy, s):
    c.add(polygon([(cx - 22 * s, cy - 8 * s), (cx - 20 * s, cy - 28 * s), (cx - 6 * s, cy - 18 * s)], fill=TABBY, stroke=O, sw=3))
    c.add(polygon([(cx + 22 * s, cy - 8 * s), (cx + 20 * s, cy - 28 * s), (cx + 6 * s, cy - 18 * s)], fill=TABBY, stroke=O, sw=3))
    c.add(ellipse(cx, cy + 2 * s, 26 * s, 22 * s, fill=TABBY, stroke=O, sw=3))
    for dx in (-9, 9):
        c.add(circle(cx + dx * s, cy, 3 * s, fill=O))
    c.add(path(f"M {cx - 5 * s} {cy + 9 * s} q {5 * s} {5 * s} {5 * s} 0 q 0 {5 * s} {5 * s} 0", stroke=O, sw=2))


def animal_fish(c, cx, cy, s):
    c.add(polygon([(cx + 16 * s, cy), (cx + 32 * s, cy - 14 * s), (cx + 32 * s, cy + 14 * s)], fill="#f0a04a", stroke=O, sw=3))
    c.add(ellipse(cx - 4 * s, cy, 26 * s, 17 * s, fill="#f7b85a", stroke=O, sw=3))
    c.add(circle(cx - 16 * s, cy - 3 * s, 3 * s, fill=O))


def animal_dog(c, cx, cy, s):
    c.add(ellipse(cx, cy + 2 * s, 24 * s, 22 * s, fill="#faf6ee", stroke=O, sw=3))
    for dx, rot in ((-22, 20), (22, -20)):
        c.add(ellipse(cx + dx * s, cy - 2 * s, 8 * s, 16 * s, fill="#a8744f", stroke=O, sw=3,
                      transform=f"rotate({rot} {cx + dx * s} {cy - 2 * s})"))
    for dx in (-8, 8):
        c.add(circle(cx + dx * s, cy - 2 * s, 3 * s, fill=O))
    c.add(ellipse(cx, cy + 9 * s, 5 * s, 3.5 * s, fill=O))


ANIMALS = [animal_bird, animal_cat, animal_fish, animal_dog]


def cabinet_frame(c):
    w, h = c.w, c.h
    c.add(rrect(12, 16, w - 24, h - 22, 14, fill="#000000", opacity=0.18, filter=c.blur(4)))
    c.add(rrect(10, 10, w - 20, h - 20, 14, fill=c.grad(WOOD, WOOD_DARK), stroke=O, sw=SW))


@art("AnimalPanel")
def animal_panel(c):
    w, h = c.w, c.h
    cabinet_frame(c)
    c.add(rrect(26, 26, w - 52, h - 52, 10, fill=c.grad("#f6ecd8", "#e6d4b4"), stroke=O, sw=4))
    for i, fn in enumerate(ANIMALS):
        cx, cy = (84 if i % 2 == 0 else 156), (110 if i < 2 else 200)
        c.add(circle(cx, cy, 32, fill=WHITE, stroke=O, sw=3.5))
        fn(c, cx, cy, 0.8)
    c.add(rrect(w - 46, h / 2 - 20 + 100, 10, 40, 5, fill=BRASS, stroke=O, sw=3))


@art("AnimalPanel_Open")
def animal_panel_open(c):
    w, h = c.w, c.h
    cabinet_frame(c)
    c.add(rrect(26, 26, w - 52, h - 52, 10, fill=c.grad("#3a281e", "#5a4032"), stroke=O, sw=4))
    c.add(rect(30, 30, w - 60, 20, fill="#000000", opacity=0.25))
    c.add(polygon([(10, 22), (34, 40), (34, h - 40), (10, h - 22)], fill=c.grad("#f6ecd8", "#e6d4b4"), stroke=O, sw=4))


def low_cabinet(c, inside):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, w * 0.46, 8)
    for x in (34, w - 54):
        c.add(rect(x, h - 40, 20, 30, rx=4, fill=WOOD_DARK, stroke=O, sw=4))
    c.add(rrect(16, 40, w - 32, h - 80, 10, fill=c.grad(WOOD, darker(WOOD, 0.1)), stroke=O, sw=SW))
    c.add(rrect(6, 14, w - 12, 32, 8, fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))
    inside()


@art("ColorCabinet")
def color_cabinet(c):
    w, h = c.w, c.h

    def closed():
        c.add(rrect(36, 58, w - 72, 64, 10, fill=darker(WOOD, 0.1), stroke=O, sw=3.5))
        # decoration only: the lock's colours are the garden's, not these
        for i, col in enumerate((YELLOW, PINK, "#a98bd0")):
            knob(c, 90 + i * 60, 90, 20, col)
            c.add(line(90 + i * 60, 76, 90 + i * 60, 86, stroke=O, sw=3))
        for x in (36, w / 2 + 4):
            c.add(rrect(x, 134, w / 2 - 40, h - 190, 8, fill=c.grad(lighter(WOOD, 0.12), WOOD), stroke=O, sw=3.5))
        for x in (w / 2 - 20, w / 2 + 20):
            c.add(circle(x, 200, 7, fill=BRASS, stroke=O, sw=2.5))
    low_cabinet(c, closed)


@art("ColorCabinet_Open")
def color_cabinet_open(c):
    w, h = c.w, c.h

    def opened():
        c.add(rrect(36, 58, w - 72, 64, 10, fill=darker(WOOD, 0.1), stroke=O, sw=3.5))
        for i, col in enumerate((GREEN, RED, BLUE)):   # the lock's answer
            knob(c, 90 + i * 60, 90, 20, col)
            c.add(line(90 + i * 60, 76, 90 + i * 60, 86, stroke=O, sw=3))
        c.add(rrect(36, 134, w - 72, h - 190, 8, fill=c.grad("#3a281e", "#5a4032"), stroke=O, sw=3.5))
        c.add(line(40, 200, w - 40, 200, stroke="#6d4e3c", sw=5))
        c.add(polygon([(16, 128), (40, 140), (40, h - 62), (16, h - 50)], fill=c.grad(lighter(WOOD, 0.12), WOOD), stroke=O, sw=3.5))
        c.add(polygon([(w - 16, 128), (w - 40, 140), (w - 40, h - 62), (w - 16, h - 50)], fill=c.grad(lighter(WOOD, 0.12), WOOD), stroke=O, sw=3.5))
    low_cabinet(c, opened)


# --- Room 3 ----------------------------------------------------------------------------

@art("Window")
def window(c):
    w, h = c.w, c.h
    c.add(rect(64, 36, w - 128, h - 84, rx=8, fill=c.grad("#8fcdf0", "#dff2fb")))
    c.add(path(f"M 64 300 Q 200 240 330 280 T {w - 64} 270 L {w - 64} {h - 48} L 64 {h - 48} Z", fill=c.grad("#9ed486", GREEN)))
    c.add(rect(360, 230, 22, 90, fill=WOOD_DARK, stroke=O, sw=3.5))
    c.add(circle(372, 200, 56, fill=c.grad("#86c97a", "#4f9a5c"), stroke=O, sw=4))
    c.add(circle(340, 178, 26, fill="#9bd68c", opacity=0.6))
    for x, col in ((120, PINK), (160, YELLOW), (220, RED), (270, WHITE), (430, PINK)):
        c.add(circle(x, 360 + (x % 3) * 8, 7, fill=col, stroke=O, sw=2))
    c.add(circle(150, 110, 26, fill="#fff7c8", opacity=0.7))
    # frame and cross bars
    c.add(rect(52, 24, w - 104, h - 60, rx=10, fill="none", stroke="#f7f2ea", sw=24))
    c.add(rect(40, 12, w - 80, h - 36, rx=14, fill="none", stroke=O, sw=SW))
    c.add(rect(64, 36, w - 128, h - 84, rx=6, fill="none", stroke=O, sw=4))
    c.add(rect(w / 2 - 8, 36, 16, h - 84, fill="#f7f2ea", stroke=O, sw=3.5))
    c.add(rect(64, h / 2 - 28, w - 128, 16, fill="#f7f2ea", stroke=O, sw=3.5))
    c.add(rect(20, h - 40, w - 40, 30, rx=8, fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))
    # curtains gathered at both sides, and their rod
    for side in (0, 1):
        x0 = 6 if side == 0 else w - 6
        d = 1 if side == 0 else -1
        pts = (f"M {x0} 14 L {x0 + d * 120} 14 C {x0 + d * 80} 140 {x0 + d * 40} 200 {x0 + d * 70} 300 "
               f"C {x0 + d * 80} 350 {x0 + d * 60} 400 {x0 + d * 70} {h - 44} L {x0} {h - 44} Z")
        c.add(path(pts, fill=c.grad("#f6b8c6", "#e38ea4"), stroke=O, sw=SW))
        for k in (30, 60):
            c.add(path(f"M {x0 + d * k} 20 C {x0 + d * (k - 10)} 150 {x0 + d * (k - 20)} 250 {x0 + d * k} {h - 50}",
                       stroke="#d77f98", sw=3))
        c.add(rrect(x0 + (0 if d > 0 else -80), 280, 80, 16, 8, fill=BRASS, stroke=O, sw=3))
    c.add(rect(0 + 2, 4, w - 4, 14, rx=7, fill=WOOD_DARK, stroke=O, sw=3.5))


def cat_body(c):
    c.shadow(150, 286, 100, 10)
    c.add(path("M 210 262 C 272 262 284 200 252 168", stroke=O, sw=28))
    c.add(path("M 210 262 C 272 262 284 200 252 168", stroke=TABBY, sw=19))
    c.add(path("M 150 130 C 212 130 232 200 228 250 C 226 282 74 282 72 250 C 68 200 88 130 150 130 Z",
               fill=c.grad(TABBY, "#d98c3a"), stroke=O, sw=SW))
    for y in (190, 220):
        c.add(path(f"M 80 {y} q 16 -4 22 6", stroke=TABBY_DARK, sw=5))
        c.add(path(f"M 220 {y} q -16 -4 -22 6", stroke=TABBY_DARK, sw=5))
    c.add(ellipse(150, 228, 38, 42, fill="#fbe6c6"))
    for x in (122, 178):
        c.add(ellipse(x, 276, 22, 12, fill="#fbe6c6", stroke=O, sw=4))
    for pts, inner in (([(80, 96), (90, 24), (136, 62)], [(92, 84), (97, 42), (122, 64)]),
                       ([(220, 96), (210, 24), (164, 62)], [(208, 84), (203, 42), (178, 64)])):
        c.add(polygon(pts, fill=TABBY, stroke=O, sw=SW))
        c.add(polygon(inner, fill="#f6b3a8"))
    c.add(ellipse(150, 108, 78, 64, fill=c.grad("#f0ae5c", TABBY), stroke=O, sw=SW))
    for x0, x1 in ((130, 134), (150, 150), (170, 166)):
        c.add(line(x0, 48, x1, 66, stroke=TABBY_DARK, sw=5))
    c.add(ellipse(150, 134, 32, 20, fill="#fbe6c6"))
    c.add(polygon([(143, 123), (157, 123), (150, 131)], fill="#e0707c", stroke=O, sw=2))
    for s in (-1, 1):
        for dy in (-4, 6):
            c.add(line(150 + s * 36, 134 + dy, 150 + s * 62, 130 + dy * 1.8, stroke=O, sw=2))


@art("Cat")
def cat(c):
    cat_body(c)
    for x in (120, 180):
        c.add(circle(x, 104, 13, fill=O))
        c.add(circle(x + 4, 99, 4.5, fill=WHITE))
    c.add(line(106, 84, 130, 80, stroke=O, sw=4))
    c.add(line(194, 84, 170, 80, stroke=O, sw=4))
    c.add(ellipse(150, 145, 8, 7, fill="#7a2e34", stroke=O, sw=2.5))
    c.add(path("M 226 60 q 10 14 0 20 q -10 -6 0 -20 Z", fill="#9fd3f0", stroke=O, sw=2))


def fish_bone(c, x, y, s=1.0):
    c.add(line(x + 14 * s, y, x + 62 * s, y, stroke=O, sw=7 * s))
    c.add(line(x + 14 * s, y, x + 62 * s, y, stroke=WHITE, sw=3.5 * s))
    for k in range(4):
        xx = x + (24 + k * 10) * s
        c.add(line(xx, y - 10 * s, xx, y + 10 * s, stroke=O, sw=5.5 * s))
        c.add(line(xx, y - 10 * s, xx, y + 10 * s, stroke=WHITE, sw=2.5 * s))
    c.add(polygon([(x, y), (x + 16 * s, y - 10 * s), (x + 16 * s, y + 10 * s)], fill=WHITE, stroke=O, sw=3 * s))
    c.add(polygon([(x + 62 * s, y), (x + 74 * s, y - 10 * s), (x + 74 * s, y + 10 * s)], fill=WHITE, stroke=O, sw=3 * s))


def happy_face(c, cx, cy, dx, blush_y):
    for x in (cx - dx, cx + dx):
        c.add(path(f"M {x - 13} {cy + 4} Q {x} {cy - 10} {x + 13} {cy + 4}", stroke=O, sw=5))
        c.add(ellipse(x + (-12 if x < cx else 12), blush_y, 12, 7, fill="#f29bb2", opacity=0.6))


@art("Cat_After")
def cat_after(c):
    cat_body(c)
    happy_face(c, 150, 104, 30, 124)
    c.add(path("M 138 140 q 6 8 12 0 q 6 8 12 0", stroke=O, sw=3))
    # a heart where the hungry cat's sweat drop was, so it hides it
    c.add(path("M 226 94 C 194 74 198 46 226 57 C 254 46 258 74 226 94 Z", fill=PINK, stroke=O, sw=3))
    fish_bone(c, 8, 268, 0.85)


def dog_body(c):
    c.shadow(170, 306, 124, 11)
    c.add(path("M 240 272 C 294 262 304 222 292 198", stroke=O, sw=26))
    c.add(path("M 240 272 C 294 262 304 222 292 198", stroke="#faf6ee", sw=17))
    c.add(path("M 170 142 C 240 142 262 222 258 272 C 256 302 84 302 82 272 C 78 222 100 142 170 142 Z",
               fill=c.grad("#fdfbf6", "#e8e0d2"), stroke=O, sw=SW))
    c.add(ellipse(226, 226, 18, 24, fill="#c8956b", opacity=0.9))
    for x in (138, 202):
        c.add(ellipse(x, 296, 24, 12, fill="#fdfbf6", stroke=O, sw=4))
    c.add(ellipse(170, 118, 82, 70, fill=c.grad("#ffffff", "#efe8dc"), stroke=O, sw=SW))
    for x, rot in ((94, 18), (246, -18)):
        c.add(ellipse(x, 124, 24, 48, fill=c.grad("#b98358", "#91603e"), stroke=O, sw=SW,
                      transform=f"rotate({rot} {x} 124)"))
    c.add(ellipse(202, 104, 22, 19, fill="#c8956b", opacity=0.9))
    c.add(ellipse(170, 146, 38, 25, fill="#fffdf8", stroke=O, sw=3))
    c.add(ellipse(170, 133, 13, 9, fill=O))
    c.add(ellipse(166, 130, 4, 2.5, fill=WHITE, opacity=0.7))


@art("Dog")
def dog(c):
    dog_body(c)
    for x in (138, 202):
        c.add(circle(x, 106, 10, fill=O))
        c.add(circle(x + 3, 102, 3.5, fill=WHITE))
    c.add(path("M 170 142 v 8 q -10 10 -18 2 M 170 150 q 10 10 18 2", stroke=O, sw=3))


@art("Dog_After")
def dog_after(c):
    dog_body(c)
    happy_face(c, 170, 106, 32, 128)
    bone = Canvas(200, 200)
    bone._n = c._n + 100
    b = bone_shape(bone, 6)
    c.defs.extend(bone.defs)
    c._n = bone._n
    c.add(group(b, transform="translate(104 124) scale(0.66)"))
    for k, r in enumerate((18, 30)):
        c.add(path(f"M {300 + k * 6} {186 - r * 0.4} A {r} {r} 0 0 1 {306 + k * 6} {222 + r * 0.3}", stroke=O, sw=3, opacity=0.7))


@art("Bubble")
def bubble(c):
    d = ("M 34 10 H 166 Q 190 10 190 34 V 106 Q 190 130 166 130 H 76 L 30 170 L 46 130 H 34 "
         "Q 10 130 10 106 V 34 Q 10 10 34 10 Z")
    c.add(path(d, fill="#000000", opacity=0.15, filter=c.blur(3), transform="translate(2 4)"))
    c.add(path(d, fill=WHITE, stroke=O, sw=SW))


def arrow_dial(c, cx, cy, r, turn=0):
    """A round dial whose arrow points up, turned by turn degrees clockwise."""
    c.add(circle(cx, cy + r * 0.05, r, fill="#000000", opacity=0.18, filter=c.blur(max(2, r * 0.05))))
    c.add(circle(cx, cy, r, fill=c.grad("#e6c067", BRASS_DARK), stroke=O, sw=SW if r > 60 else 4))
    c.add(circle(cx, cy, r * 0.8, fill=c.grad("#fffaf0", "#efe2c8"), stroke=O, sw=3))
    s = r * 0.62
    pts = [(0, -1), (0.55, -0.25), (0.2, -0.25), (0.2, 0.75), (-0.2, 0.75), (-0.2, -0.25), (-0.55, -0.25)]
    ca, sa = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    c.add(polygon([(cx + (x * ca - y * sa) * s, cy + (x * sa + y * ca) * s) for x, y in pts], fill=RED, stroke=O,
                  sw=4 if r > 60 else 3))


@art("Arrow_Dial")
def arrow_dial_el(c):
    arrow_dial(c, c.w / 2, c.h / 2, c.w / 2 - 10)


def arrow_box_front(c, turns=(0, 0)):
    box_front(c, 62)
    for x, t in zip((84, 176), turns):
        arrow_dial(c, x, 134, 36, t)


@art("ArrowBox")
def arrow_box(c):
    arrow_box_front(c)
    box_lid(c, 20, 66)


@art("ArrowBox_Open")
def arrow_box_open(c):
    box_open_lid(c, 66)
    arrow_box_front(c, (90, 180))   # as it was opened: the clock's short hand right, long hand down


def pot(c, dy=0):
    c.shadow(110, 210 + dy, 64, 7)
    c.add(polygon([(48, 86 + dy), (172, 86 + dy), (154, 206 + dy), (66, 206 + dy)],
                  fill=c.grad(TERRACOTTA, "#a85636"), stroke=O, sw=SW))
    c.add(rrect(30, 54 + dy, 160, 38, 10, fill=c.grad("#de8a64", TERRACOTTA), stroke=O, sw=SW))
    c.add(ellipse(110, 58 + dy, 68, 10, fill="#5a3b26", stroke=O, sw=3))
    c.add(line(64, 110 + dy, 74, 186 + dy, stroke="#e69a78", sw=5, opacity=0.7))


@art("Pot")
def pot_el(c):
    pot(c)


@art("Pot_After")
def pot_after(c):
    pot(c, 120)
    c.add(path("M 110 176 C 104 140 116 110 110 80", stroke=O, sw=12))
    c.add(path("M 110 176 C 104 140 116 110 110 80", stroke=GREEN, sw=6))
    c.add(path("M 110 150 C 130 126 160 128 166 134 C 150 156 126 158 110 150 Z", fill=LEAF, stroke=O, sw=4))
    c.add(path("M 108 130 C 88 108 58 112 54 118 C 70 138 94 138 108 130 Z", fill=LEAF, stroke=O, sw=4))
    c.add(flower_head(c, 110, 66, 54, PINK, 4))


def glass_vase(c, x0, y0, w, h, shine=False):
    """A round-bellied glass vase in the box (x0, y0, w, h)."""
    def X(f): return x0 + w * f
    def Y(f): return y0 + h * f
    d = (f"M {X(0.36)} {Y(0.02)} L {X(0.64)} {Y(0.02)} L {X(0.62)} {Y(0.35)} "
         f"C {X(1.0)} {Y(0.45)} {X(1.0)} {Y(0.95)} {X(0.66)} {Y(1.0)} L {X(0.34)} {Y(1.0)} "
         f"C {X(0.0)} {Y(0.95)} {X(0.0)} {Y(0.45)} {X(0.38)} {Y(0.35)} Z")
    if shine:
        c.add(circle(X(0.5), Y(0.62), w * 0.62, fill=c.radial([(0, "#fff6c8", 0.9), (1, "#fff6c8", 0)])))
    c.add(path(d, fill=c.grad("#eef7fa", "#c3dde8"), stroke=O, sw=SW, opacity=0.92))
    c.add(ellipse(X(0.5), Y(0.02), w * 0.14, h * 0.018, fill="#b9d4df", stroke=O, sw=3))
    c.add(path(f"M {X(0.3)} {Y(0.55)} C {X(0.22)} {Y(0.68)} {X(0.24)} {Y(0.82)} {X(0.32)} {Y(0.9)}",
               stroke=WHITE, sw=max(4, w * 0.04), opacity=0.9))
    if shine:
        for fx, fy, r in ((0.78, 0.45, 0.09), (0.2, 0.3, 0.06), (0.7, 0.86, 0.05)):
            c.add(polygon(star_points(X(fx), Y(fy), w * r, w * r * 0.3, 4, -90), fill=WHITE, stroke="#f0c419", sw=2))


@art("FlowerStand")
def flower_stand(c):
    w, h = c.w, c.h
    c.shadow(w / 2, h - 8, 90, 8)
    for x0, x1 in ((70, 40), (170, 200)):
        c.add(line(x0, 176, x1, h - 10, stroke=O, sw=15))
        c.add(line(x0, 176, x1, h - 10, stroke=WOOD, sw=8))
    c.add(line(w / 2, 180, w / 2, h - 4, stroke=O, sw=15))
    c.add(line(w / 2, 180, w / 2, h - 4, stroke=WOOD_DARK, sw=8))
    c.add(ellipse(w / 2, 330, 70, 10, fill=WOOD, stroke=O, sw=4))
    c.add(ellipse(w / 2, 176, 86, 16, fill=c.grad(WOOD_LIGHT, WOOD), stroke=O, sw=SW))
    glass_vase(c, 72, 24, 96, 150)


def light_panel(c):
    w, h = c.w, c.h
    c.add(rrect(10, 14, w - 20, h - 20, 16, fill="#000000", opacity=0.18, filter=c.blur(4)))
    c.add(rrect(8, 8, w - 16, h - 20, 16, fill=c.grad("#f1ede4", "#d9d2c4"), stroke=O, sw=SW))
    for x in (80, 160, 240):
        c.add(circle(x, 66, 32, fill="#8e8a84", stroke=O, sw=4))
        c.add(circle(x, 66, 24, fill=c.radial([(0, "#e6e8ea"), (1, "#b5bac0")], 0.4, 0.35), stroke=O, sw=2.5))
    for x, y in ((24, 24), (w - 24, 24), (24, h - 36), (w - 24, h - 36)):
        c.add(circle(x, y, 5, fill=SILVER_DARK, stroke=O, sw=2))


@art("LightPanel")
def light_panel_closed(c):
    light_panel(c)
    c.add(rrect(110, 118, 100, 90, 8, fill=c.grad("#e2dbcc", "#c9c0ae"), stroke=O, sw=4))
    c.add(rrect(186, 150, 10, 26, 5, fill=BRASS, stroke=O, sw=2.5))


@art("LightPanel_Open")
def light_panel_open(c):
    light_panel(c)
    c.add(rrect(110, 118, 100, 90, 8, fill=c.grad("#3e3a36", "#5a544e"), stroke=O, sw=4))
    c.add(polygon([(110, 118), (82, 108), (82, 218), (110, 208)], fill=c.grad("#e2dbcc", "#c9c0ae"), stroke=O, sw=4))


# --- View elements ---------------------------------------------------------------------

def scaled(c, fn, ow, oh, k, dx=0.0, dy=0.0):
    """Draws fn as designed for an ow x oh picture, scaled by k and moved by (dx, dy);
    outlines keep their on-screen width."""
    global SW
    sub = Canvas(ow, oh)
    sub._n = c._n + 100
    saved, SW = SW, SW / k
    try:
        fn(sub)
    finally:
        SW = saved
    c.defs.extend(sub.defs)
    c._n = sub._n
    c.add(group("".join(sub.parts), transform=f"translate({svg.num(dx)} {svg.num(dy)}) scale({k:.4f})"))


# Centres of the four letter windows on Letter_Plate (x; all at y = 180).
LETTER_WINDOWS_X = (125, 295, 465, 635)


@art("Letter_Plate")
def letter_plate(c):
    w, h = c.w, c.h
    c.add(rrect(10, 16, w - 20, h - 22, 36, fill="#000000", opacity=0.2, filter=c.blur(6)))
    c.add(rrect(8, 8, w - 16, h - 22, 36, fill=c.grad("#f0cf6c", BRASS_DARK), stroke=O, sw=SW + 1))
    c.add(rrect(24, 22, w - 48, h - 50, 26, fill="none", stroke="#f7e3a0", sw=3, opacity=0.8))
    for x in LETTER_WINDOWS_X:
        c.add(rrect(x - 78, 180 - 100, 156, 200, 14, fill="#3a2c22", stroke=O, sw=SW))
        c.add(rect(x - 70, 86, 140, 16, rx=6, fill="#000000", opacity=0.3))
    for x, y in ((34, 34), (w - 34, 34), (34, h - 48), (w - 34, h - 48)):
        c.add(circle(x, y, 8, fill="#f7e3a0", stroke=O, sw=3))
        c.add(line(x - 5, y - 5, x + 5, y + 5, stroke=BRASS_DARK, sw=2))


def drawer_front(c, y0, h):
    w = c.w
    c.add(rrect(10, y0, w - 20, h, 14, fill=c.grad(lighter(WOOD, 0.12), WOOD_DARK), stroke=O, sw=SW))
    c.add(rrect(36, y0 + 22, w - 72, h - 44, 10, fill="none", stroke=darker(WOOD, 0.2), sw=4))


@art("DeskDrawer")
def desk_drawer(c):
    w = c.w
    drawer_front(c, 14, 270)
    c.add(rrect(w / 2 - 100, 70, 200, 86, 14, fill=c.grad("#f0cf6c", BRASS_DARK), stroke=O, sw=SW))
    for i in range(3):
        c.add(rrect(w / 2 - 80 + i * 56, 82, 48, 62, 6, fill=PAPER, stroke=O, sw=3))
        c.add(bold_text(w / 2 - 56 + i * 56, 128, "0", 40, sw=1))
    c.add(rrect(w / 2 - 90, 190, 180, 36, 18, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW))


@art("DeskDrawer_Open")
def desk_drawer_open(c):
    w, h = c.w, c.h
    c.add(polygon([(40, 10), (w - 40, 10), (w - 10, 250), (10, 250)], fill=c.grad(WOOD, WOOD_DARK), stroke=O, sw=SW))
    c.add(polygon([(62, 28), (w - 62, 28), (w - 40, 236), (40, 236)], fill=c.grad("#5a3b26", "#7a5236"), stroke=O, sw=4))
    c.add(polygon([(62, 28), (w - 62, 28), (w - 66, 60), (66, 60)], fill="#000000", opacity=0.25))
    drawer_front(c, 230, h - 240)
    c.add(rrect(w / 2 - 90, 300, 180, 36, 18, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW))


@art("Notebook")
def notebook(c):
    w, h = c.w, c.h
    c.add(rrect(16, 18, w - 24, h - 24, 14, fill="#000000", opacity=0.2, filter=c.blur(5)))
    c.add(rrect(22, 10, w - 30, h - 24, 12, fill=PAPER, stroke=O, sw=4))
    c.add(rrect(10, 8, w - 30, h - 24, 14, fill=c.grad("#6f9bd6", "#3868ab"), stroke=O, sw=SW))
    c.add(rect(10, 8, 40, h - 24, rx=10, fill="#2f5a96", stroke=O, sw=SW))
    c.add(rrect(80, 50, w - 130, 60, 8, fill=PAPER, stroke=O, sw=3))
    c.add(line(96, 72, w - 66, 72, stroke=GREY, sw=3))
    c.add(line(96, 90, w - 96, 90, stroke=GREY, sw=3))
    # a pencil sketched in white on the cover
    g = (polygon([(0, 0), (130, 0), (150, 14), (130, 28), (0, 28)], fill="none", stroke=WHITE, sw=5)
         + line(130, 0, 130, 28, stroke=WHITE, sw=4) + line(24, 0, 24, 28, stroke=WHITE, sw=4)
         + circle(146, 14, 3, fill=WHITE))
    c.add(group(g, transform="translate(88 270) rotate(-35)", opacity=0.9))


@art("NotebookOpen_Page")
def notebook_page(c):
    w, h = c.w, c.h
    c.add(rect(8, 14, w - 14, h - 20, rx=6, fill="#000000", opacity=0.15, filter=c.blur(4)))
    d = f"M 6 6 L {w - 10} 6 L {w - 10} {h - 60} L {w - 60} {h - 10} L 6 {h - 10} Z"
    c.add(path(d, fill=c.grad("#fffdf7", "#f5ecd9"), stroke=O, sw=4))
    c.add(path(f"M {w - 10} {h - 60} L {w - 56} {h - 56} L {w - 60} {h - 10} Z", fill="#e6d9bd", stroke=O, sw=3))
    for y in range(70, h - 40, 38):
        c.add(line(30, y, w - 40 if y < h - 80 else w - 80, y, stroke="#c9d7e6", sw=2))
    c.add(line(46, 20, 46, h - 20, stroke="#f0b0b0", sw=2))
    c.add(path("M 70 100 q 20 -20 40 0 t 40 0 t 40 0", stroke=GREY, sw=4))
    c.add(path("M 70 176 q 16 -18 32 0 t 32 0", stroke=GREY, sw=4))
    c.add(path("M 80 300 c 30 -40 60 30 90 -10 s 50 20 70 -10", stroke=GREY, sw=4))
    c.add(path(f"M {w - 120} 240 l 20 -30 l 20 30 z", stroke=GREY, sw=4))


@art("Dial_Wheel")
def dial_wheel(c):
    w, h = c.w, c.h
    c.add(rrect(6, 6, w - 12, h - 12, 20, fill=c.grad("#f0cf6c", BRASS_DARK), stroke=O, sw=SW))
    c.add(rrect(14, 24, w - 28, h - 48, 14, fill=c.grad("#2a1f18", "#4a3a2e"), stroke=O, sw=4))
    for y, d in ((13, 1), (h - 13, -1)):
        c.add(polygon([(w / 2 - 12, y + d * 5), (w / 2 + 12, y + d * 5), (w / 2, y - d * 5)], fill="#7a5a1e"))


@art("Slider_Track")
def slider_track(c):
    w, h = c.w, c.h
    c.add(rrect(14, 6, w - 28, h - 12, 28, fill=c.grad("#9fb0a0", "#7d8f80"), stroke=O, sw=SW))
    c.add(rrect(w / 2 - 14, 30, 28, h - 60, 14, fill="#2e2a26", stroke=O, sw=4))
    for i in range(9):
        y = 60 + i * (h - 120) / 8
        c.add(line(22, y, 34, y, stroke=O, sw=3))
        c.add(line(w - 34, y, w - 22, y, stroke=O, sw=3))


@art("Slider_Knob")
def slider_knob(c):
    w, h = c.w, c.h
    c.add(rrect(10, 14, w - 20, h - 20, 18, fill="#000000", opacity=0.25, filter=c.blur(3)))
    c.add(rrect(8, 8, w - 16, h - 20, 18, fill=c.grad("#f6dc80", BRASS_DARK), stroke=O, sw=SW))
    for x in (w / 2 - 24, w / 2, w / 2 + 24):
        c.add(line(x, 24, x, h - 28, stroke="#8a6a1e", sw=4))


@art("Moon")
def moon(c):
    w = c.w
    r = w / 2 - 12
    c.add(circle(w / 2, w / 2, r + 8, fill=c.radial([(0.8, "#fff3b0", 0.5), (1, "#fff3b0", 0)])))
    c.add(circle(w / 2, w / 2, r, fill=c.radial([(0, "#fff8d2"), (1, "#f3dc86")], 0.4, 0.35), stroke=O, sw=SW))
    for fx, fy, fr in ((0.38, 0.4, 0.13), (0.62, 0.62, 0.09), (0.6, 0.32, 0.06), (0.36, 0.66, 0.05)):
        c.add(circle(w * fx, w * fy, w * fr, fill="#ead07a", opacity=0.8))


def shape_tile(c, k):
    w = c.w
    c.add(rrect(8, 12, w - 16, w - 16, 22, fill="#000000", opacity=0.15, filter=c.blur(3)))
    c.add(rrect(6, 6, w - 12, w - 16, 22, fill=c.grad("#fffdf8", "#eadfca"), stroke=O, sw=SW))
    shape_mark(c, k, w / 2, w / 2 - 4, 1, 12)


for _k in range(4):
    DRAW[f"Shape_{_k}"] = (lambda k: lambda c: shape_tile(c, k))(_k)


@art("Box_Flap")
def box_flap(c):
    w, h = c.w, c.h
    x0, y0, x1, y1 = 130, 100, w - 130, h - 100
    for pts in ([(x0, y0), (x1, y0), (x1 + 40, 10), (x0 - 40, 10)],
                [(x0, y1), (x1, y1), (x1 + 40, h - 10), (x0 - 40, h - 10)],
                [(x0, y0), (x0, y1), (10, y1 + 30), (10, y0 - 30)],
                [(x1, y0), (x1, y1), (w - 10, y1 + 30), (w - 10, y0 - 30)]):
        c.add(polygon(pts, fill=c.grad("#e6bf88", CARDBOARD), stroke=O, sw=SW))
    c.add(rect(x0, y0, x1 - x0, y1 - y0, fill="#6b4a2c", stroke=O, sw=SW))
    for i in range(26):
        x = x0 + 14 + (i * 37) % (x1 - x0 - 28)
        y = y0 + 16 + (i * 53) % (y1 - y0 - 32)
        a = (i * 47) % 180
        dx, dy = 30 * math.cos(math.radians(a)), 30 * math.sin(math.radians(a))
        c.add(line(x - dx, y - dy, x + dx, y + dy, stroke="#e8cf7a" if i % 2 else "#d6b45a", sw=4))


def chest_lid_view(fn):
    def f(c):
        scaled(c, fn, 300, 230, 1.72, 2, 12)
    return f


DRAW["Chest_Lid_0"] = chest_lid_view(chest)
DRAW["Chest_Lid_1"] = chest_lid_view(chest_open)


@art("Smoke_0")
def smoke(c):
    g = "".join(circle(x, y, r, fill="#b9b4b0") for x, y, r in
                ((130, 150, 70), (86, 170, 48), (176, 168, 50), (120, 96, 50), (160, 110, 40)))
    c.add(group(g, opacity=0.85, filter=c.blur(7)))
    c.add(circle(112, 120, 26, fill="#dedad6", opacity=0.6, filter=c.blur(8)))


@art("Coin_Slot")
def coin_slot(c):
    w = c.w
    c.add(circle(w / 2, w / 2, w / 2 - 6, fill=c.grad(WOOD_LIGHT, WOOD_DARK), stroke=O, sw=SW))
    c.add(circle(w / 2, w / 2, w / 2 - 24, fill=c.grad("#1f140f", "#3d2a20"), stroke=O, sw=4))
    c.add(path(f"M {w / 2 - 50} {w / 2 + 20} A 56 56 0 0 0 {w / 2 + 50} {w / 2 + 20}", stroke="#5a4030", sw=4))


@art("Coin_Placed")
def coin_placed(c):
    coin(c, 4.5, c.w / 2, c.w / 2 - 2, c.w / 2 - 10)


def animal_button(c, fn):
    w = c.w
    c.add(circle(w / 2, w / 2 + 6, w / 2 - 10, fill="#000000", opacity=0.2, filter=c.blur(4)))
    c.add(circle(w / 2, w / 2, w / 2 - 10, fill=c.grad(WOOD, WOOD_DARK), stroke=O, sw=SW))
    c.add(circle(w / 2, w / 2 - 3, w / 2 - 26, fill=c.grad("#ffffff", "#efe6d6"), stroke=O, sw=3))
    fn(c, w / 2, w / 2, 2.2)


for _k, _fn in enumerate(ANIMALS):
    DRAW[f"Animal_{_k}"] = (lambda fn: lambda c: animal_button(c, fn))(_fn)


def white_disc(c, cx, cy, r, sw=SW):
    """A white, lightly shaded disc: the game tints these by multiplying."""
    c.add(circle(cx, cy, r, fill=c.radial([(0, "#ffffff"), (0.7, "#f4f4f4"), (1, "#d8d8d8")], 0.42, 0.36),
                 stroke=O, sw=sw))


@art("Order_Dot")
def order_dot(c):
    w = c.w
    c.add(circle(w / 2, w / 2 + 3, w / 2 - 10, fill="#000000", opacity=0.2, filter=c.blur(2)))
    white_disc(c, w / 2, w / 2, w / 2 - 10, 4)
    c.add(ellipse(w / 2 - 10, w / 2 - 12, 10, 6, fill=WHITE, opacity=0.9))


@art("Knob")
def knob_el(c):
    w = c.w
    c.add(circle(w / 2, w / 2 + 8, w / 2 - 14, fill="#000000", opacity=0.22, filter=c.blur(5)))
    c.add(circle(w / 2, w / 2, w / 2 - 12, fill="#dcdcdc", stroke=O, sw=SW))
    for i in range(24):
        a = math.radians(i * 15)
        r0, r1 = w / 2 - 14, w / 2 - 24
        c.add(line(w / 2 + r0 * math.cos(a), w / 2 + r0 * math.sin(a), w / 2 + r1 * math.cos(a),
                   w / 2 + r1 * math.sin(a), stroke="#b8b8b8", sw=3))
    white_disc(c, w / 2, w / 2, w / 2 - 30, 4)
    c.add(rrect(w / 2 - 6, 44, 12, 36, 6, fill="#6e6e6e", stroke=O, sw=2.5))


@art("Birdhouse")
def birdhouse(c):
    w, h = c.w, c.h
    c.add(rect(w / 2 - 8, 150, 16, h - 154, fill=WOOD_DARK, stroke=O, sw=4))
    c.add(rect(26, 64, w - 52, 96, rx=6, fill=c.grad("#fbf6ec", "#e3dccc"), stroke=O, sw=SW))
    c.add(polygon([(10, 74), (w / 2, 8), (w - 10, 74)], fill=c.grad("#cfcac2", "#a9a39a"), stroke=O, sw=SW))
    c.add(circle(w / 2, 104, 18, fill="#3a2c22", stroke=O, sw=3))
    c.add(line(w / 2, 132, w / 2, 146, stroke=O, sw=5))


def butterfly(c, spread):
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2 + 6
    for s in (-1, 1):
        t = f"translate({cx} {cy}) scale({s * spread} 1)"
        c.add(group(path("M 0 -4 C 30 -70 94 -66 88 -20 C 84 6 40 10 0 2 Z", fill=c.grad("#6fa3e0", BLUE), stroke=O, sw=SW)
                    + path("M 0 4 C 36 6 70 22 58 50 C 46 70 16 54 0 14 Z", fill=c.grad("#f7d64a", "#e9b416"), stroke=O, sw=SW)
                    + circle(56, -28, 10, fill="#f7d64a", opacity=0.9), transform=t))
    c.add(ellipse(cx, cy + 4, 7, 30, fill=O))
    for s in (-1, 1):
        c.add(path(f"M {cx} {cy - 24} q {s * 10} -24 {s * 24} -30", stroke=O, sw=3))
        c.add(circle(cx + s * 24, cy - 54, 4, fill=O))


@art("Butterfly_0")
def butterfly_0(c):
    butterfly(c, 1.0)


@art("Butterfly_1")
def butterfly_1(c):
    butterfly(c, 0.45)


@art("Seeds")
def seeds(c):
    """Seeds scattered on the soil of the view's pot, and the cracks of dry earth."""
    w, h = c.w, c.h
    for i in range(9):
        x = w / 2 - 96 + i * 24
        y = h / 2 - 6 + (i * 7) % 14
        c.add(ellipse(x, y, 6, 4, fill="#f1e3b8", stroke=O, sw=1.6, transform=f"rotate({(i * 40) % 90 - 45} {x} {y})"))
    for x, y in ((w / 2 - 118, h / 2 + 4), (w / 2 + 112, h / 2 - 2), (w / 2 + 10, h / 2 + 16)):
        c.add(path(f"M {x - 10} {y} l 7 -4 l 6 4 l 7 -3", stroke="#2e1d11", sw=2.5))


@art("Sprout")
def sprout(c):
    """The flower bloomed in the view's pot: its stem rises from the bottom centre,
    where the soil is."""
    w, h = c.w, c.h
    stem = f"M {w / 2} {h} C {w / 2 - 10} {h - 120} {w / 2 + 12} {h - 220} {w / 2} {h - 300}"
    c.add(path(stem, stroke=O, sw=14))
    c.add(path(stem, stroke=GREEN, sw=7))
    for sx, y in ((1, h - 90), (-1, h - 160)):
        c.add(path(f"M {w / 2} {y} C {w / 2 + sx * 30} {y - 36} {w / 2 + sx * 80} {y - 30} {w / 2 + sx * 88} {y - 22} "
                   f"C {w / 2 + sx * 62} {y + 8} {w / 2 + sx * 26} {y + 8} {w / 2} {y} Z", fill=LEAF, stroke=O, sw=4))
    c.add(circle(w / 2, h - 316, 96, fill=c.radial([(0, "#fff3c0", 0.8), (1, "#fff3c0", 0)])))
    c.add(flower_head(c, w / 2, h - 316, 78, PINK, 4))


@art("Vase_Empty")
def vase_empty(c):
    glass_vase(c, 14, 10, c.w - 28, c.h - 20)


@art("Vase_Bloom")
def vase_bloom(c):
    glass_vase(c, 14, 10, c.w - 28, c.h - 20, shine=True)


@art("Vase_Flowers")
def vase_flowers(c):
    """The clue: yellow, red, blue from left to right."""
    w, h = c.w, c.h
    heads = ((66, 118, YELLOW), (180, 76, RED), (294, 118, BLUE))
    for x, y, _ in heads:
        d = f"M {w / 2} {h} C {w / 2} {h - 90} {x} {y + 120} {x} {y}"
        c.add(path(d, stroke=O, sw=12))
        c.add(path(d, stroke=GREEN, sw=6))
    for sx in (-1, 1):
        c.add(path(f"M {w / 2} {h - 40} C {w / 2 + sx * 30} {h - 80} {w / 2 + sx * 70} {h - 80} {w / 2 + sx * 76} {h - 74} "
                   f"C {w / 2 + sx * 56} {h - 46} {w / 2 + sx * 26} {h - 40} {w / 2} {h - 40} Z", fill=LEAF, stroke=O, sw=4))
    for x, y, col in heads:
        c.add(flower_head(c, x, y, 50, col, 4))


@art("Lamp_Round")
def lamp_round(c):
    w = c.w
    c.add(circle(w / 2, w / 2 + 5, w / 2 - 8, fill="#000000", opacity=0.2, filter=c.blur(3)))
    c.add(circle(w / 2, w / 2, w / 2 - 8, fill="#9a9a9a", stroke=O, sw=SW))
    white_disc(c, w / 2, w / 2, w / 2 - 24, 3)
    c.add(path(f"M {w / 2 - 36} {w / 2 - 12} A 40 40 0 0 1 {w / 2 - 8} {w / 2 - 40}", stroke=WHITE, sw=8))


@art("Color_Key")
def color_key(c):
    w = c.w
    c.add(circle(w / 2, w / 2 + 8, w / 2 - 10, fill="#000000", opacity=0.22, filter=c.blur(3)))
    c.add(circle(w / 2, w / 2 + 6, w / 2 - 10, fill="#b4b4b4", stroke=O, sw=SW))
    white_disc(c, w / 2, w / 2 - 4, w / 2 - 22, 4)
    c.add(ellipse(w / 2 - 14, w / 2 - 26, 18, 10, fill=WHITE, opacity=0.9))


@art("Reset_Key")
def reset_key(c):
    w = c.w
    cx = cy = w / 2
    c.add(circle(cx, cy + 6, w / 2 - 10, fill="#000000", opacity=0.22, filter=c.blur(3)))
    c.add(circle(cx, cy + 4, w / 2 - 10, fill="#7b7774", stroke=O, sw=SW))
    c.add(circle(cx, cy - 2, w / 2 - 20, fill=c.grad("#c9c5c0", "#a29d98"), stroke=O, sw=3))
    r = 28
    c.add(path(f"M {cx + r} {cy - 2} A {r} {r} 0 1 1 {cx + r * 0.2} {cy - 2 - r * 0.98}", stroke=O, sw=8))
    c.add(polygon([(cx + 8, cy - 44), (cx + 8, cy - 16), (cx - 10, cy - 30)], fill=O,
                  transform=f"rotate(12 {cx} {cy - 30})"))


@art("Exit_Light")
def exit_light(c):
    w = c.w
    c.add(circle(w / 2, w / 2, w / 2, fill=c.radial([(0, "#ffffff"), (0.35, "#fff7d6", 0.95), (0.7, "#ffe9a8", 0.45), (1, "#ffe9a8", 0)])))
    for i in range(12):
        a = math.radians(i * 30 + 15)
        c.add(polygon([(w / 2, w / 2), (w / 2 + 390 * math.cos(a - 0.06), w / 2 + 390 * math.sin(a - 0.06)),
                       (w / 2 + 390 * math.cos(a + 0.06), w / 2 + 390 * math.sin(a + 0.06))],
                      fill="#fff6d0", opacity=0.35, filter=c.blur(10)))
    c.add(rrect(w / 2 - 140, w / 2 - 230, 280, 460, 24, fill="#ffffff", filter=c.blur(16)))


# --- The hint buttons' marks -----------------------------------------------------------

@art("UI_HintLock")
def ui_hint_lock(c):
    w = c.w
    c.add(path(f"M {w * 0.32} {w * 0.46} L {w * 0.32} {w * 0.34} A {w * 0.18} {w * 0.18} 0 0 1 {w * 0.68} {w * 0.34} "
               f"L {w * 0.68} {w * 0.46}", stroke=O, sw=w * 0.14))
    c.add(path(f"M {w * 0.32} {w * 0.46} L {w * 0.32} {w * 0.34} A {w * 0.18} {w * 0.18} 0 0 1 {w * 0.68} {w * 0.34} "
               f"L {w * 0.68} {w * 0.46}", stroke=SILVER, sw=w * 0.06))
    c.add(rrect(w * 0.18, w * 0.44, w * 0.64, w * 0.46, w * 0.08, fill=c.grad("#9c8f86", "#6b5f58"), stroke=O, sw=4))
    c.add(circle(w / 2, w * 0.62, w * 0.07, fill=O))
    c.add(rect(w / 2 - w * 0.03, w * 0.64, w * 0.06, w * 0.14, fill=O))


@art("UI_HintAd")
def ui_hint_ad(c):
    w = c.w
    c.add(rrect(w * 0.08, w * 0.2, w * 0.84, w * 0.6, w * 0.1, fill=c.grad("#f08a7e", RED), stroke=O, sw=4))
    c.add(polygon([(w * 0.4, w * 0.34), (w * 0.66, w * 0.5), (w * 0.4, w * 0.66)], fill=WHITE, stroke=O, sw=3))


@art("UI_HintOpened")
def ui_hint_opened(c):
    w = c.w
    c.add(circle(w / 2, w / 2, w / 2 - 5, fill=c.grad("#8fd18f", darker(GREEN, 0.1)), stroke=O, sw=4))
    c.add(polyline([(w * 0.27, w * 0.52), (w * 0.44, w * 0.68), (w * 0.74, w * 0.34)], stroke=O, sw=w * 0.16,
                   stroke_linecap="round", stroke_linejoin="round"))
    c.add(polyline([(w * 0.27, w * 0.52), (w * 0.44, w * 0.68), (w * 0.74, w * 0.34)], stroke=WHITE, sw=w * 0.08,
                   stroke_linecap="round", stroke_linejoin="round"))
