"""Small SVG building helpers shared by the demo game's art generators
(art_objects.py, art_scenes.py). Standard library only.

Every shape function returns one SVG element as a string; join them and hand the
result to svg(). Style keywords are common to all shapes:
  fill, stroke, sw (stroke width), opacity, and any other SVG attribute written with
  underscores for hyphens (stroke_linejoin="round" -> stroke-linejoin="round").
A value of None leaves the attribute out. Colours are strings ("#rrggbb", "none",
"url(#id)"). Numbers are written with at most two decimals so the output is stable.
"""
from xml.sax.saxutils import escape as _escape

# Palette of the demo game (docs/demo-game.md).
OUTLINE = "#3b2f2a"
CREAM = "#f3e6cf"       # room 0 wall
SAGE = "#cfdcc4"        # room 1 wall
ROSE = "#ecd3cc"        # room 2 wall
PALE_BLUE = "#d5e2ea"   # room 3 wall
WOOD = "#b07a4f"
WOOD_DARK = "#8a5a3b"
RED = "#d9534f"
YELLOW = "#f0c419"
BLUE = "#3f7cc4"
GREEN = "#5aa469"
PINK = "#f29bb2"
# Supporting tones used with the palette.
WHITE = "#ffffff"
PAPER = "#fbf6ec"
WOOD_LIGHT = "#cf9a6a"
BRASS = "#d4a93c"
BRASS_DARK = "#a97f22"
SILVER = "#c9cfd6"
SILVER_DARK = "#8e98a3"
NAVY = "#2e3f66"
GREY = "#9a9490"
INK = OUTLINE
SHADOW = "#000000"

FONT = "IPAGothic"


def num(v):
    """A number as short, stable text."""
    if isinstance(v, int):
        return str(v)
    t = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


def attrs(**kw):
    """SVG attributes from keywords; sw -> stroke-width, underscores -> hyphens."""
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        if k == "sw":
            k = "stroke-width"
        elif k == "cls":
            k = "class"
        else:
            k = k.replace("_", "-")
        if isinstance(v, (int, float)):
            v = num(v)
        out.append(f'{k}="{_escape(str(v), {chr(34): "&quot;"})}"')
    return (" " + " ".join(out)) if out else ""


def _style(fill, stroke, sw, kw):
    if stroke is not None and "stroke_linejoin" not in kw:
        kw["stroke_linejoin"] = "round"
    return attrs(fill=fill, stroke=stroke, sw=sw if stroke is not None else None, **kw)


def svg(w, h, body, defs=""):
    """A complete SVG document of w x h pixels (viewBox in the same pixels)."""
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{num(w)}" height="{num(h)}" '
            f'viewBox="0 0 {num(w)} {num(h)}">{d}{body}</svg>\n')


def group(body, transform=None, **kw):
    return f"<g{attrs(transform=transform, **kw)}>{body}</g>"


def rect(x, y, w, h, fill="none", stroke=None, sw=5, rx=0, **kw):
    return f"<rect{attrs(x=x, y=y, width=w, height=h, rx=rx or None)}{_style(fill, stroke, sw, kw)}/>"


def rrect(x, y, w, h, rx, fill="none", stroke=None, sw=5, **kw):
    """Rounded rectangle."""
    return rect(x, y, w, h, fill, stroke, sw, rx=rx, **kw)


def circle(cx, cy, r, fill="none", stroke=None, sw=5, **kw):
    return f"<circle{attrs(cx=cx, cy=cy, r=r)}{_style(fill, stroke, sw, kw)}/>"


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=5, **kw):
    return f"<ellipse{attrs(cx=cx, cy=cy, rx=rx, ry=ry)}{_style(fill, stroke, sw, kw)}/>"


def polygon(points, fill="none", stroke=None, sw=5, **kw):
    """points: [(x, y), ...]"""
    p = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f"<polygon{attrs(points=p)}{_style(fill, stroke, sw, kw)}/>"


def polyline(points, stroke=OUTLINE, sw=5, fill="none", **kw):
    p = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    kw.setdefault("stroke_linecap", "round")
    return f"<polyline{attrs(points=p)}{_style(fill, stroke, sw, kw)}/>"


def path(d, fill="none", stroke=None, sw=5, **kw):
    return f"<path{attrs(d=d)}{_style(fill, stroke, sw, kw)}/>"


def line(x1, y1, x2, y2, stroke=OUTLINE, sw=5, cap="round", **kw):
    return f"<line{attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, sw=sw, stroke_linecap=cap, **kw)}/>"


def text(x, y, s, size, color=OUTLINE, anchor="middle", weight="normal", **kw):
    """Text with its baseline at y. anchor: start / middle / end."""
    return (f"<text{attrs(x=x, y=y, font_family=FONT, font_size=size, fill=color, text_anchor=anchor, font_weight=weight, **kw)}>"
            f"{_escape(s)}</text>")


def _stops(stops):
    out = []
    for st in stops:
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else None
        out.append(f"<stop{attrs(offset=off, stop_color=col, stop_opacity=op)}/>")
    return "".join(out)


def linear_gradient(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """Defs entry. stops: [(offset 0..1, colour[, opacity]), ...]; default runs top to bottom
    over the shape's bounding box. Use with fill=f"url(#{gid})"."""
    return f"<linearGradient{attrs(id=gid, x1=x1, y1=y1, x2=x2, y2=y2)}>{_stops(stops)}</linearGradient>"


def radial_gradient(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    return f"<radialGradient{attrs(id=gid, cx=cx, cy=cy, r=r, fx=fx, fy=fy)}>{_stops(stops)}</radialGradient>"


def vgrad(gid, top, bottom):
    """The usual soft vertical gradient of a large surface."""
    return linear_gradient(gid, [(0, top), (1, bottom)])


def blur_filter(fid, std):
    """Defs entry: a plain Gaussian blur (soft shadows, glows). Use with filter=f"url(#{fid})"."""
    return (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{num(std)}"/></filter>')


def drop_shadow_filter(fid, dx=0, dy=6, blur=6, opacity=0.18):
    """Defs entry: a drop shadow under whatever the filter is applied to."""
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feDropShadow dx="{num(dx)}" dy="{num(dy)}" stdDeviation="{num(blur)}" '
            f'flood-color="#000000" flood-opacity="{num(opacity)}"/></filter>')


def soft_shadow(cx, cy, rx, ry, opacity=0.18, blur_id=None):
    """An elliptic contact shadow under an object; blurred if blur_id names a blur_filter."""
    return ellipse(cx, cy, rx, ry, fill=SHADOW, opacity=opacity,
                   filter=f"url(#{blur_id})" if blur_id else None)


def mix(c1, c2, t):
    """Colour between c1 and c2 ("#rrggbb"), t = 0..1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def lighter(c, t=0.3):
    return mix(c, "#ffffff", t)


def darker(c, t=0.3):
    return mix(c, "#000000", t)


def placeholder(name, w, h):
    """A plain labelled rectangle for a picture nobody has drawn yet."""
    size = max(8, min(w, h) // 8)
    body = rect(2, 2, w - 4, h - 4, fill="#e6e0d8", stroke=OUTLINE, sw=min(4, max(1, min(w, h) // 40)))
    if w >= 32 and h >= 32:
        body += text(w / 2, h / 2 + size / 3, name, size)
    return svg(w, h, body)
