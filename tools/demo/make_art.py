#!/usr/bin/env python3
"""Writes the demo game's pictures as SVG sources, ready for tools/art_render.

    make_art.py OUT_DIR [NAME ...]

For every entry of layout.SPRITES (or only the NAMEs given) it writes
OUT_DIR/<content path>.svg, and for pictures not at 100 pixels per unit the sidecar
"<name>.png.meta.json" beside it. Drawings come from art_objects.draw (kinds atlas,
share, icon) and art_scenes.draw (room, view, light, hint, ui); a module that is
missing, or returns nothing for a name, gets a labelled placeholder and a warning.
Files whose text is unchanged are not rewritten, so art_render redraws only what
changed. Standard library only.
"""
import importlib
import json
import os
import re
import sys

sys.dont_write_bytecode = True   # keep the source tree clean when run by the build
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402
import svg  # noqa: E402

SPRITES_DIR = "Assets/Atelier/Sprites"
FOLDER = {
    "room": f"{SPRITES_DIR}/Room", "view": f"{SPRITES_DIR}/Room", "light": f"{SPRITES_DIR}/Room",
    "icon": f"{SPRITES_DIR}/ItemIcon", "hint": f"{SPRITES_DIR}/Hint", "ui": f"{SPRITES_DIR}/UI",
    "atlas": "atlas/SpriteAtlas", "share": "atlas/ShareSpriteAtlas",
}
PIXELS_PER_UNIT = {"view": 75}
DRAWER = {"atlas": "art_objects", "share": "art_objects", "icon": "art_objects",
          "room": "art_scenes", "view": "art_scenes", "light": "art_scenes",
          "hint": "art_scenes", "ui": "art_scenes"}


def load_drawers():
    mods = {}
    for mod in sorted(set(DRAWER.values())):
        try:
            mods[mod] = importlib.import_module(mod)
        except ModuleNotFoundError as e:
            if e.name != mod:
                raise
            print(f"make_art: warning: {mod}.py not found, its pictures are placeholders",
                  file=sys.stderr)
            mods[mod] = None
    return mods


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)
    return True


SIZE_RE = re.compile(r'<svg\b[^>]*?\bwidth="([\d.]+)"[^>]*?\bheight="([\d.]+)"')


def check_size(name, doc, w, h):
    m = SIZE_RE.search(doc)
    if not m or (float(m.group(1)), float(m.group(2))) != (float(w), float(h)):
        got = f"{m.group(1)}x{m.group(2)}" if m else "no size"
        print(f"make_art: error: {name} is drawn at {got}, layout says {w}x{h}", file=sys.stderr)
        return False
    return True


def main(argv):
    if len(argv) < 2:
        print("usage: make_art.py OUT_DIR [NAME ...]", file=sys.stderr)
        return 2
    out_dir = argv[1]
    names = argv[2:] or list(layout.SPRITES)
    unknown = [n for n in names if n not in layout.SPRITES]
    if unknown:
        print(f"make_art: error: not in layout.py: {', '.join(unknown)}", file=sys.stderr)
        return 2
    mods = load_drawers()
    failed = written = placeholders = 0
    for name in names:
        entry = layout.SPRITES[name]
        kind, w, h = entry["kind"], entry["w"], entry["h"]
        mod = mods[DRAWER[kind]]
        doc = None
        if mod is not None:
            try:
                doc = mod.draw(name, entry)
            except Exception as e:  # one broken drawing must not hide the others
                print(f"make_art: error: drawing {name} failed: {type(e).__name__}: {e}",
                      file=sys.stderr)
                failed += 1
                continue
            if doc is None:
                print(f"make_art: warning: {DRAWER[kind]} has no drawing for {name}",
                      file=sys.stderr)
        if doc is None:
            doc = svg.placeholder(name, w, h)
            placeholders += 1
        if not check_size(name, doc, w, h):
            failed += 1
            continue
        base = os.path.join(out_dir, FOLDER[kind], name)
        written += write_if_changed(base + ".svg", doc)
        ppu = PIXELS_PER_UNIT.get(kind)
        if ppu is not None:
            write_if_changed(base + ".png.meta.json", json.dumps({"pixelsPerUnit": ppu}) + "\n")
    print(f"make_art: {len(names)} pictures, {written} rewritten, {placeholders} placeholders, "
          f"{failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
