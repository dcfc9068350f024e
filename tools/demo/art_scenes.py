"""Drawings of the demo game's large pictures: the four room walls, the close-up view
backdrops, the lamp's light, the position-hint maps and the full-screen UI pictures
(layout.py kinds room, view, light, hint, ui). make_art.py calls draw(name, entry).

Depends on svg.py (shared shape helpers and palette), layout.py (object places) and
art_objects.py (the item icons some hint pictures show).
Standard library only; every drawing is deterministic (fixed seeds only).

Rooms keep the areas under the tappable objects (layout.OBJ) plain wall or floor: the
object sprites are drawn over them. Views keep their middle calm for the puzzle pieces.
"""
import math
import random
import re

import art_objects
import layout
from svg import (OUTLINE, CREAM, SAGE, ROSE, PALE_BLUE, WOOD, WOOD_DARK, RED, YELLOW, BLUE,
                 GREEN, PINK, WHITE, PAPER, WOOD_LIGHT, BRASS, BRASS_DARK, SILVER,
                 SILVER_DARK, NAVY, num, svg, group, rect, rrect, circle, ellipse,
                 polygon, polyline, path, line, text, linear_gradient, radial_gradient, vgrad,
                 blur_filter, lighter, darker)

WALLS = [CREAM, SAGE, ROSE, PALE_BLUE]
ROOM_W, ROOM_H = 1024, 1820
VIEW_W, VIEW_H = 768, 1365
FLOOR_Y = 1170          # room pixel row where the floor starts (world y = -2.6)
SKIRT_H = 34
INK = OUTLINE


class Pic:
    """One picture under construction: its defs (with unique ids) and body parts."""

    def __init__(self, w, h, key):
        self.w, self.h, self.key = w, h, key
        self.defs = []
        self.parts = []
        self.n = 0

    def uid(self, stem):
        self.n += 1
        return f"{self.key}_{stem}{self.n}"

    def add(self, *parts):
        self.parts.extend(parts)

    def vgrad(self, top, bottom):
        gid = self.uid("g")
        self.defs.append(vgrad(gid, top, bottom))
        return f"url(#{gid})"

    def lgrad(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("l")
        self.defs.append(linear_gradient(gid, stops, x1, y1, x2, y2))
        return f"url(#{gid})"

    def rgrad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("r")
        self.defs.append(radial_gradient(gid, stops, cx, cy, r, fx, fy))
        return f"url(#{gid})"

    def rgrad_at(self, stops, cx, cy, r):
        """Radial gradient in picture pixels (not relative to the shape)."""
        gid = self.uid("u")
        self.defs.append(radial_gradient(gid, stops, cx, cy, r).replace(
            "<radialGradient", '<radialGradient gradientUnits="userSpaceOnUse"', 1))
        return f"url(#{gid})"

    def blur(self, std):
        fid = self.uid("b")
        self.defs.append(blur_filter(fid, std))
        return f"url(#{fid})"

    def shadow(self, dy=6, std=6, opacity=0.18):
        # Built from blur + offset: this librsvg draws nothing for feDropShadow.
        fid = self.uid("s")
        self.defs.append(f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
                         f'<feGaussianBlur in="SourceAlpha" stdDeviation="{num(std)}"/>'
                         f'<feOffset dy="{num(dy)}"/><feComponentTransfer><feFuncA type="linear" '
                         f'slope="{num(opacity)}"/></feComponentTransfer>'
                         f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{fid})"

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def pattern(self, w, h, body):
        pid = self.uid("p")
        self.defs.append(f'<pattern id="{pid}" width="{num(w)}" height="{num(h)}" '
                         f'patternUnits="userSpaceOnUse">{body}</pattern>')
        return f"url(#{pid})"

    def doc(self):
        return svg(self.w, self.h, "".join(self.parts), "".join(self.defs))


def rpx(x, y):
    """World units -> room pixel."""
    return 512 + 100 * x, 910 - 100 * y


def obj_box(name):
    """(x0, y0, x1, y1) room pixels of a room object in layout.OBJ."""
    for n, _room, (x, y), w, h, _what in layout.OBJ:
        if n == name:
            cx, cy = rpx(x, y)
            return cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    raise KeyError(name)


def jtext(x, y, s, size, color=INK, anchor="middle", stroke=None, sw=0, **kw):
    """Text in IPA Gothic; with a stroke painted under the fill for bold, outlined titles."""
    if stroke:
        kw.update(stroke=stroke, stroke_width=sw, stroke_linejoin="round", paint_order="stroke")
    return text(x, y, s, size, color, anchor, **kw)


def wobble(points, rnd, amp):
    return [(x + rnd.uniform(-amp, amp), y + rnd.uniform(-amp, amp)) for x, y in points]


def smooth_path(points, closed=True):
    """A smooth path through points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    pts = points
    d = f"M{num(pts[0][0])},{num(pts[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{num(c1[0])},{num(c1[1])} {num(c2[0])},{num(c2[1])} {num(p2[0])},{num(p2[1])}"
    return d + (" Z" if closed else "")


# ---------------------------------------------------------------- surfaces

def wood_planks(p, x, y, w, h, base=WOOD, vertical=True, plank=90, seed=1, grain=True,
                outline=True):
    """Planks with gentle colour variation, joints and a few grain strokes."""
    rnd = random.Random(seed)
    out = [rect(x, y, w, h, fill=p.vgrad(lighter(base, 0.08), darker(base, 0.06)))]
    length = w if vertical else h
    n = max(1, round(length / plank))
    step = length / n
    for i in range(n):
        tone = rnd.uniform(-0.07, 0.07)
        col = lighter(base, tone) if tone > 0 else darker(base, -tone)
        if vertical:
            px0 = x + i * step
            out.append(rect(px0, y, step, h, fill=col, opacity=0.55))
            if i:
                out.append(line(px0, y, px0, y + h, stroke=darker(base, 0.28), sw=3, cap="butt"))
        else:
            py0 = y + i * step
            out.append(rect(x, py0, w, step, fill=col, opacity=0.55))
            if i:
                out.append(line(x, py0, x + w, py0, stroke=darker(base, 0.28), sw=3, cap="butt"))
        if grain:
            for _ in range(3):
                if vertical:
                    gx = x + i * step + rnd.uniform(0.2, 0.8) * step
                    gy0 = y + rnd.uniform(0, 0.6) * h
                    gl = rnd.uniform(0.15, 0.4) * h
                    d = (f"M{num(gx)},{num(gy0)} q{num(rnd.uniform(-8, 8))},{num(gl / 2)} "
                         f"0,{num(gl)}")
                else:
                    gy = y + i * step + rnd.uniform(0.25, 0.75) * step
                    gx0 = x + rnd.uniform(0, 0.6) * w
                    gl = rnd.uniform(0.15, 0.4) * w
                    d = (f"M{num(gx0)},{num(gy)} q{num(gl / 2)},{num(rnd.uniform(-6, 6))} "
                         f"{num(gl)},0")
                out.append(path(d, stroke=darker(base, 0.2), sw=2.5, opacity=0.45,
                                stroke_linecap="round"))
    if outline:
        out.append(rect(x, y, w, h, stroke=INK, sw=5))
    return "".join(out)


def wall(p, x, y, w, h, colour, pattern="stripes"):
    """A wall with one soft vertical gradient and a faint wallpaper pattern."""
    out = [rect(x, y, w, h, fill=p.vgrad(lighter(colour, 0.1), darker(colour, 0.06)))]
    tone = darker(colour, 0.06)
    if pattern == "stripes":
        pat = p.pattern(64, 64, rect(0, 0, 22, 64, fill=tone, opacity=0.35))
    elif pattern == "dots":
        pat = p.pattern(72, 72, circle(18, 18, 4, fill=tone, opacity=0.6) +
                        circle(54, 54, 4, fill=tone, opacity=0.6))
    elif pattern == "diamonds":
        pat = p.pattern(80, 80, polygon([(40, 28), (52, 40), (40, 52), (28, 40)], fill=tone,
                                        opacity=0.45))
    elif pattern == "leaves":
        leaf = (path("M20,30 q10,-14 20,0 q-10,14 -20,0z", fill=tone, opacity=0.55) +
                path("M60,70 q10,-14 20,0 q-10,14 -20,0z", fill=tone, opacity=0.55))
        pat = p.pattern(80, 80, leaf)
    else:
        pat = None
    if pat:
        out.append(rect(x, y, w, h, fill=pat))
    return "".join(out)


def floor(p, y0, w, h_total, base=WOOD, vp=(512, 520), seed=3):
    """Wooden floor boards running towards the viewer from row y0 down to h_total."""
    rnd = random.Random(seed)
    h = h_total - y0
    out = [rect(0, y0, w, h, fill=p.vgrad(darker(base, 0.12), lighter(base, 0.05)))]
    vx, vy = vp
    spacing = 74
    k = (h_total - vy) / (y0 - vy)
    xs = [vx + i * spacing for i in range(-12, 13)]
    seam = darker(base, 0.3)
    for i, x0 in enumerate(xs):
        x1 = vx + (x0 - vx) * k
        if i % 2 == 0:
            # alternate boards a little darker for rhythm
            nx0 = x0 + spacing
            nx1 = vx + (nx0 - vx) * k
            out.append(polygon([(x0, y0), (nx0, y0), (nx1, h_total), (x1, h_total)],
                               fill=darker(base, 0.05), opacity=0.6))
        out.append(line(x0, y0, x1, h_total, stroke=seam, sw=3, cap="butt", opacity=0.8))
    # staggered cross joints
    for j, x0 in enumerate(xs[:-1]):
        nx0 = x0 + spacing
        for t in (rnd.uniform(0.15, 0.45), rnd.uniform(0.6, 0.9)):
            yy = y0 + t * h
            kk = (yy - vy) / (y0 - vy)
            a = vx + (x0 - vx) * kk
            b = vx + (nx0 - vx) * kk
            out.append(line(a, yy, b, yy, stroke=seam, sw=3, cap="butt", opacity=0.7))
    # soft shade along the wall and a bright sheen further out
    out.append(rect(0, y0, w, 70, fill=p.lgrad([(0, "#000000", 0.22), (1, "#000000", 0)])))
    return "".join(out)


def skirting(y, w, colour=None):
    colour = colour or lighter(WOOD, 0.35)
    return (rect(-10, y, w + 20, SKIRT_H, fill=colour, stroke=INK, sw=4) +
            line(0, y + 9, w, y + 9, stroke=darker(colour, 0.2), sw=2.5, cap="butt"))


def picture_rail(y, w, colour=None):
    colour = colour or lighter(WOOD, 0.25)
    return (rect(-10, y, w + 20, 16, fill=colour, stroke=INK, sw=3.5) +
            line(0, y + 16, w, y + 16, stroke="#000000", sw=4, opacity=0.08, cap="butt"))


def crown(p, w, colour):
    return (rect(-10, -10, w + 20, 56, fill=lighter(colour, 0.45), stroke=INK, sw=4) +
            rect(-10, 46, w + 20, 10, fill="#000000", opacity=0.06))


def ceiling_light(p, w, h, cx, cy, r, opacity=0.45):
    """A broad, soft pool of light on the wall."""
    g = p.rgrad([(0, "#fffaf0", opacity), (0.6, "#fffaf0", opacity * 0.35), (1, "#fffaf0", 0)])
    return ellipse(cx, cy, r, r * 1.15, fill=g)


def frame(p, x, y, w, h, inner, colour=WOOD_DARK, mat=PAPER, bw=12):
    """A framed small picture; inner(x, y, w, h) draws the artwork."""
    ix, iy, iw, ih = x + bw, y + bw, w - 2 * bw, h - 2 * bw
    cl = p.clip(rect(ix, iy, iw, ih))
    return group(
        rect(x, y, w, h, fill=colour, stroke=INK, sw=4, rx=4) +
        rect(ix, iy, iw, ih, fill=mat) +
        group(inner(ix, iy, iw, ih), clip_path=cl) +
        rect(ix, iy, iw, ih, stroke=darker(colour, 0.3), sw=2.5),
        filter=p.shadow(5, 4, 0.16))


def art_hills(x, y, w, h):
    return (rect(x, y, w, h, fill="#bfe0f0") + circle(x + w * 0.75, y + h * 0.3, h * 0.14, fill=YELLOW) +
            path(f"M{x},{y + h * 0.7} Q{x + w * 0.3},{y + h * 0.4} {x + w * 0.6},{y + h * 0.65} "
                 f"T{x + w},{y + h * 0.6} V{y + h} H{x}Z", fill=GREEN) +
            path(f"M{x},{y + h * 0.85} Q{x + w * 0.5},{y + h * 0.65} {x + w},{y + h * 0.82} V{y + h} H{x}Z",
                 fill=darker(GREEN, 0.15)))


def art_sea(x, y, w, h):
    return (rect(x, y, w, h, fill="#f7e1c0") + circle(x + w * 0.35, y + h * 0.45, h * 0.16, fill="#f4a259") +
            rect(x, y + h * 0.55, w, h * 0.45, fill=BLUE) +
            path(f"M{x},{y + h * 0.7} q{w * 0.125},-8 {w * 0.25},0 t{w * 0.25},0 t{w * 0.25},0 t{w * 0.25},0",
                 stroke=lighter(BLUE, 0.5), sw=3))


def art_flower(x, y, w, h):
    cx, cy = x + w / 2, y + h * 0.42
    petals = "".join(circle(cx + math.cos(a) * h * 0.13, cy + math.sin(a) * h * 0.13, h * 0.1, fill=PINK)
                     for a in [i * math.pi / 3 for i in range(6)])
    return (rect(x, y, w, h, fill="#fdf3e1") + line(cx, cy, cx, y + h, stroke=GREEN, sw=4) +
            petals + circle(cx, cy, h * 0.08, fill=YELLOW))


def art_abstract(x, y, w, h):
    return (rect(x, y, w, h, fill="#fbefe0") + circle(x + w * 0.35, y + h * 0.4, h * 0.22, fill=RED, opacity=0.85) +
            rect(x + w * 0.45, y + h * 0.35, w * 0.4, h * 0.45, fill=BLUE, opacity=0.85) +
            polygon([(x + w * 0.15, y + h * 0.9), (x + w * 0.4, y + h * 0.55), (x + w * 0.65, y + h * 0.9)],
                    fill=YELLOW, opacity=0.9))


def art_boat(x, y, w, h):
    return (rect(x, y, w, h, fill="#d8ecf4") + rect(x, y + h * 0.62, w, h * 0.38, fill=lighter(BLUE, 0.2)) +
            path(f"M{x + w * 0.25},{y + h * 0.62} h{w * 0.5} l-{w * 0.08},{h * 0.12} h-{w * 0.34}z", fill=RED) +
            polygon([(x + w * 0.5, y + h * 0.2), (x + w * 0.5, y + h * 0.58), (x + w * 0.75, y + h * 0.58)],
                    fill=WHITE, stroke=INK, sw=2))


def plant_pot(p, cx, base_y, scale=1.0, pot=None, leaf=GREEN, seed=5):
    """A potted leafy plant standing on base_y."""
    rnd = random.Random(seed)
    pot = pot or "#d9825b"
    s = scale
    out = []
    # leaves
    for i in range(7):
        a = math.radians(-150 + i * 20 + rnd.uniform(-6, 6))
        ln = (70 + rnd.uniform(-10, 25)) * s
        bx, by = cx, base_y - 60 * s
        tx, ty = bx + math.cos(a) * ln, by + math.sin(a) * ln
        nx, ny = -math.sin(a) * 18 * s, math.cos(a) * 18 * s
        mx, my = (bx + tx) / 2, (by + ty) / 2
        col = leaf if i % 2 else darker(leaf, 0.15)
        out.append(path(f"M{num(bx)},{num(by)} Q{num(mx + nx)},{num(my + ny)} {num(tx)},{num(ty)} "
                        f"Q{num(mx - nx)},{num(my - ny)} {num(bx)},{num(by)}Z",
                        fill=col, stroke=INK, sw=3.5))
    out.append(ellipse(cx, base_y, 48 * s, 8 * s, fill="#000000", opacity=0.15))
    out.append(path(f"M{num(cx - 40 * s)},{num(base_y - 64 * s)} h{num(80 * s)} l-{num(8 * s)},{num(64 * s)} "
                    f"h-{num(64 * s)}Z", fill=pot, stroke=INK, sw=4))
    out.append(rect(cx - 46 * s, base_y - 72 * s, 92 * s, 16 * s, fill=lighter(pot, 0.15), stroke=INK, sw=4, rx=4))
    return "".join(out)


# ---------------------------------------------------------------- rooms

RAIL_Y = 205


def room_shell(p, r, pattern):
    colour = WALLS[r]
    p.add(wall(p, 0, 0, ROOM_W, FLOOR_Y, colour, pattern))
    p.add(ceiling_light(p, ROOM_W, ROOM_H, 512, 420, 640, 0.3))
    p.add(crown(p, ROOM_W, colour))
    p.add(picture_rail(RAIL_Y, ROOM_W))
    p.add(floor(p, FLOOR_Y, ROOM_W, ROOM_H, seed=10 + r))
    p.add(rect(0, FLOOR_Y - 24, ROOM_W, 24, fill=p.lgrad([(0, "#000000", 0), (1, "#000000", 0.1)])))
    p.add(skirting(FLOOR_Y - SKIRT_H, ROOM_W))


def room_vignette(p):
    p.add(rect(0, 0, ROOM_W, ROOM_H, fill=p.rgrad([(0.55, "#000000", 0), (1, "#3b2f2a", 0.22)],
                                                     cx=0.5, cy=0.45, r=0.75)))


def animal_bird(cx, cy, s):
    return (ellipse(cx, cy, 26 * s, 20 * s, fill="#6fb3e0", stroke=INK, sw=3) +
            circle(cx + 18 * s, cy - 14 * s, 13 * s, fill="#6fb3e0", stroke=INK, sw=3) +
            polygon([(cx + 29 * s, cy - 17 * s), (cx + 41 * s, cy - 13 * s), (cx + 29 * s, cy - 9 * s)],
                    fill=YELLOW, stroke=INK, sw=2.5) +
            path(f"M{num(cx - 10 * s)},{num(cy - 4 * s)} q{num(12 * s)},{num(-4 * s)} {num(18 * s)},{num(8 * s)}",
                 stroke=INK, sw=3) +
            polygon([(cx - 24 * s, cy - 4 * s), (cx - 42 * s, cy - 14 * s), (cx - 38 * s, cy + 4 * s)],
                    fill="#4f97c9", stroke=INK, sw=2.5) +
            circle(cx + 21 * s, cy - 17 * s, 2.6 * s, fill=INK) +
            line(cx - 4 * s, cy + 19 * s, cx - 6 * s, cy + 28 * s, sw=2.5) +
            line(cx + 6 * s, cy + 19 * s, cx + 6 * s, cy + 28 * s, sw=2.5))


def animal_cat(cx, cy, s):
    c = "#f0a04b"
    return (ellipse(cx - 2 * s, cy + 8 * s, 24 * s, 20 * s, fill=c, stroke=INK, sw=3) +
            path(f"M{num(cx - 24 * s)},{num(cy + 16 * s)} q{num(-18 * s)},{num(-4 * s)} {num(-14 * s)},{num(-26 * s)}",
                 stroke=INK, sw=7) +
            path(f"M{num(cx - 24 * s)},{num(cy + 16 * s)} q{num(-18 * s)},{num(-4 * s)} {num(-14 * s)},{num(-26 * s)}",
                 stroke=c, sw=3.5) +
            polygon([(cx - 8 * s, cy - 22 * s), (cx - 12 * s, cy - 38 * s), (cx + 1 * s, cy - 28 * s)],
                    fill=c, stroke=INK, sw=3) +
            polygon([(cx + 12 * s, cy - 22 * s), (cx + 16 * s, cy - 38 * s), (cx + 3 * s, cy - 28 * s)],
                    fill=c, stroke=INK, sw=3) +
            circle(cx + 2 * s, cy - 16 * s, 16 * s, fill=c, stroke=INK, sw=3) +
            circle(cx - 4 * s, cy - 18 * s, 2.6 * s, fill=INK) + circle(cx + 8 * s, cy - 18 * s, 2.6 * s, fill=INK) +
            path(f"M{num(cx - 1 * s)},{num(cy - 11 * s)} q{num(3 * s)},{num(3 * s)} {num(6 * s)},0", stroke=INK, sw=2))


def animal_fish(cx, cy, s):
    c = "#7fc8c0"
    return (path(f"M{num(cx - 26 * s)},{num(cy)} Q{num(cx)},{num(cy - 24 * s)} {num(cx + 26 * s)},{num(cy)} "
                 f"Q{num(cx)},{num(cy + 24 * s)} {num(cx - 26 * s)},{num(cy)}Z", fill=c, stroke=INK, sw=3) +
            polygon([(cx - 22 * s, cy), (cx - 40 * s, cy - 15 * s), (cx - 40 * s, cy + 15 * s)],
                    fill=darker(c, 0.1), stroke=INK, sw=3) +
            circle(cx + 13 * s, cy - 4 * s, 3 * s, fill=INK) +
            path(f"M{num(cx + 2 * s)},{num(cy - 12 * s)} q{num(5 * s)},{num(12 * s)} 0,{num(24 * s)}",
                 stroke=darker(c, 0.3), sw=2.5))


def animal_dog(cx, cy, s):
    c, e = "#fbf7f0", "#9b6b43"
    return (ellipse(cx, cy + 10 * s, 25 * s, 19 * s, fill=c, stroke=INK, sw=3) +
            circle(cx + 4 * s, cy - 14 * s, 17 * s, fill=c, stroke=INK, sw=3) +
            ellipse(cx - 11 * s, cy - 10 * s, 7 * s, 13 * s, fill=e, stroke=INK, sw=3) +
            ellipse(cx + 19 * s, cy - 10 * s, 7 * s, 13 * s, fill=e, stroke=INK, sw=3) +
            circle(cx - 1 * s, cy - 17 * s, 2.6 * s, fill=INK) + circle(cx + 10 * s, cy - 17 * s, 2.6 * s, fill=INK) +
            ellipse(cx + 4.5 * s, cy - 9 * s, 4 * s, 3 * s, fill=INK) +
            path(f"M{num(cx + 24 * s)},{num(cy + 6 * s)} q{num(14 * s)},{num(-6 * s)} {num(12 * s)},{num(-20 * s)}",
                 stroke=INK, sw=3))


def paw(cx, cy, s, col, rot=0):
    body = (ellipse(0, 3 * s, 6 * s, 5 * s, fill=col) +
            "".join(circle(dx * s, -5 * s, 2.4 * s, fill=col) for dx in (-5.5, 0, 5.5)))
    return group(body, transform=f"translate({num(cx)} {num(cy)}) rotate({num(rot)})")


def poster(p, x0, y0, w, h):
    """The animal parade: bird -> cat -> fish -> dog, left to right along paw prints."""
    out = [rect(x0 + 8, y0 + 10, w, h, fill="#000000", opacity=0.14, rx=6)]
    out.append(rect(x0, y0, w, h, fill="#fdf6e6", stroke=INK, sw=5, rx=6))
    out.append(rect(x0 + 12, y0 + 12, w - 24, h - 24, stroke=lighter(WOOD, 0.2), sw=3, rx=4))
    # pins
    out.append(circle(x0 + 22, y0 + 20, 7, fill=RED, stroke=INK, sw=2.5))
    out.append(circle(x0 + w - 22, y0 + 20, 7, fill=RED, stroke=INK, sw=2.5))
    # bunting across the top
    flags = [RED, YELLOW, BLUE, GREEN, PINK, YELLOW]
    out.append(path(f"M{x0 + 30},{y0 + 36} Q{x0 + w / 2},{y0 + 58} {x0 + w - 30},{y0 + 36}", stroke=INK, sw=2))
    for i, c in enumerate(flags):
        t = (i + 0.5) / len(flags)
        fx = x0 + 30 + t * (w - 60)
        fy = y0 + 36 + 22 * 4 * t * (1 - t)
        out.append(polygon([(fx - 12, fy), (fx + 12, fy), (fx, fy + 20)], fill=c, stroke=INK, sw=2))
    # ground band and the parade row
    row_y = y0 + 128
    out.append(rect(x0 + 12, row_y + 38, w - 24, 44, fill="#e8f0d8"))
    xs = [x0 + 46 + i * (w - 92) / 3 for i in range(4)]
    drawers = [animal_bird, animal_cat, animal_fish, animal_dog]
    s = 0.8
    for i, (ax, fn) in enumerate(zip(xs, drawers)):
        out.append(circle(ax, row_y, 28, fill=WHITE, stroke=lighter(INK, 0.55), sw=2.5))
        out.append(fn(ax, row_y + 2, s))
    # paw path under the row with arrows between the animals
    py = row_y + 60
    for i in range(3):
        a, b = xs[i] + 10, xs[i + 1] - 10
        for k in range(3):
            t = (k + 0.5) / 3.2
            out.append(paw(a + t * (b - a), py + (-5 if k % 2 else 5), 1.0, WOOD_DARK, 90))
        mx = (xs[i] + xs[i + 1]) / 2
        out.append(polygon([(mx - 5, row_y - 7), (mx + 5, row_y), (mx - 5, row_y + 7)], fill=RED))
    out.append(polygon([(xs[3] + 8, py - 8), (xs[3] + 22, py), (xs[3] + 8, py + 8)], fill=RED))
    # a cheerful sun in the calm lower part
    sy = y0 + h - 46
    out.append(circle(x0 + w - 56, sy, 18, fill=YELLOW, stroke=INK, sw=3))
    for k in range(8):
        a = k * math.pi / 4
        out.append(line(x0 + w - 56 + math.cos(a) * 24, sy + math.sin(a) * 24,
                        x0 + w - 56 + math.cos(a) * 31, sy + math.sin(a) * 31, stroke=BRASS_DARK, sw=3))
    out.append(path(f"M{x0 + 40},{sy + 12} q18,-30 36,0 q18,-30 36,0", stroke=lighter(BLUE, 0.2), sw=4))
    return "".join(out)


def doormat(p, x0, x1, y0, y1, col):
    inset = 18
    return (polygon([(x0 + inset, y0), (x1 - inset, y0), (x1, y1), (x0, y1)], fill="#000000", opacity=0.12,
                    transform="translate(0 6)") +
            polygon([(x0 + inset, y0), (x1 - inset, y0), (x1, y1), (x0, y1)], fill=col, stroke=INK, sw=4) +
            polygon([(x0 + inset + 14, y0 + 8), (x1 - inset - 14, y0 + 8), (x1 - 16, y1 - 8), (x0 + 16, y1 - 8)],
                    stroke=lighter(col, 0.35), sw=3))


def bunting(p, x0, x1, y, sag, colours):
    out = [path(f"M{x0},{y} Q{(x0 + x1) / 2},{y + 2 * sag} {x1},{y}", stroke=INK, sw=3)]
    n = len(colours)
    for i, c in enumerate(colours):
        t = (i + 0.5) / n
        fx = x0 + t * (x1 - x0)
        fy = y + 4 * sag * t * (1 - t)
        out.append(polygon([(fx - 20, fy - 2), (fx + 20, fy - 2), (fx, fy + 40)], fill=c, stroke=INK, sw=3))
    return "".join(out)


def rug(p, cx, cy, rx, ry, col, col2):
    return (ellipse(cx, cy + 6, rx, ry, fill="#000000", opacity=0.12) +
            ellipse(cx, cy, rx, ry, fill=col, stroke=INK, sw=4) +
            ellipse(cx, cy, rx * 0.78, ry * 0.7, stroke=col2, sw=8) +
            ellipse(cx, cy, rx * 0.5, ry * 0.42, fill=col2, opacity=0.5))


def wall_shelf(p, x0, x1, y):
    return (rect(x0, y, x1 - x0, 18, fill=WOOD_LIGHT, stroke=INK, sw=4, rx=3) +
            rect(x0, y + 18, x1 - x0, 8, fill="#000000", opacity=0.1) +
            polygon([(x0 + 24, y + 18), (x0 + 24, y + 52), (x0 + 52, y + 18)], fill=WOOD, stroke=INK, sw=3) +
            polygon([(x1 - 24, y + 18), (x1 - 24, y + 52), (x1 - 52, y + 18)], fill=WOOD, stroke=INK, sw=3))


def jar(cx, base, w, h, col):
    return (rrect(cx - w / 2, base - h, w, h, 10, fill=col, stroke=INK, sw=3.5) +
            rect(cx - w / 2 + 4, base - h - 10, w - 8, 12, fill=darker(col, 0.2), stroke=INK, sw=3, rx=3) +
            rect(cx - w / 2 + 8, base - h + 14, 7, h - 30, fill=WHITE, opacity=0.35, rx=3))


def brushes_jar(cx, base):
    out = []
    for dx, hgt, tip in ((-14, 120, RED), (0, 140, BLUE), (14, 112, YELLOW)):
        tx = cx + dx * 1.6
        out.append(line(cx + dx * 0.4, base - 40, tx, base - hgt, stroke=WOOD_DARK, sw=6))
        out.append(ellipse(tx, base - hgt - 6, 6, 12, fill=tip, stroke=INK, sw=2.5))
    out.append(rrect(cx - 28, base - 62, 56, 62, 8, fill="#e3eef3", stroke=INK, sw=3.5))
    return "".join(out)


def poster_box():
    """(x0, y0, x1, y1) room pixels of room 0's poster (layout.py: Main_0)."""
    cx, cy = rpx(3.52, 3.65)
    return cx - 140, cy - 145, cx + 140, cy + 145


def room_0(p):
    room_shell(p, 0, "stripes")
    # The poster right of the door, above the wall cabinet: clear of every object and
    # below the top bar at every screen shape.
    x0, y0, x1, y1 = poster_box()
    p.add(poster(p, x0, y0, x1 - x0, y1 - y0))
    p.add(bunting(p, 596, 1034, RAIL_Y + 16, 26, [YELLOW, RED, BLUE, GREEN, PINK, YELLOW, RED]))
    p.add(doormat(p, 280, 544, 1184, 1248, "#c9674f"))   # under the door
    room_vignette(p)


def bookshelf(p, x0, y0, w, h):
    """Room 1's tall bookshelf; its top holds three bottles, the second board is kept free
    where the ShapeBox sprite stands."""
    rnd = random.Random(7)
    out = []
    top = y0 + 100                  # carcass top; bottles stand above it
    side = 22
    ix0, ix1 = x0 + 10 + side, x0 + w - 10 - side
    out.append(rect(x0 + 20, top + 14, w - 20, h - 100, fill="#000000", opacity=0.15, rx=6))
    out.append(rect(x0 + 10, top, w - 20, y0 + h - top, fill=WOOD_DARK, stroke=INK, sw=5, rx=4))
    out.append(rect(ix0, top + 24, ix1 - ix0, y0 + h - 80 - top - 24, fill=darker(WOOD_DARK, 0.35)))
    out.append(rect(x0, top - 4, w, 28, fill=WOOD, stroke=INK, sw=5, rx=4))
    # boards: the ShapeBox (world y 1.7, 180 tall) sits on the board whose top is its bottom
    box_bottom = rpx(0, 1.7)[1] + 90
    boards = [top + 150, box_bottom, box_bottom + 230]
    base_top = y0 + h - 80
    # bottles on the top board
    for bx, hgt, col in ((x0 + 120, 96, "#8e5bb5"), (x0 + 240, 118, "#ef8a3a"), (x0 + 360, 84, "#9aa0a6")):
        bw = 50
        out.append(path(f"M{bx - bw / 2},{top - 4} v-{hgt - 40} q0,-16 16,-20 v-16 h{bw - 32} v16 "
                        f"q16,4 16,20 v{hgt - 40}z", fill=col, stroke=INK, sw=4, opacity=1))
        out.append(rect(bx - 10, top - hgt - 16, 20, 14, fill=WOOD_LIGHT, stroke=INK, sw=3, rx=2))
        out.append(rect(bx - bw / 2 + 7, top - hgt + 34, 8, hgt - 50, fill=WHITE, opacity=0.35, rx=3))
        out.append(rect(bx - bw / 2 + 6, top - 52, bw - 12, 24, fill=PAPER, stroke=INK, sw=2.5, rx=2))
    # shelves and their books
    spans = [(top + 24, boards[0]), (boards[0] + 22, boards[1]), (boards[1] + 22, boards[2]),
             (boards[2] + 22, base_top)]
    book_cols = [RED, BLUE, GREEN, YELLOW, "#6b8fb5", "#c9674f", PINK, "#7a6aa8", "#e9d9b8", "#5c8d7a"]
    for si, (sa, sb) in enumerate(spans):
        ht = sb - sa
        x = ix0 + 6
        if si == 1:
            # free space around the ShapeBox: two leaning books left, a small stack right
            out.append(group(rect(ix0 + 8, sb - 150, 30, 150, fill=BLUE, stroke=INK, sw=3.5, rx=3),
                             transform=f"rotate(-8 {ix0 + 8} {sb})"))
            out.append(rect(ix0 + 36, sb - 140, 28, 140, fill=RED, stroke=INK, sw=3.5, rx=3))
            for k, c in enumerate((YELLOW, GREEN, "#6b8fb5")):
                out.append(rect(ix1 - 70 + k * 3, sb - 24 * (k + 1), 64 - k * 6, 24, fill=c, stroke=INK, sw=3.5, rx=3))
            continue
        while x < ix1 - 20:
            bw = rnd.choice((26, 30, 34, 38, 44))
            if x + bw > ix1 - 6:
                break
            bh = ht - rnd.choice((12, 18, 26, 34, 40))
            c = rnd.choice(book_cols)
            if si == 3 and x > ix0 + 250:
                break
            out.append(rect(x, sb - bh, bw, bh, fill=c, stroke=INK, sw=3.5, rx=3))
            out.append(rect(x + 5, sb - bh + 16, bw - 10, 6, fill=lighter(c, 0.45)))
            out.append(rect(x + 5, sb - 30, bw - 10, 6, fill=lighter(c, 0.45)))
            x += bw + rnd.choice((0, 2, 4))
            if rnd.random() < 0.12 and x < ix1 - 120:
                x += 26
        if si == 3:
            # a basket at the right of the bottom shelf
            bx0 = ix0 + 270
            out.append(rrect(bx0, sb - 90, ix1 - bx0 - 8, 90, 10, fill="#d8b27a", stroke=INK, sw=4))
            for k in range(1, 5):
                out.append(line(bx0 + 6, sb - 90 + k * 18, ix1 - 14, sb - 90 + k * 18,
                                stroke=darker("#d8b27a", 0.2), sw=2.5))
        if si == 0:
            out.append(plant_pot(p, ix1 - 40, sb, 0.6, seed=4))
    for by in boards:
        out.append(rect(x0 + 10, by, w - 20, 22, fill=WOOD, stroke=INK, sw=4))
        out.append(rect(ix0, by + 22, ix1 - ix0, 8, fill="#000000", opacity=0.25))
    out.append(rect(x0 + 10, base_top, w - 20, y0 + h - base_top, fill=WOOD, stroke=INK, sw=5))
    out.append(rect(x0 + 40, base_top + 18, w - 80, y0 + h - base_top - 36, stroke=darker(WOOD, 0.2), sw=3, rx=3))
    return "".join(out)


def room_1(p):
    room_shell(p, 1, "leaves")
    p.add(rug(p, 512, 1400, 420, 120, "#e9c46a", "#d9825b"))
    p.add(bookshelf(p, 42, 310, 480, 1000))
    p.add(frame(p, 650, 640, 260, 190, art_sea, colour=WOOD))
    p.add(wall_shelf(p, 640, 950, 985))
    p.add(plant_pot(p, 700, 985, 0.7, seed=11))
    p.add(jar(800, 985, 44, 70, "#9cc3d5"))
    p.add(brushes_jar(880, 985))
    room_vignette(p)


def room_2(p):
    room_shell(p, 2, "diamonds")
    # the turn arrows stand at mid-height on both sides: nothing is hung there
    p.add(plant_pot(p, 950, 1196, 1.25, pot="#5d8aa8", seed=21))
    p.add(frame(p, 422, 690, 180, 130, art_abstract, colour=WOOD_DARK))
    room_vignette(p)


def room_3(p):
    room_shell(p, 3, "dots")
    sill = rpx(0, 1.6)[1]
    # below the sill the wall is a shade deeper, like a painted dado
    p.add(rect(0, sill, ROOM_W, FLOOR_Y - sill, fill=darker(PALE_BLUE, 0.06), opacity=0.8))
    p.add(rect(-10, sill - 14, ROOM_W + 20, 18, fill=WOOD_LIGHT, stroke=INK, sw=4, rx=3))
    p.add(rect(-10, sill + 4, ROOM_W + 20, 20, fill=WOOD, stroke=INK, sw=4))
    p.add(rect(0, sill + 24, ROOM_W, 10, fill="#000000", opacity=0.1))
    p.add(frame(p, 60, 250, 150, 130, art_boat, colour=WOOD))
    p.add(frame(p, 850, 420, 130, 160, art_flower, colour=WOOD_DARK))   # below the top bar at 3:4
    p.add(frame(p, 160, 880, 160, 120, art_hills, colour=WOOD))   # clear of the turn arrow
    p.add(rug(p, 390, 1380, 380, 110, "#a8c6a0", "#f3e6cf"))
    room_vignette(p)


ROOMS = [room_0, room_1, room_2, room_3]


# ---------------------------------------------------------------- entry point

def draw(name, entry):
    kind = entry["kind"]
    if kind == "room" and name.startswith("Main_"):
        p = Pic(ROOM_W, ROOM_H, name)
        ROOMS[int(name[5:])](p)
        return p.doc()
    fn = DRAWINGS.get(name)
    if fn is None:
        return None
    p = Pic(entry["w"], entry["h"], name)
    fn(p)
    return p.doc()


DRAWINGS = {}


# ---------------------------------------------------------------- the lamp's light

def floor_lamp_light(p):
    """Drawn over room 0 (its place in layout.py): the light rises from the lamp shade
    up the wall above it and fades out below the picture rail; "7 3 5" is written on
    the wall in it, low enough to be clear of the top bar at every screen shape."""
    cx, cy = rpx(*layout.SPRITES["FloorLamp_LightON"]["pos"])
    ox, oy = cx - p.w / 2, cy - p.h / 2          # room pixel of this picture's (0, 0)
    lx, ly = layout.SPRITES["FloorLamp"]["pos"]
    sx, sy = rpx(lx, ly)
    ax, ay = sx - ox, sy - oy - 410 + 8           # the shade's top centre (lamp sprite row 8)
    warm = "#ffd27a"
    beam = p.lgrad([(0, "#fff3c4", 0.75), (0.45, warm, 0.42), (0.85, warm, 0.12), (1, warm, 0)], 0, 1, 0, 0)
    top = 30
    p.add(path(f"M{num(ax - 50)},{num(ay + 4)} C{num(ax - 90)},{num(ay - 120)} {num(ax - 160)},{num(top + 120)} "
               f"{num(ax - 150)},{top} L{num(ax + 170)},{top} C{num(ax + 170)},{num(top + 120)} "
               f"{num(ax + 90)},{num(ay - 120)} {num(ax + 50)},{num(ay + 4)}Z", fill=beam, filter=p.blur(10)))
    pool = p.rgrad([(0, "#fff6d8", 0.8), (0.6, warm, 0.35), (1, warm, 0)])
    ty = ay - 96
    p.add(ellipse(ax, ty - 30, 130, 90, fill=pool))
    # the numbers, painted by hand on the wall
    col = "#7a3b16"
    for i, (d, rot) in enumerate((("7", -4), ("3", 3), ("5", -2))):
        x = ax - 56 + i * 56
        p.add(group(jtext(0, 0, d, 84, col, stroke="#fff1c9", sw=6),
                    transform=f"translate({num(x)} {num(ty)}) rotate({rot})"))
    # glow at the shade itself
    p.add(ellipse(ax, ay + 20, 80, 36, fill=p.rgrad([(0, "#fff7d6", 0.8), (1, warm, 0)])))


DRAWINGS["FloorLamp_LightON"] = floor_lamp_light


# ---------------------------------------------------------------- close-up views
# 768 x 1365 at 75 px per unit; the view's world (0, 0) is its centre (384, 682.5).
# The game places the puzzle pieces over the middle, so that stays a calm surface.

VW, VH = VIEW_W, VIEW_H
VC = (VW / 2, VH / 2)


def vpx(x, y):
    return VW / 2 + 75 * x, VH / 2 - 75 * y


def vignette(p, strength=0.28):
    p.add(rect(0, 0, VW, VH, fill=p.rgrad([(0.5, "#000000", 0), (1, "#2a1f1a", strength)],
                                           cx=0.5, cy=0.5, r=0.72)))


def screws(p, pts, r=9):
    for x, y in pts:
        p.add(circle(x, y, r, fill=SILVER, stroke=INK, sw=3) +
              line(x - r * 0.6, y - r * 0.6, x + r * 0.6, y + r * 0.6, stroke=SILVER_DARK, sw=2.5))


def brass_corners(p, x0, y0, x1, y1, s=70):
    for cx, cy, sx, sy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        p.add(path(f"M{cx},{cy} h{sx * s} q{-sx * s * 0.35},{sy * s * 0.35} {-sx * s},{sy * s}z",
                   fill=BRASS, stroke=INK, sw=4))
        p.add(circle(cx + sx * s * 0.28, cy + sy * s * 0.28, 6, fill=BRASS_DARK, stroke=INK, sw=2))


def v_wall(p, colour, y0=0, y1=VH, pattern="stripes"):
    p.add(wall(p, 0, y0, VW, y1 - y0, colour, pattern))


def v_wood_surface(p, base, vertical=False, plank=150, seed=1):
    p.add(wood_planks(p, -10, -10, VW + 20, VH + 20, base, vertical=vertical, plank=plank,
                      seed=seed, outline=False))


def v_panel(p, x0, y0, x1, y1, colour, depth=14):
    """A raised/recessed panel moulding."""
    p.add(rrect(x0, y0, x1 - x0, y1 - y0, 10, fill=darker(colour, 0.08), stroke=INK, sw=4))
    p.add(rrect(x0 + depth, y0 + depth, x1 - x0 - 2 * depth, y1 - y0 - 2 * depth, 6,
                fill=lighter(colour, 0.06), stroke=darker(colour, 0.3), sw=3))


def view_door_lock(p):
    v_wood_surface(p, WOOD, vertical=True, plank=128, seed=2)
    p.add(rect(0, 0, 70, VH, fill=WOOD_DARK, stroke=INK, sw=5))          # the door's edge
    p.add(rect(70, 0, 14, VH, fill="#000000", opacity=0.12))
    v_panel(p, 140, 90, 700, 380, WOOD)
    v_panel(p, 140, 1010, 700, 1300, WOOD)
    # lever handle below the plate
    p.add(ellipse(600, 948, 40, 12, fill="#000000", opacity=0.18))
    p.add(rrect(570, 880, 60, 120, 24, fill=BRASS, stroke=INK, sw=5))
    p.add(rrect(470, 904, 150, 34, 17, fill=lighter(BRASS, 0.15), stroke=INK, sw=5))
    p.add(circle(600, 968, 9, fill=INK))
    vignette(p)


def view_exit(p):
    p.add(rect(0, 0, VW, VH, fill=p.rgrad([(0, "#ffffff"), (0.35, "#fff6d6"), (0.7, "#ffd98a"), (1, "#f2b25c")],
                                          cx=0.5, cy=0.45, r=0.75)))
    for k in range(9):                               # soft rays
        a = math.radians(-80 + k * 20)
        x1, y1 = 384 + math.cos(a) * 1200, 600 + math.sin(a) * 1200
        x2, y2 = 384 + math.cos(a + 0.09) * 1200, 600 + math.sin(a + 0.09) * 1200
        p.add(polygon([(384, 600), (x1, y1), (x2, y2)], fill="#ffffff", opacity=0.18))
    # threshold and floor catching the light
    p.add(polygon([(110, 1150), (658, 1150), (768, 1365), (0, 1365)], fill=p.vgrad("#f4d29a", "#d9a066")))
    p.add(rect(110, 1136, 548, 22, fill=lighter(WOOD, 0.35), stroke=INK, sw=4))
    # the door frame around the opening
    p.add(rect(-10, -10, 120, VH + 20, fill=WOOD_DARK, stroke=INK, sw=5))
    p.add(rect(658, -10, 120, VH + 20, fill=WOOD_DARK, stroke=INK, sw=5))
    p.add(rect(-10, -10, VW + 20, 140, fill=WOOD_DARK, stroke=INK, sw=5))
    p.add(rect(110, 130, 548, 1010, stroke=darker(WOOD_DARK, 0.3), sw=6))
    p.add(rect(0, 0, VW, VH, fill=p.rgrad([(0, "#ffffff", 0.5), (0.6, "#fff3d0", 0.15), (1, "#fff3d0", 0)],
                                          cx=0.5, cy=0.45, r=0.6)))


def view_desk(p):
    v_wall(p, CREAM, 0, 360)
    p.add(rect(0, 330, VW, 30, fill="#000000", opacity=0.08))
    p.add(wood_planks(p, -10, 350, VW + 20, 300, WOOD_LIGHT, vertical=False, plank=100, seed=4, outline=False))
    p.add(rect(-10, 350, VW + 20, 300, stroke=INK, sw=5))
    p.add(rect(-10, 640, VW + 20, 44, fill=WOOD, stroke=INK, sw=5))
    p.add(rect(-10, 684, VW + 20, VH - 684 + 10, fill=p.vgrad(WOOD, darker(WOOD, 0.15)), stroke=INK, sw=5))
    p.add(rect(0, 684, VW, 20, fill="#000000", opacity=0.15))
    # pencil cup at the back right of the desk top
    p.add(ellipse(660, 600, 60, 14, fill="#000000", opacity=0.15))
    p.add(brushes_jar(660, 600))
    # legs at the sides below the top
    p.add(rect(20, 704, 60, VH, fill=darker(WOOD, 0.08), stroke=INK, sw=4))
    p.add(rect(688, 704, 60, VH, fill=darker(WOOD, 0.08), stroke=INK, sw=4))
    vignette(p, 0.22)


def view_drawer_lock(p):
    v_wood_surface(p, WOOD, vertical=False, plank=170, seed=5)
    p.add(rrect(84, 470, 600, 420, 26, fill=darker(WOOD, 0.12), stroke=INK, sw=5))
    p.add(rrect(100, 486, 568, 388, 20, fill=lighter(WOOD, 0.05), stroke=darker(WOOD, 0.3), sw=3))
    screws(p, [(124, 510), (644, 510), (124, 850), (644, 850)])
    # the drawer pull below
    p.add(rrect(264, 990, 240, 56, 28, fill=BRASS, stroke=INK, sw=5))
    p.add(rrect(290, 1004, 188, 18, 9, fill=lighter(BRASS, 0.3)))
    vignette(p)


def view_notebook(p):
    v_wood_surface(p, WOOD_LIGHT, vertical=False, plank=140, seed=6)
    cx, cy = VC
    p.add(rrect(cx - 340, cy - 262 + 14, 680, 524, 18, fill="#000000", opacity=0.18))
    p.add(rrect(cx - 340, cy - 262, 680, 524, 18, fill="#3e7f7a", stroke=INK, sw=5))
    for side in (-1, 1):
        x0 = cx - 318 if side < 0 else cx + 4
        p.add(rect(x0, cy - 242, 314, 484, fill=PAPER, stroke=INK, sw=4, rx=6))
        for k in range(1, 12):
            yy = cy - 242 + k * 40
            p.add(line(x0 + 18, yy, x0 + 296, yy, stroke="#c9d9e8", sw=2.5))
    p.add(line(cx, cy - 250, cx, cy + 250, stroke=INK, sw=4))
    p.add(rect(cx - 14, cy - 242, 28, 484, fill="#000000", opacity=0.08))
    # the left page: a few sketches, written in pencil
    rnd = random.Random(12)
    lx = cx - 300
    for k in range(4):
        y = cy - 200 + k * 40
        p.add(path(smooth_path(wobble([(lx + 10 + j * 45, y + (j % 2) * 6) for j in range(5 + (k % 2))], rnd, 3),
                               closed=False), stroke="#8a8a8a", sw=3.5))
    p.add(path(smooth_path(wobble([(lx + 60, cy + 120), (lx + 120, cy + 40), (lx + 190, cy + 70),
                                   (lx + 240, cy + 150), (lx + 150, cy + 200), (lx + 70, cy + 180)], rnd, 4)),
               stroke="#8a8a8a", sw=4))
    p.add(circle(lx + 150, cy + 120, 22, stroke="#8a8a8a", sw=3.5))
    # a pencil resting below
    p.add(group(rect(0, 0, 300, 26, fill=YELLOW, stroke=INK, sw=4, rx=4) +
                polygon([(300, 0), (346, 13), (300, 26)], fill="#f1d3a8", stroke=INK, sw=4) +
                polygon([(330, 8), (346, 13), (330, 18)], fill=INK) +
                rect(-26, 0, 30, 26, fill=PINK, stroke=INK, sw=4, rx=4),
                transform=f"translate(300 {cy + 330}) rotate(-6)"))
    vignette(p, 0.22)


def view_page(p):
    p.add(rect(0, 0, VW, VH, fill=p.vgrad("#fffdf6", "#f5ecd8")))
    for k in range(1, 30):
        y = 60 + k * 46
        p.add(line(0, y, VW, y, stroke="#cfe0ee", sw=3, cap="butt"))
    p.add(line(120, 0, 120, VH, stroke="#f2a7a7", sw=3, cap="butt"))
    for k in range(12):                                   # binding holes
        p.add(circle(52, 120 + k * 100, 14, fill="#e3d7c2", stroke=darker("#e3d7c2", 0.3), sw=2.5))
    rnd = random.Random(31)
    ink = "#3a3f55"
    cy = 560
    xs = [254, 444, 634]
    # triangle, circle, star: drawn by hand in a row
    tri = wobble([(xs[0], cy - 74), (xs[0] + 80, cy + 66), (xs[0] - 80, cy + 66)], rnd, 3)
    p.add(path("M" + " L".join(f"{num(x)},{num(y)}" for x, y in tri) + "Z", stroke=ink, sw=10,
               stroke_linecap="round"))
    circ = [(xs[1] + math.cos(a) * (72 + rnd.uniform(-1.5, 1.5)), cy - 2 + math.sin(a) * (70 + rnd.uniform(-1.5, 1.5)))
            for a in [i * math.pi / 12 for i in range(24)]]
    p.add(path(smooth_path(circ), stroke=ink, sw=10))
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 80 if i % 2 == 0 else 34
        star.append((xs[2] + math.cos(a) * r, cy + 8 + math.sin(a) * r))
    star = wobble(star, rnd, 2.5)
    p.add(path("M" + " L".join(f"{num(x)},{num(y)}" for x, y in star) + "Z", stroke=ink, sw=9))
    p.add(jtext(424, 800, "かたちの順番", 62, ink))
    p.add(path(f"M150,830 q140,14 280,2 t260,4", stroke=RED, sw=5, opacity=0.7, stroke_linecap="round"))
    vignette(p, 0.12)


def view_move(p):
    v_wood_surface(p, WOOD_DARK, vertical=True, plank=190, seed=8)
    p.add(rrect(60, 150, 648, 1040, 24, fill=darker(WOOD_DARK, 0.35), stroke=INK, sw=6))
    p.add(rrect(86, 176, 596, 988, 16, fill=p.vgrad("#efe3cc", "#e0cfb0"), stroke=INK, sw=4))
    p.add(rect(86, 176, 596, 24, fill="#000000", opacity=0.12))
    screws(p, [(116, 206), (652, 206), (116, 1134), (652, 1134)])
    vignette(p)


def view_moon(p):
    p.add(rect(0, 0, VW, VH, fill=p.vgrad(WOOD, darker(WOOD, 0.1))))
    p.add(rrect(40, 100, 688, 1160, 30, fill=p.vgrad("#3a4f7d", NAVY), stroke=INK, sw=6))
    p.add(rrect(64, 124, 640, 1112, 22, stroke=BRASS, sw=4, opacity=0.9))
    rnd = random.Random(9)
    for _ in range(34):
        x, y = rnd.uniform(90, 680), rnd.uniform(150, 1210)
        if 150 < x < 620 and 330 < y < 1050:
            continue
        r = rnd.uniform(3, 7)
        p.add(path(f"M{num(x)},{num(y - 2 * r)} Q{num(x)},{num(y)} {num(x + 2 * r)},{num(y)} "
                   f"Q{num(x)},{num(y)} {num(x)},{num(y + 2 * r)} Q{num(x)},{num(y)} {num(x - 2 * r)},{num(y)} "
                   f"Q{num(x)},{num(y)} {num(x)},{num(y - 2 * r)}Z", fill="#fff3c4", opacity=0.9))
    # a crescent emblem at the top of the lid
    p.add(path("M384,170 a70,70 0 1,0 62,104 a56,56 0 1,1 -62,-104z", fill=YELLOW, stroke=INK, sw=4,
               transform="translate(-30 0)"))
    vignette(p)


def view_box_front(p, base, seed, trim):
    v_wood_surface(p, base, vertical=False, plank=160, seed=seed)
    p.add(rect(0, 0, VW, 90, fill=darker(base, 0.15), stroke=INK, sw=5))
    p.add(rect(0, 90, VW, 16, fill="#000000", opacity=0.15))
    p.add(rect(0, VH - 90, VW, 90, fill=darker(base, 0.15), stroke=INK, sw=5))
    brass_corners(p, 0, 0, VW, VH, 110)
    p.add(rrect(74, 300, 620, 760, 26, stroke=trim, sw=6, opacity=0.8))
    vignette(p)


def view_shape_lock(p):
    view_box_front(p, WOOD_LIGHT, 13, darker(WOOD_LIGHT, 0.3))


def view_arrow_lock(p):
    view_box_front(p, "#b9894f", 14, "#5aa469")


def view_clock(p):
    """The wall behind the clock and the base below its face that holds the battery
    cover; the face itself is the clock's sprite, laid over (centre at world (0, 1),
    radius about 277 px)."""
    v_wall(p, SAGE, pattern="leaves")
    cx, cy = vpx(0, 1.0)
    p.add(circle(cx + 4, cy + 18, 282, fill="#000000", opacity=0.16, filter=p.blur(6)))
    p.add(rrect(cx - 120, cy + 230, 240, 190, 26, fill=WOOD_DARK, stroke=INK, sw=6))
    p.add(rrect(cx - 70, cy + 310, 140, 70, 12, fill=lighter(WOOD_DARK, 0.15), stroke=INK, sw=4))
    p.add(rrect(cx - 20, cy + 334, 40, 12, 6, fill=darker(WOOD_DARK, 0.3)))
    screws(p, [(cx - 50, cy + 328), (cx + 50, cy + 362)], r=7)
    vignette(p)


def view_danboru(p):
    # The floor only: the box is its sprite, standing in the middle.
    v_wood_surface(p, WOOD, vertical=True, plank=140, seed=15)
    vignette(p)


def view_chest(p):
    v_wall(p, SAGE, 0, 760, pattern="leaves")
    p.add(skirting(726, VW))
    p.add(floor(p, 760, VW, VH, vp=(384, 300), seed=16))
    # the chest's sprite stands here: its base is at world y -1.37
    cx, cy = vpx(0, -1.37)
    p.add(ellipse(cx, cy + 2, 200, 24, fill="#000000", opacity=0.2, filter=p.blur(8)))
    vignette(p)


def view_fireplace(p):
    # bricks all round, the firebox in the middle, the flue rising above it
    brick, mortar = "#b5563f", "#d9b9a3"
    p.add(rect(0, 0, VW, VH, fill=mortar))
    rnd = random.Random(17)
    bh, bw = 46, 110
    for row in range(VH // bh + 1):
        off = (row % 2) * bw / 2
        for col in range(-1, VW // bw + 2):
            x = col * bw - off
            tone = rnd.uniform(-0.08, 0.08)
            c = lighter(brick, tone) if tone > 0 else darker(brick, -tone)
            p.add(rect(x + 3, row * bh + 3, bw - 6, bh - 6, fill=c, rx=3))
    # the fire burns at world y -2.4, above the inventory row at every screen shape
    base = vpx(0, -2.4)[1]
    p.add(path(f"M110,{base + 120} V520 Q110,300 384,300 Q658,300 658,520 V{base + 120}Z",
               fill=p.vgrad("#231815", "#3d2a22"), stroke=INK, sw=8))
    p.add(rect(250, 0, 268, 330, fill=p.vgrad("#120c0a", "#231815")))
    p.add(path("M250,0 V330 M518,0 V330", stroke=INK, sw=6))
    p.add(ellipse(384, base - 10, 250, 70, fill=p.rgrad([(0, "#ffb347", 0.7), (1, "#ff7b2e", 0)])))
    # logs and a low fire
    p.add(group(rrect(-120, -24, 240, 48, 24, fill=WOOD_DARK, stroke=INK, sw=5) +
                circle(110, 0, 20, fill=lighter(WOOD, 0.2), stroke=INK, sw=4),
                transform=f"translate(320 {base + 10}) rotate(-8)"))
    p.add(group(rrect(-120, -24, 240, 48, 24, fill=darker(WOOD_DARK, 0.1), stroke=INK, sw=5) +
                circle(-110, 0, 20, fill=lighter(WOOD, 0.2), stroke=INK, sw=4),
                transform=f"translate(450 {base + 15}) rotate(9)"))
    for fx, fh, col in ((330, 150, "#f4743b"), (440, 180, "#f4743b"), (384, 220, "#f49b3b"), (360, 130, YELLOW),
                        (420, 150, YELLOW)):
        p.add(path(f"M{fx - 40},{base} Q{fx - 46},{base - fh * 0.5} {fx},{base - fh} Q{fx + 46},{base - fh * 0.5} "
                   f"{fx + 40},{base}Z", fill=col, opacity=0.95))
    p.add(rect(60, base + 110, 648, 60, fill="#8d8580", stroke=INK, sw=6, rx=6))
    p.add(rect(0, base + 170, VW, VH - base - 170, fill="#6f6762"))
    vignette(p, 0.35)


def view_art(p):
    v_wall(p, ROSE, pattern="diamonds")
    p.add(picture_rail(150, VW))
    xs = [vpx(-3.3, 0)[0], vpx(0, 0)[0], vpx(3.3, 0)[0]]
    cy = VC[1]
    cw, ch = 225, 285
    for i, x in enumerate(xs):
        p.add(polyline([(x - 60, cy - ch / 2 + 4), (x, 166), (x + 60, cy - ch / 2 + 4)], stroke=INK, sw=3))
        p.add(circle(x, 166, 7, fill=BRASS, stroke=INK, sw=2.5))
    # the third canvas is a sprite of the same size and frame, laid over its shadow here
    p.add(rect(xs[2] - cw / 2 + 8, cy - ch / 2 + 12, cw, ch, fill="#000000", opacity=0.16, rx=4))
    for x, art in ((xs[0], art_hills), (xs[1], art_sea)):
        x0, y0 = x - cw / 2, cy - ch / 2
        p.add(rect(x0 + 8, y0 + 12, cw, ch, fill="#000000", opacity=0.16, rx=4))
        p.add(rect(x0, y0, cw, ch, fill=WHITE, stroke=INK, sw=5, rx=4))
        cl = p.clip(rect(x0 + 12, y0 + 12, cw - 24, ch - 24))
        p.add(group(art(x0 + 12, y0 + 12, cw - 24, ch - 24), clip_path=cl))
        p.add(rect(x0 + 12, y0 + 12, cw - 24, ch - 24, stroke=darker(WHITE, 0.2), sw=2))
    vignette(p, 0.2)


def view_music_box(p):
    v_wood_surface(p, WOOD_DARK, vertical=False, plank=200, seed=18)
    p.add(rrect(50, 180, 668, 1000, 30, fill=p.vgrad(WOOD, darker(WOOD, 0.08)), stroke=INK, sw=6))
    p.add(rrect(86, 216, 596, 928, 20, stroke=BRASS, sw=5))
    p.add(rrect(100, 230, 568, 900, 16, stroke=lighter(BRASS, 0.3), sw=2))
    for x, y in ((130, 260), (638, 260), (130, 1100), (638, 1100)):
        p.add(path(f"M{x},{y - 20} l20,20 l-20,20 l-20,-20z", fill=BRASS, stroke=INK, sw=3))
    # a brass rosette at the top: an ornament that reads as no clue
    for k in range(8):
        a = k * math.pi / 4
        p.add(ellipse(384 + math.cos(a) * 22, 290 + math.sin(a) * 22, 13, 8, fill=BRASS_DARK,
                      transform=f"rotate({num(math.degrees(a))} {num(384 + math.cos(a) * 22)} {num(290 + math.sin(a) * 22)})"))
    p.add(circle(384, 290, 12, fill=BRASS, stroke=BRASS_DARK, sw=3))
    vignette(p)


def view_music_card(p):
    """Inside the open music box's lid: the card with its three bars, low, high,
    middle, large enough to read at every screen shape (world y -2.6 .. 3.6)."""
    v_wood_surface(p, darker(WOOD, 0.2), vertical=False, plank=200, seed=26)
    p.add(rrect(40, 200, 688, 860, 30, fill=p.vgrad(darker(WOOD, 0.1), WOOD), stroke=INK, sw=6))
    p.add(rrect(70, 230, 628, 800, 20, stroke=BRASS, sw=5))
    x0, y0, x1, y1 = 120, 330, 648, 900
    p.add(rrect(x0 + 8, y0 + 14, x1 - x0, y1 - y0, 16, fill="#000000", opacity=0.2, filter=p.blur(6)))
    p.add(rrect(x0, y0, x1 - x0, y1 - y0, 16, fill=p.vgrad("#fffdf6", "#f3ead8"), stroke=INK, sw=5))
    for x, y in ((x0 + 26, y0 + 26), (x1 - 26, y0 + 26)):
        p.add(circle(x, y, 9, fill=BRASS, stroke=INK, sw=2.5))
    base = y1 - 90
    for x, h in ((200, 110), (384, 400), (568, 240)):           # low, high, middle
        p.add(rrect(x - 58, base - h, 116, h, 12, fill=p.vgrad("#6c8fd0", BLUE), stroke=INK, sw=5))
        p.add(rect(x - 46, base - h + 12, 14, h - 24, fill=WHITE, opacity=0.3, rx=6))
    p.add(line(x0 + 36, base, x1 - 36, base, stroke=INK, sw=5))
    vignette(p, 0.25)


def view_animal_panel(p):
    base = "#e6d3b3"
    v_wood_surface(p, WOOD, vertical=True, plank=160, seed=19)
    p.add(rrect(54, 120, 660, 1120, 24, fill=p.vgrad(lighter(base, 0.1), base), stroke=INK, sw=6))
    p.add(rrect(84, 150, 600, 1060, 16, stroke=darker(base, 0.25), sw=4))
    for y in (240, 1040):                                   # hinges on the left edge
        p.add(rrect(40, y, 34, 90, 8, fill=SILVER, stroke=INK, sw=4))
    p.add(paw(384, 1120, 3.2, darker(base, 0.2)))
    vignette(p)


def view_color_lock(p):
    base = "#c98f5e"
    v_wood_surface(p, base, vertical=False, plank=180, seed=20)
    v_panel(p, 60, 180, 708, 1180, base, 20)
    p.add(rrect(284, 220, 200, 56, 10, fill=BRASS, stroke=INK, sw=4))
    p.add(rrect(304, 236, 160, 24, 6, fill=lighter(BRASS, 0.3)))
    vignette(p)


def birdhouse(cx, top, col):
    roof = darker(col, 0.3)
    return (rect(cx - 10, top + 150, 20, 420, fill=WOOD_DARK, stroke=INK, sw=4) +
            rect(cx - 62, top + 50, 124, 130, fill=col, stroke=INK, sw=5, rx=6) +
            polygon([(cx - 84, top + 62), (cx, top - 16), (cx + 84, top + 62)], fill=roof, stroke=INK, sw=5) +
            circle(cx, top + 104, 24, fill="#2b211c", stroke=INK, sw=4) +
            rect(cx - 22, top + 144, 44, 10, fill=WOOD_LIGHT, stroke=INK, sw=3, rx=4) +
            rect(cx - 52, top + 62, 12, 100, fill=WHITE, opacity=0.25, rx=4))


def flower(cx, cy, col, r=22):
    petals = "".join(circle(cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8, r * 0.6, fill=col,
                            stroke=INK, sw=2.5) for a in [i * math.pi * 2 / 5 for i in range(5)])
    return petals + circle(cx, cy, r * 0.45, fill=YELLOW, stroke=INK, sw=2.5)


def view_garden(p):
    p.add(rect(0, 0, VW, VH, fill=p.vgrad("#8ec9ee", "#dff2fb")))
    for x, y, s in ((170, 260, 1.0), (560, 200, 0.8)):
        p.add(group(ellipse(0, 0, 70, 32, fill=WHITE) + ellipse(45, -18, 50, 34, fill=WHITE) +
                    ellipse(-40, -10, 40, 26, fill=WHITE), transform=f"translate({x} {y}) scale({s})", opacity=0.95))
    p.add(path("M0,760 Q200,680 420,740 T768,700 V1365 H0Z", fill="#9ccf84"))
    # a low hedge and a far tree on the horizon
    for k in range(7):
        p.add(circle(60 + k * 110, 752 - (k % 2) * 10, 62, fill=darker(GREEN, 0.12), stroke=INK, sw=4))
    p.add(rect(0, 752, VW, 60, fill=darker(GREEN, 0.12)))
    p.add(circle(620, 250, 46, fill="#ffe28a", opacity=0.9))
    p.add(path("M0,880 Q300,820 768,870 V1365 H0Z", fill=p.vgrad("#7fbf6a", "#5a9e4e")))
    # the three birdhouses: green, red, blue from left to right
    for cx, col in ((198, "#3e9a4f"), (384, "#d9392f"), (570, "#2f6fd0")):
        p.add(ellipse(cx, 990, 50, 12, fill="#000000", opacity=0.15))
        p.add(birdhouse(cx, 420, col))
    rnd = random.Random(23)
    for _ in range(26):
        x, y = rnd.uniform(20, 748), rnd.uniform(1020, 1330)
        p.add(path(f"M{num(x)},{num(y)} l-6,-24 M{num(x)},{num(y)} l7,-26", stroke=darker(GREEN, 0.25), sw=3))
    for k in range(11):
        x = 40 + k * 70 + rnd.uniform(-14, 14)
        y = 1090 + (k % 3) * 70 + rnd.uniform(-12, 12)
        p.add(line(x, y, x, y + 60, stroke=darker(GREEN, 0.2), sw=4))
        p.add(flower(x, y, (PINK, YELLOW, WHITE, "#f4a259")[k % 4], 20))
    # the window frame and curtains around the view
    p.add(path(f"M0,0 H{VW} V{VH} H0Z M50,110 V1300 H718 V110Z", fill=WHITE, stroke=INK, sw=5,
               fill_rule="evenodd"))
    p.add(line(50, 110, 718, 110, stroke=INK, sw=5))
    for side in (0, 1):
        x = 0 if side == 0 else VW
        sgn = 1 if side == 0 else -1
        p.add(path(f"M{x},0 H{x + sgn * 96} Q{x + sgn * 40},420 {x + sgn * 70},700 Q{x + sgn * 96},1000 "
                   f"{x + sgn * 90},1365 H{x}Z", fill="#e9b7a8", stroke=INK, sw=5))
        p.add(path(f"M{x + sgn * 34},20 Q{x + sgn * 20},600 {x + sgn * 40},1340", stroke=darker("#e9b7a8", 0.15),
                   sw=5))
        p.add(rrect(x + sgn * 66 - 16, 680, 32, 44, 10, fill=YELLOW, stroke=INK, sw=4))
    vignette(p, 0.15)


def view_pot(p):
    v_wall(p, PALE_BLUE, 0, 940, pattern="dots")
    # the window's edge at the right, sky beyond
    p.add(rect(560, -10, 240, 800, fill=p.vgrad("#a9d6f0", "#e3f3fb"), stroke=INK, sw=6))
    p.add(rect(560, -10, 34, 800, fill=WHITE, stroke=INK, sw=5))
    p.add(rect(0, 930, VW, 40, fill=WOOD_LIGHT, stroke=INK, sw=5))
    p.add(rect(0, 970, VW, 60, fill=WOOD, stroke=INK, sw=5))
    p.add(rect(0, 1030, VW, VH, fill=darker(PALE_BLUE, 0.08)))
    p.add(rect(0, 1030, VW, 20, fill="#000000", opacity=0.12))
    # the pot, its soil opening at the view's middle (the seeds / flower go over it)
    cx, top = VC[0], 700
    p.add(ellipse(cx, 950, 190, 24, fill="#000000", opacity=0.2))
    p.add(path(f"M{cx - 170},{top + 40} L{cx - 130},950 H{cx + 130} L{cx + 170},{top + 40}Z",
               fill=p.vgrad("#d9825b", "#b8653f"), stroke=INK, sw=6))
    p.add(rrect(cx - 190, top - 10, 380, 66, 14, fill="#e0906a", stroke=INK, sw=6))
    p.add(ellipse(cx, top + 2, 168, 22, fill="#5b3a26", stroke=INK, sw=4))
    p.add(rect(cx - 128, top + 80, 18, 150, fill=WHITE, opacity=0.2, rx=8))
    vignette(p, 0.2)


def view_stand(p):
    v_wall(p, PALE_BLUE, 0, 1200, pattern="dots")
    p.add(skirting(1166, VW))
    p.add(floor(p, 1200, VW, VH, vp=(384, 700), seed=24))
    cx = VC[0]
    top = vpx(0, -2.2)[1]
    p.add(ellipse(cx + 40, 1290, 220, 24, fill="#000000", opacity=0.18))
    for dx in (-120, 120):
        p.add(polygon([(cx + dx * 0.7 - 14, top + 30), (cx + dx * 0.7 + 14, top + 30), (cx + dx + 14, 1290),
                       (cx + dx - 14, 1290)], fill=WOOD_DARK, stroke=INK, sw=5))
    p.add(rect(cx - 120, top + 240, 240, 22, fill=WOOD, stroke=INK, sw=4, rx=4))
    p.add(ellipse(cx, top + 26, 190, 26, fill=darker(WOOD, 0.1), stroke=INK, sw=5))
    p.add(rect(cx - 190, top, 380, 26, fill=WOOD))
    p.add(ellipse(cx, top, 190, 26, fill=WOOD_LIGHT, stroke=INK, sw=5))
    p.add(path(f"M{cx - 190},{top} V{top + 26} M{cx + 190},{top} V{top + 26}", stroke=INK, sw=5))
    vignette(p, 0.2)


def view_lights(p):
    v_wall(p, PALE_BLUE, pattern="dots")
    p.add(rrect(44, 150, 680, 1060, 28, fill="#000000", opacity=0.15, transform="translate(8 12)"))
    p.add(rrect(44, 150, 680, 1060, 28, fill=p.vgrad("#f4f1ea", "#dcd6ca"), stroke=INK, sw=6))
    p.add(rrect(74, 180, 620, 1000, 18, stroke="#b9b2a5", sw=4))
    screws(p, [(100, 206), (668, 206), (100, 1154), (668, 1154)])
    p.add(line(120, 700, 648, 700, stroke="#c9c2b5", sw=4))
    vignette(p, 0.2)


DRAWINGS.update({
    "DoorLockView": view_door_lock, "ExitView": view_exit, "DeskView": view_desk,
    "DrawerLockView": view_drawer_lock, "NotebookView": view_notebook, "PageView": view_page,
    "MoveView": view_move, "MoonView": view_moon, "ShapeLockView": view_shape_lock,
    "ClockView": view_clock, "DanboruView": view_danboru, "ChestView": view_chest,
    "FireplaceView": view_fireplace, "ArtView": view_art, "MusicBoxView": view_music_box,
    "MusicCardView": view_music_card,
    "AnimalPanelView": view_animal_panel, "ColorLockView": view_color_lock, "GardenView": view_garden,
    "ArrowLockView": view_arrow_lock, "PotView": view_pot, "PotView_After": view_pot, "StandView": view_stand,
    "LightsView": view_lights,
})


# ---------------------------------------------------------------- position-hint maps

MAP_LABELS = {
    "Door": "ドア", "FloorLamp": "ランプ", "Desk": "机", "EqPanel": "かべの箱", "MoonBox": "月の箱",
    "ShapeBox": "本だなの箱", "Clock": "時計", "Danboru": "ダンボール箱", "Chest": "ピンクの箱",
    "Fireplace": "だんろ", "ArtFrames": "3枚の絵", "MusicBox": "オルゴール",
    "AnimalPanel": "動物の戸だな", "ColorCabinet": "色のたな", "Window": "窓", "Cat": "ネコ",
    "Dog": "イヌ", "ArrowBox": "矢印の箱", "Pot": "植木ばち", "FlowerStand": "花台",
    "LightPanel": "ライトのパネル", "Poster": "ポスター", "Bookshelf": "本だな",
}
MAP_TINTS = [YELLOW, GREEN, PINK, BLUE, RED]
# Things painted on a wall that hints speak of: (room, name, centre, size in room px).
MAP_DECOR = [(0, "Poster", (3.52, 3.65), (280, 290)), (1, "Bookshelf", (-2.3, 1.0), (480, 1000))]
MAP_LABEL_PX = 32       # 16 pixels on a 540 x 960 screen


def map_objects(room):
    out = []
    for n, r, pos, w, h, _what in layout.OBJ:
        if r != room or n.startswith("Chain_") or n == "Bubble":
            continue
        if n.endswith(("_Open", "_After", "_Done")):
            continue
        out.append((n, pos, w, h))
    return out


def map_box(x, y, w, h):
    """(x0, y0, x1, y1) map pixels of a thing at world (x, y), w x h room pixels."""
    x0, y0 = layout.map_point(x - w / 200, y + h / 200)
    x1, y1 = layout.map_point(x + w / 200, y - h / 200)
    return x0, y0, x1, y1


def draw_map(p, room, focus=None):
    mp = layout.map_point
    p.add(rect(0, 0, 640, 640, fill=PAPER))
    p.add(rect(0, 0, 640, 640, fill=p.pattern(32, 32, path("M32,0 V32 H0", stroke="#e8dcc6", sw=1.5))))
    # the wall's name in the title band
    p.add(rrect(150, 14, 340, 58, 29, fill=WHITE, stroke=INK, sw=3.5))
    p.add(jtext(320, 56, layout.ROOM_NAMES[room], 38, INK))
    x0, y0 = mp(-5.12, layout.MAP_Y1)
    x1, y1 = mp(5.12, layout.MAP_Y0)
    fy = mp(0, -2.6)[1]
    p.add(rrect(x0 + 6, y0 + 8, x1 - x0, y1 - y0, 18, fill="#000000", opacity=0.12))
    cl = p.clip(rrect(x0, y0, x1 - x0, y1 - y0, 18))
    p.add(group(rect(x0, y0, x1 - x0, fy - y0, fill=WALLS[room]) +
                rect(x0, fy, x1 - x0, y1 - fy, fill=lighter(WOOD, 0.45)) +
                "".join(line(x0, fy + k * 22, x1, fy + k * 22, stroke=lighter(WOOD, 0.25), sw=2)
                        for k in range(1, 12)) +
                rect(x0, fy - 8, x1 - x0, 8, fill=lighter(WOOD, 0.2)), clip_path=cl))
    p.add(rrect(x0, y0, x1 - x0, y1 - y0, 18, stroke=INK, sw=5))
    labels = []
    # painted things, for orientation (dashed: not tappable themselves)
    for r, n, (x, y), (w, h) in MAP_DECOR:
        if r != room:
            continue
        bx0, by0, bx1, by1 = map_box(x, y, w, h)
        by0, by1 = max(by0, y0 + 4), min(by1, y1 - 4)
        p.add(group(rrect(bx0, by0, bx1 - bx0, by1 - by0, 10, fill=lighter(WOOD, 0.6), stroke=WOOD_DARK, sw=3,
                          stroke_dasharray="10 7"), clip_path=cl))
        # a tall thing is named at its top, a small one in its middle
        ly = by0 + 30 if by1 - by0 > 200 else (by0 + by1) / 2
        labels.append(((bx0 + bx1) / 2, ly, n, (bx0, by0, bx1, by1)))
    objs = map_objects(room)
    objs.sort(key=lambda o: -o[2] * o[3])
    for i, (n, (x, y), w, h) in enumerate(objs):
        bx0, by0, bx1, by1 = map_box(x, y, w, h)
        tint = MAP_TINTS[i % len(MAP_TINTS)]
        p.add(rrect(bx0 + 3, by0 + 4, bx1 - bx0, by1 - by0, 12, fill="#000000", opacity=0.14))
        p.add(rrect(bx0, by0, bx1 - bx0, by1 - by0, 12, fill=lighter(tint, 0.6), stroke=INK, sw=4))
        labels.append(((bx0 + bx1) / 2, (by0 + by1) / 2, n, (bx0, by0, bx1, by1)))
    size = MAP_LABEL_PX
    for cx, cy, n, box in labels:
        s = MAP_LABELS[n]
        tw = len(s) * size + 20
        cx = min(max(cx, x0 + tw / 2 + 4), x1 - tw / 2 - 4)     # inside the map
        p.add(rrect(cx - tw / 2, cy - size * 0.75, tw, size * 1.5, size * 0.75, fill=WHITE, opacity=0.94,
                    stroke=INK, sw=2.5))
        p.add(jtext(cx, cy + size * 0.36, s, size, INK))
        if n == focus:
            bx0, by0, bx1, by1 = box
            p.add(rrect(bx0 - 12, by0 - 12, bx1 - bx0 + 24, by1 - by0 + 24, 20, stroke=RED, sw=8,
                        stroke_dasharray="18 10"))


for _r in range(4):
    DRAWINGS[f"Map_{_r}"] = (lambda r: lambda p: draw_map(p, r))(_r)
for _n, (_r, _what) in layout.MAP_FOCUS.items():
    DRAWINGS[_n] = (lambda r, what: lambda p: draw_map(p, r, what))(_r, _what)


def nested_icon(name, x, y, size, key):
    """An item icon (art_objects' drawing) placed as a nested picture, its ids made
    unique with key."""
    doc = art_objects.draw(name, layout.SPRITES[name]).strip()
    doc = doc.replace('id="', f'id="{key}_').replace("url(#", f"url(#{key}_")
    head, rest = doc.split(">", 1)
    head = re.sub(r'\b(width|height)="[^"]*"', "", head)
    return f'{head} x="{num(x)}" y="{num(y)}" width="{num(size)}" height="{num(size)}">{rest}'


def draw_pos_inventory(p, first, second):
    """Where two items are combined: the inventory row holding both, the first one
    shown large in the item panel above (a second tap on a selected item opens it)."""
    p.add(rect(0, 0, 640, 640, fill=PAPER))
    p.add(rrect(150, 14, 340, 58, 29, fill=WHITE, stroke=INK, sw=3.5))
    p.add(jtext(320, 56, "持ち物", 38, INK))
    # the item panel
    p.add(rrect(190, 92, 260, 260, 26, fill=p.vgrad("#fffaf0", "#f1e2c6"), stroke=WOOD_DARK, sw=8))
    p.add(nested_icon(first, 210, 112, 220, "a"))
    # the inventory row on its dark bar (the hand points at the second slot)
    p.add(rect(0, 386, 640, 200, fill="#3b2f2a", opacity=0.85))
    for k in range(4):
        x = 44 + k * 144
        p.add(rrect(x, 410, 120, 120, 16, fill=p.vgrad("#fffaf0", "#f1e2c6"), stroke=WOOD_DARK, sw=6))
        if k < 2:
            p.add(nested_icon((first, second)[k], x + 8, 418, 104, f"s{k}"))
    p.add(rrect(38, 404, 132, 132, 20, stroke="#f0c419", sw=8))          # the selected one
    p.add(path("M104,400 Q110,366 190,330", stroke=WOOD_DARK, sw=5, stroke_dasharray="12 8"))


for _n, _pair in layout.POS_INVENTORY.items():
    DRAWINGS[_n] = (lambda pair: lambda p: draw_pos_inventory(p, *pair))(_pair)


# ---------------------------------------------------------------- full-screen UI pictures
# 1080 x 1920; the canvas centre is (540, 960).

UW, UH = 1080, 1920


def title_text(p, cx, y, s, size, fill=WHITE, stroke=INK, sw=18, shadow=True):
    out = []
    if shadow:
        out.append(group(jtext(cx, y + 10, s, size, "#000000", stroke="#000000", sw=sw), opacity=0.18,
                         filter=p.blur(6)))
    out.append(jtext(cx, y, s, size, fill, stroke=stroke, sw=sw))
    # the font has one weight; a thin stroke of the fill colour thickens the letters
    out.append(jtext(cx, y, s, size, fill, stroke=fill, sw=3))
    return "".join(out)


def ribbon(p, cx, cy, w, h, col):
    tail = 60
    return (polygon([(cx - w / 2 - tail, cy - h / 2 + 22), (cx - w / 2 + 20, cy - h / 2 + 22),
                     (cx - w / 2 + 20, cy + h / 2 + 22), (cx - w / 2 - tail, cy + h / 2 + 22),
                     (cx - w / 2 - tail + 34, cy + 22)], fill=darker(col, 0.2), stroke=INK, sw=5) +
            polygon([(cx + w / 2 + tail, cy - h / 2 + 22), (cx + w / 2 - 20, cy - h / 2 + 22),
                     (cx + w / 2 - 20, cy + h / 2 + 22), (cx + w / 2 + tail, cy + h / 2 + 22),
                     (cx + w / 2 + tail - 34, cy + 22)], fill=darker(col, 0.2), stroke=INK, sw=5) +
            rrect(cx - w / 2, cy - h / 2, w, h, 14, fill=col, stroke=INK, sw=6))


def easel(p, cx, base, art):
    out = [ellipse(cx, base + 6, 200, 22, fill="#000000", opacity=0.16)]
    out.append(polygon([(cx - 20, base - 560), (cx + 20, base - 560), (cx + 170, base), (cx + 136, base)],
                       fill=WOOD, stroke=INK, sw=5))
    out.append(polygon([(cx - 20, base - 560), (cx + 20, base - 560), (cx - 136, base), (cx - 170, base)],
                       fill=WOOD, stroke=INK, sw=5))
    out.append(rect(cx - 12, base - 600, 24, 520, fill=WOOD_DARK, stroke=INK, sw=5))
    out.append(rect(cx - 190, base - 210, 380, 26, fill=WOOD_DARK, stroke=INK, sw=5, rx=4))
    x0, y0, w, h = cx - 170, base - 560, 340, 350
    out.append(rect(x0 + 8, y0 + 10, w, h, fill="#000000", opacity=0.16))
    out.append(rect(x0, y0, w, h, fill=WHITE, stroke=INK, sw=5, rx=4))
    cl = p.clip(rect(x0 + 14, y0 + 14, w - 28, h - 28))
    out.append(group(art(x0 + 14, y0 + 14, w - 28, h - 28), clip_path=cl))
    return "".join(out)


def palette_board(cx, cy):
    return (path(f"M{cx - 90},{cy} q0,-60 90,-60 q100,0 100,50 q0,40 -50,36 q-30,-2 -30,22 q0,30 -40,30 "
                 f"q-70,0 -70,-78z", fill="#e9c98f", stroke=INK, sw=5) +
            circle(cx - 40, cy - 26, 14, fill=RED, stroke=INK, sw=3) + circle(cx + 4, cy - 36, 14, fill=YELLOW, stroke=INK, sw=3) +
            circle(cx + 48, cy - 24, 14, fill=BLUE, stroke=INK, sw=3) + circle(cx - 44, cy + 18, 14, fill=GREEN, stroke=INK, sw=3) +
            ellipse(cx + 8, cy + 6, 16, 12, fill=PAPER, stroke=INK, sw=3))


def ui_title(p):
    p.add(wall(p, 0, 0, UW, 1240, CREAM, "stripes"))
    p.add(ceiling_light(p, UW, UH, 540, 700, 700, 0.4))
    p.add(crown(p, UW, CREAM))
    # the window at the right with the morning sky
    wx0, wy0, ww, wh = 640, 660, 360, 420
    p.add(rect(wx0 - 18, wy0 - 18, ww + 36, wh + 36, fill=WHITE, stroke=INK, sw=6, rx=6))
    p.add(rect(wx0, wy0, ww, wh, fill=p.vgrad("#8ec9ee", "#e3f3fb"), stroke=INK, sw=4))
    p.add(group(ellipse(0, 0, 60, 26, fill=WHITE) + ellipse(36, -14, 40, 26, fill=WHITE), transform=f"translate({wx0 + 110} {wy0 + 110})"))
    p.add(path(f"M{wx0},{wy0 + wh - 90} Q{wx0 + 150},{wy0 + wh - 150} {wx0 + ww},{wy0 + wh - 110} V{wy0 + wh} H{wx0}Z", fill="#9ccf84"))
    p.add(line(wx0 + ww / 2, wy0, wx0 + ww / 2, wy0 + wh, stroke=WHITE, sw=14, cap="butt"))
    p.add(line(wx0, wy0 + wh / 2, wx0 + ww, wy0 + wh / 2, stroke=WHITE, sw=14, cap="butt"))
    p.add(rect(wx0 - 34, wy0 + wh + 14, ww + 68, 26, fill=WOOD_LIGHT, stroke=INK, sw=5, rx=4))
    p.add(plant_pot(p, wx0 + 60, wy0 + wh + 14, 0.8, seed=31))
    p.add(jar(wx0 + 200, wy0 + wh + 14, 50, 80, "#9cc3d5"))
    # frames at the left, the easel in the middle
    p.add(frame(p, 90, 680, 200, 160, art_boat, colour=WOOD))
    p.add(frame(p, 150, 880, 150, 190, art_flower, colour=WOOD_DARK))
    p.add(floor(p, 1240, UW, UH, vp=(540, 700), seed=32))
    p.add(rect(0, 1240 - 36, UW, 36, fill=lighter(WOOD, 0.35), stroke=INK, sw=4))
    p.add(group(rug(p, 540, 1560, 460, 170, "#e9c46a", "#e3a27a"), opacity=0.75))
    p.add(easel(p, 470, 1260, art_hills))
    p.add(brushes_jar(900, wy0 + wh + 14))
    p.add(group(palette_board(0, 0), transform="translate(190 1120) rotate(-12) scale(0.8)"))
    # the title
    p.add(ribbon(p, 540, 490, 620, 116, RED))
    # sticker-like letters: a white rim, a dark outline, one palette colour each
    for k, (ch, col) in enumerate(zip("アトリエ", (RED, "#f0a818", BLUE, GREEN))):
        x, rot = 276 + k * 176, (-4, 3, -2, 4)[k]
        p.add(group(group(jtext(0, 10, ch, 200, "#000000", stroke="#000000", sw=40), opacity=0.16,
                          filter=p.blur(6)) +
                    jtext(0, 0, ch, 200, WHITE, stroke=WHITE, sw=40) +
                    jtext(0, 0, ch, 200, col, stroke=INK, sw=14) +
                    jtext(0, 0, ch, 200, col, stroke=col, sw=4),
                    transform=f"translate({x} 400) rotate({rot}) scale(0.9)"))
    p.add(jtext(540, 524, "からの脱出", 92, WHITE, stroke=darker(RED, 0.35), sw=10))
    p.add(rect(0, 0, UW, UH, fill=p.rgrad([(0.6, "#000000", 0), (1, "#3b2f2a", 0.25)], cx=0.5, cy=0.45, r=0.75)))


def ui_ending(p):
    p.add(rect(0, 0, UW, UH, fill=p.lgrad([(0, "#2e3f66"), (0.35, "#7b5c8f"), (0.62, "#f29b78"), (0.8, "#ffd08a")])))
    p.add(circle(820, 1020, 120, fill=p.rgrad([(0, "#fff1c1"), (0.6, "#ffc46b"), (1, "#ffc46b", 0)])))
    rnd = random.Random(41)
    for _ in range(24):
        x, y = rnd.uniform(20, 1060), rnd.uniform(20, 520)
        p.add(circle(x, y, rnd.uniform(2, 4.5), fill="#fff6d8", opacity=rnd.uniform(0.5, 0.9)))
    # far hills and the town's roofs in silhouette
    p.add(path("M0,1080 Q270,980 540,1060 T1080,1020 V1920 H0Z", fill="#8a6a8f"))
    for k in range(9):
        x = k * 130 - 20
        hh = 90 + (k * 37) % 70
        p.add(rect(x, 1100 - hh, 110, hh + 40, fill="#6f557a"))
        p.add(polygon([(x - 10, 1100 - hh), (x + 55, 1100 - hh - 60), (x + 120, 1100 - hh)], fill="#6f557a"))
    p.add(rect(0, 1120, UW, 800, fill=p.vgrad("#7fa36a", "#557a4c")))
    # the studio: its front with the door open and warm light
    hx0, hy0, hw, hh = 170, 1000, 480, 420
    p.add(polygon([(hx0 - 50, hy0 + 10), (hx0 + hw / 2, hy0 - 210), (hx0 + hw + 50, hy0 + 10)], fill="#a5523f", stroke=INK, sw=6))
    p.add(rect(hx0, hy0, hw, hh, fill="#f3e6cf", stroke=INK, sw=6))
    p.add(rect(hx0 + 60, hy0 + 100, 140, 150, fill="#ffd98a", stroke=INK, sw=5))
    p.add(line(hx0 + 130, hy0 + 100, hx0 + 130, hy0 + 250, stroke=INK, sw=4))
    p.add(line(hx0 + 60, hy0 + 175, hx0 + 200, hy0 + 175, stroke=INK, sw=4))
    dx0 = hx0 + 270
    p.add(rect(dx0 - 12, hy0 + 120, 164, hh - 120 + 2, fill=WOOD_DARK, stroke=INK, sw=5))
    p.add(rect(dx0, hy0 + 132, 140, hh - 132, fill=p.vgrad("#fffbe6", "#ffd27a")))
    p.add(polygon([(dx0, hy0 + 132), (dx0 + 46, hy0 + 152), (dx0 + 46, hy0 + hh - 14), (dx0, hy0 + hh)], fill=WOOD, stroke=INK, sw=4))
    p.add(polygon([(dx0, hy0 + hh), (dx0 + 140, hy0 + hh), (dx0 + 330, UH), (dx0 - 120, UH)],
                  fill=p.vgrad("#ffe3a0", "#c9a06a"), opacity=0.85))
    p.add(ellipse(dx0 + 70, hy0 + 260, 170, 220, fill=p.rgrad([(0, "#fff6d6", 0.55), (1, "#fff6d6", 0)])))
    p.add(plant_pot(p, hx0 + 40, hy0 + hh + 4, 0.9, seed=42))
    # lamp post at the right
    p.add(rect(880, 1060, 18, 380, fill="#3b3f4a", stroke=INK, sw=4))
    p.add(polygon([(858, 1060), (920, 1060), (906, 1000), (872, 1000)], fill="#ffe28a", stroke=INK, sw=4))
    p.add(circle(889, 1030, 80, fill=p.rgrad([(0, "#fff1c1", 0.5), (1, "#fff1c1", 0)])))
    p.add(title_text(p, 540, 400, "脱出成功！", 150, "#fff3c4", INK, 22))
    p.add(jtext(540, 540, "おめでとうございます", 66, WHITE, stroke=INK, sw=10))
    for x, y, s in ((150, 260, 1), (930, 310, 0.8), (960, 640, 0.6), (120, 640, 0.7)):
        p.add(path(f"M{x},{y - 30 * s} L{x + 8 * s},{y - 8 * s} L{x + 30 * s},{y} L{x + 8 * s},{y + 8 * s} "
                   f"L{x},{y + 30 * s} L{x - 8 * s},{y + 8 * s} L{x - 30 * s},{y} L{x - 8 * s},{y - 8 * s}Z",
                   fill="#fff3c4", stroke=INK, sw=3))


def town_house(x, base, w, h, wall_col, roof_col, seed):
    rnd = random.Random(seed)
    out = [rect(x, base - h, w, h, fill=wall_col, stroke=INK, sw=5)]
    out.append(polygon([(x - 20, base - h + 4), (x + w / 2, base - h - w * 0.42), (x + w + 20, base - h + 4)],
                       fill=roof_col, stroke=INK, sw=5))
    rows = max(1, int((h - 120) // 110))
    for r in range(rows):
        for c in range(2):
            wx = x + w * (0.2 + c * 0.42)
            wy = base - h + 40 + r * 110
            lit = rnd.random() < 0.35
            out.append(rect(wx, wy, w * 0.22, 70, fill="#ffe7a3" if lit else "#bcd7e6", stroke=INK, sw=4, rx=4))
    out.append(rect(x + w * 0.38, base - 110, w * 0.24, 110, fill=WOOD_DARK, stroke=INK, sw=4, rx=4))
    return "".join(out)


def ui_home(p):
    p.add(rect(0, 0, UW, UH, fill=p.vgrad("#9fd3f0", "#f4efe2")))
    for x, y, s in ((220, 330, 1.2), (800, 250, 0.9), (620, 470, 0.7)):
        p.add(group(ellipse(0, 0, 80, 32, fill=WHITE) + ellipse(50, -20, 56, 36, fill=WHITE) +
                    ellipse(-46, -10, 44, 28, fill=WHITE), transform=f"translate({x} {y}) scale({s})", opacity=0.95))
    p.add(path("M0,900 Q300,820 600,880 T1080,850 V1100 H0Z", fill="#b9d9a8"))
    base = 1080
    houses = [(-30, 230, 420, "#f3e6cf", "#c9674f"), (210, 220, 520, "#cfdcc4", "#5c7fa3"),
              (440, 240, 440, "#ecd3cc", "#8a5a3b"), (690, 200, 560, "#d5e2ea", "#c9674f"),
              (900, 220, 460, "#f6e2b3", "#5aa469")]
    for i, (x, w, h, wc, rc) in enumerate(houses):
        p.add(town_house(x, base, w, h, wc, rc, 50 + i))
    # the atelier: its sign hangs over the door of the middle house
    p.add(rect(490, 800, 140, 60, fill=PAPER, stroke=INK, sw=4, rx=8))
    p.add(circle(530, 830, 10, fill=RED) + circle(560, 826, 10, fill=YELLOW) + circle(590, 830, 10, fill=BLUE))
    p.add(rect(0, base, UW, 40, fill="#c9c2b5", stroke=INK, sw=4))
    p.add(rect(0, base + 40, UW, UH - base, fill=p.vgrad("#b7b0a4", "#d8d2c6")))
    for k in range(8):
        p.add(rect(40 + k * 140, base + 420, 80, 16, fill=WHITE, opacity=0.5, rx=8))
    for x in (120, 960):
        p.add(rect(x - 8, 760, 16, 320, fill="#3b3f4a", stroke=INK, sw=3))
        p.add(circle(x, 750, 26, fill="#ffe7a3", stroke=INK, sw=4))
    p.add(plant_pot(p, 360, base, 0.9, seed=51))
    p.add(plant_pot(p, 780, base, 0.8, pot="#5d8aa8", seed=52))
    p.add(rrect(240, 96, 600, 96, 48, fill=WHITE, opacity=0.85, stroke=INK, sw=4))
    p.add(jtext(540, 164, "アトリエからの脱出", 54, INK))


DRAWINGS.update({"Title": ui_title, "Ending": ui_ending, "Home": ui_home})
