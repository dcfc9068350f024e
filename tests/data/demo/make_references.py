#!/usr/bin/env python3
"""Writes the script that takes the reference screenshots of the demo game.

usage: make_references.py <Main.scene.json> <walkthrough.txt> <out script> [<out list>]

The script starts a new game and photographs the title, the four rooms, every
close-up view that opens from a room or from another view (each one opened, shot and
closed again, so the game is back where it started) and the settings panel; then it
plays the walkthrough and, each time the hint window's current hint set changes,
opens every hint of that set through its rewarded advertisement and shoots it, and
shoots each view the game enters by itself once solved where the walkthrough shows it. It
takes the full-screen advertisement at the first hint, shoots the other three rooms with
everything in them solved before the way out, and ends with the open door,
the exit view, the ending and home. The
screenshots are written to the working folder as <name>.png; the list file holds the
names in the order they are taken (for the contact sheets).

Everything it needs comes from the scene (which objects open which view, the hint
sets) and the walkthrough (how to reach each stage), so a new view, hint or puzzle
is photographed without editing this file. Played with `--ads adtime=1000,autoclose`.
"""
import json
import sys

GAME = "UI/Game"
HP = GAME + "/HintWindow/Hint"
AD_MS = 1000          # the advertisement's time (--ads adtime=...)
AD_SHOT_MS = 700      # into the first advertisement: it is up, counting down
HINT_MS = 3000        # from "Yes" to the opened hint, the advertisement closed
DOOR_MS = 2000        # from the door's last letter to the open door
EXIT_MS = 1000        # from there to the exit view
ENDING_MS = 3500      # from there to the ending


def load_scene(path):
    text = open(path, encoding="utf-8").read()
    # The generated scene opens with one comment line.
    if text.startswith("//"):
        text = text[text.index("\n") + 1:]
    return json.loads(text)


def walk(obj, parent=""):
    path = parent + "/" + obj["name"] if parent else obj["name"]
    yield path, obj
    for child in obj.get("children", []):
        yield from walk(child, path)


def scene_facts(scene):
    """(openers, hint sets): openers maps a room number or a view path to the
    (tap path, view path) pairs that open views from it. An opener that another one
    enters by itself once solved (the door's exit) cannot be tapped from the start and
    is left out."""
    openers, hints, entered = {}, [], set()
    calls = []
    for top in scene["objects"]:
        for path, obj in walk(top):
            for comp in obj.get("components", []):
                fields = comp.get("fields", {})
                if comp["type"] == "HintManager":
                    hints = fields.get("datas", [])
                if comp["type"] == "ObjectCall":
                    calls.append((path, fields))
                    if fields.get("enterTheRoom"):
                        entered.add(fields["enterTheRoom"])
    for path, fields in calls:
        if "/Views/" not in fields.get("target", "") or path in entered:
            continue
        if "/Views/" in path:
            owner = path.split("/Views/")[0] + "/Views/" + path.split("/Views/")[1].split("/")[0]
        else:
            owner = int(path.split("/Room_")[1].split("/")[0])
        openers.setdefault(owner, []).append((path, fields["target"]))
    return openers, hints


def has_steps(h):
    """The hints a set offers, in the order the window opens them."""
    steps = []
    if h.get("hint1") or h.get("hint1text"): steps.append(("Hint1", "hint1"))
    if h.get("hint2text"): steps.append(("Hint2", "hint2"))
    if h.get("pos"): steps.append(("Pos", "pos"))
    if h.get("answer") or h.get("answerText"): steps.append(("Answer", "answer"))
    return steps


class Shots:
    def __init__(self):
        self.lines, self.names = [], []

    def add(self, *lines):
        self.lines += lines

    def tap(self, path, ms):
        self.add(f"tap {path}", f"wait {ms}")

    def shot(self, name):
        self.names.append(name)
        self.add(f"screenshot {name}.png")


def tour(out, openers):
    """The rooms and every view, each view opened and closed again."""
    def views_from(owner, depth):
        for tap, view in openers.get(owner, []):
            out.tap(tap, 700)
            out.add(f"expect active {view}")
            out.shot("view-" + view.rsplit("/", 1)[1])
            views_from(view, depth + 1)
            out.tap(GAME + "/ArrowBack", 700)
    for room in range(4):
        out.add("", f"# room {room} and its views")
        out.shot(f"room-{room}")
        views_from(room, 0)
        out.tap(GAME + "/ArrowR", 700)
    out.add("", "# the settings panel")
    out.tap(GAME + "/Setting", 500)
    out.shot("settings")
    out.tap("UI/SettingPanel/Close", 500)


def hint_block(out, hints, index, first):
    h = hints[index]
    name = h["name"]
    out.add("", f"# the hints of set {index + 1}, {name}")
    for earlier in hints[:index]:
        out.add(f"expect progress clear {earlier['name']}")
    out.add(f"expect no-progress clear {name}")
    out.tap(GAME + "/HintButton", 400)
    for button, tag in has_steps(h):
        out.tap(f"{HP}/Select/{button}", 300)
        out.add(f"tap {HP}/Check/Yes")
        if first:
            out.add(f"wait {AD_SHOT_MS}")
            out.shot("advertisement")
            out.add(f"wait {HINT_MS - AD_SHOT_MS}")
            first = False
        else:
            out.add(f"wait {HINT_MS}")
        out.shot(f"hint-{index + 1:02d}-{name}-{tag}")
        out.tap(f"{HP}/ImagePanel/Close", 300)
    out.tap(f"{HP}/Panel/Close", 300)
    return first


def main(argv):
    if len(argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    openers, hints = scene_facts(load_scene(argv[1]))
    walkthrough = open(argv[2], encoding="utf-8").read().splitlines()
    out = Shots()
    out.add("# The reference screenshots of the demo game. Generated by",
            "# tests/data/demo/make_references.py from the scene and the walkthrough.")
    cleared, shown, first_ad = set(), None, True
    started = False
    last_move = max(i for i, l in enumerate(walkthrough) if l.startswith("# == move"))
    for n, line in enumerate(walkthrough):
        if line.startswith("#") and not line.startswith("# =="):
            continue
        if not started and line.startswith("tap UI/Title/NewGame"):
            out.add("wait 800")
            out.shot("title")
        out.add(line)
        if not started and line == "expect active UI/Game":
            started = True
            tour(out, openers)
        # A view the tour cannot open (one the game enters by itself once a puzzle is
        # solved) is photographed where the walkthrough shows it.
        if line.startswith("expect active ") and "/Views/" in line:
            name = "view-" + line.rsplit("/", 1)[1]
            if name not in out.names:
                out.shot(name)
        if line.startswith("expect progress clear "):
            cleared.add(line.split()[-1])
        if line.startswith("# == move"):
            current = next((i for i, h in enumerate(hints) if h["name"] not in cleared), None)
            if current is not None and current != shown:
                out.lines.pop()
                first_ad = hint_block(out, hints, current, first_ad)
                out.add("", line)
                shown = current
        if n == last_move:
            # Before the way out: the other rooms with every puzzle in them solved, a
            # full turn that ends where it started.
            out.add("", "# the rooms solved")
            for room in (1, 2, 3):
                out.tap(GAME + "/ArrowR", 700)
                out.shot(f"room-{room}-solved")
            out.tap(GAME + "/ArrowR", 700)
    # The door's last letter opens it and the game walks out by itself: the open door,
    # the exit view, then the ending.
    last = max(i for i, l in enumerate(out.lines) if l.startswith("tap "))
    del out.lines[last + 1:]
    out.add(f"wait {DOOR_MS}")
    out.shot("room-0-door-open")
    out.add(f"wait {EXIT_MS}")
    out.shot("view-ExitView")
    out.add(f"wait {ENDING_MS}", "expect progress clear GameClear", "expect active UI/Finish", "wait 4000")
    out.shot("ending")
    out.tap("UI/Finish/ToHome", 1500)
    out.shot("home")
    missing = [h["name"] for i, h in enumerate(hints) if not any(n.startswith(f"hint-{i + 1:02d}-") for n in out.names)]
    if missing:
        sys.stderr.write("make_references: no stage of the walkthrough shows the hints of " + ", ".join(missing) + "\n")
        return 1
    with open(argv[3], "w", encoding="utf-8") as f:
        f.write("\n".join(out.lines) + "\n")
    if len(argv) == 5:
        with open(argv[4], "w", encoding="utf-8") as f:
            f.write("\n".join(out.names) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
