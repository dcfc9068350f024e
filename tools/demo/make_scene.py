#!/usr/bin/env python3
"""Writes the demo game's scenes and its walkthrough:

    tools/demo/make_scene.py content tests/data/demo/walkthrough.txt

writes content/Scenes/Main.scene.json, content/Scenes/Home.scene.json and the
walkthrough script. The scenes are long and regular, so they are generated from the
picture list (layout.py) and the puzzle chain (docs/demo-game.md); edit this script,
run it, and commit its output with it.

The walkthrough is a list of moves. Each move starts and ends at rest in one room with
no close-up view open, the item panel closed; its "# turn" part walks from the room of
the move before, its "# do" part acts. A test replays moves from any saved point by
walking from room 0 instead.
"""
import os, re, sys
sys.dont_write_bytecode = True   # no caches in the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..")]
import layout
from scene_json import call, obj, pretty

TITLE = layout.TITLE
ATLAS = f"Assets/{TITLE}/Sprites/SpriteAtlas.spriteatlas"
UI_PICS = f"Assets/{TITLE}/Sprites/UI/"
GM = "GameManager"
ROOMS = "Object2D/RoomParent_NotMove"
ROOM_W = 10.24

# ---- scene building blocks ---------------------------------------------------------
SHARE_ATLAS = "ShareSpriteAtlas"
# The screens' own pieces (buttons, panels, the loading bar) are in the small shared
# atlas: the title and the loading bar show without the game atlas being decoded.
def asprite(name): return {"atlas": SHARE_ATLAS if name.startswith("UI_") else ATLAS, "name": name}
def sr(order, name=None, enabled=True, color=None, atlas=True):
    f = {"sortingOrder": order}
    if name: f["sprite"] = asprite(name) if atlas else {"name": name}
    if color is not None: f["color"] = color
    c = {"type": "SpriteRenderer", "fields": f}
    if not enabled: c["enabled"] = False
    return c
def box(w, h, offset=None):
    f = {"size": [w, h]}
    if offset: f["offset"] = list(offset)
    return {"type": "BoxCollider2D", "fields": f}
def size_of(name):
    s = layout.SPRITES[name]; return s["w"] / 100.0, s["h"] / 100.0
def taps(path, method, component=None, arg=None):
    return {"type": "PointerActions", "fields": {"click": [call(path, method, arg, component=component)]}}
def objectcall(target, open_=None, item=None, enter=None, before=None, after=None, kind="None"):
    f = {"type": kind, "target": target}
    if open_: f["open"] = open_
    if item: f["item"] = item
    if enter: f["enterTheRoom"] = enter
    if before: f["before"] = before
    if after: f["after"] = after
    return {"type": "ObjectCall", "fields": f}
def animator(states, enabled=True):
    c = {"type": "Animator", "fields": {"states": {s: s for s in states}}}
    if not enabled: c["enabled"] = False
    return c

def room_path(r): return f"{ROOMS}/Room_{r}"
def bg(r): return room_path(r) + "/Background"
def views(r): return room_path(r) + "/Views"

VIEW_NAMES = []          # every close-up view, for the picture list
room_children = {r: [] for r in range(4)}
room_views = {r: [] for r in range(4)}

def pick(name, path, pos, order=3, tappable=False):
    """A pick-up: Get_<Item>. Inside an opened picture the opener's tap takes it, so it
    has no touch area of its own; lying free it has one."""
    item = name[4:]
    base = "Pick_" + (item[:-1] if item[-1].isdigit() else item)
    fields = {"gm": GM, "spriteRenderer": path, "type": "SpriteRender"}
    if item[-1].isdigit():   # one of several of the same item: Coin1, Coin2 ... are each a "Coin"
        fields.update({"itemShare": True, "itemShareName": base[5:]})
    comps = [sr(order, base), {"type": "ItemGet", "fields": fields}]
    if tappable: comps += [box(1.3, 1.3), taps(path, "Get", "ItemGet")]
    return obj(name, comps, pos=pos)

def opener(r, name, view, open_item=None, item_pos=(0, 0), enter=None, before=None, after=None,
           has_open=True, extra_children=(), collider=None, kind="OpenKeep", open_order=1, open_children=()):
    """A room object that opens a close-up view; solved, it shows <name>_Open holding its
    pick-up. A container (OpenKeep) stays open once solved, also after "Continue", and a
    tap closes and opens it again; of the exclusive kind (None) one open picture is
    shown at a time and leaving the room closes it."""
    x, y = layout.SPRITES[name]["pos"]
    w, h = size_of(name)
    p = bg(r) + "/" + name
    children = []
    open_path = None
    if has_open:
        open_path = p + "/" + name + "_Open"
        kids = ([pick(open_item, open_path + "/" + open_item, item_pos)] if open_item else []) + list(open_children)
        # An open picture of another size than the closed one keeps its own centre.
        ox, oy = layout.SPRITES[name + "_Open"]["pos"] or (x, y)
        off = (round(ox - x, 3), round(oy - y, 3))
        children.append(obj(name + "_Open", [sr(open_order, name + "_Open")], kids or None, active=False,
                            pos=off if off != (0, 0) else None))
    children += list(extra_children)
    cw, ch = collider or (w * 0.9, h * 0.9)
    oc = objectcall(views(r) + "/" + view, open_=open_path,
                    item=(open_path + "/" + open_item) if open_item else None, enter=enter, before=before, after=after,
                    kind=kind)
    room_children[r].append(obj(name, [sr(0, name), box(cw, ch), oc, taps(p, "Action", "ObjectCall")], children, pos=(x, y)))
    return p

def shown_when(path, kind, key, name, sprite, order=1, enabled=False, **place):
    """A picture in a room that shows a step of progress (a View): kind GameClear for a
    solved view's key, OutItem for a placed item."""
    return obj(name, [sr(order, sprite, enabled=enabled),
                      {"type": "View", "fields": {"spriteRenderer": path + "/" + name, "type": kind, "searchSaveName": key}}],
               **place)

def view(r, name, children, order=10):
    VIEW_NAMES.append(name)
    room_views[r].append(obj(name, [sr(order)], children, active=False))
    return views(r) + "/" + name

def sub_opener(r, parent_view, name, sprite, target, pos, size, open_=None, open_sprite=None, item=None, item_pos=(0, 0),
               order=11, kind="OpenKeep"):
    """An object inside a close-up view that opens a deeper view."""
    p = views(r) + "/" + parent_view + "/" + name
    children = []
    open_path = None
    if open_:
        open_path = p + "/" + open_
        kids = [pick(item, open_path + "/" + item, item_pos, order + 2)] if item else None
        children.append(obj(open_, [sr(order + 1, open_sprite)], kids, active=False))
    oc = objectcall(views(r) + "/" + target, open_=open_path, item=(open_path + "/" + item) if item else None, kind=kind)
    return obj(name, [sr(order, sprite), box(*size), oc, taps(p, "Action", "ObjectCall")], children, pos=pos)

def dial(r, vname, kind, targets, answer, select=None, se="Cursor", **fields):
    base = views(r) + "/" + vname + "/Dial"
    f = {"type": kind, "buttonSE": se, "select": select or [0] * len(answer), "answer": answer,
         "targets": [f"{base}/{t['name']}" for t in targets]}
    f.update(fields)
    return base, {"type": "ButtonGimmick", "fields": f}

def dial_key(base, k, pos, size=(1.9, 2.3), sprite=None, order=12, name=None):
    comps = []
    if sprite: comps.append(sr(order, sprite))
    comps += [box(*size), taps(base, "Button", "ButtonGimmick", k)]
    return obj(name or f"K{k}", comps, pos=pos)

# ---- room 0: the front door wall ----------------------------------------------------
R = 0
V0 = views(0)
# The lamp: pulling the chain lights the wall, where the code of the drawer is written.
lamp = bg(0) + "/FloorLamp"
lx, ly = layout.SPRITES["FloorLamp"]["pos"]
room_children[0].append(obj("FloorLamp", [
    sr(0, "FloorLamp"),
    {"type": "Stand", "fields": {"chain_Sprites": [{"name": "Chain_0"}, {"name": "Chain_1"}],
                                 "chain": lamp + "/Chain", "spriteRenderer": lamp + "/Light"}},
    box(1.8, 2.6, (0.2, 2.8)),   # the shade and its chain, above the turn arrow that lies over the stem
    {"type": "PointerActions", "fields": {"down": [call(lamp, "Switch", False, component="Stand")],
                                          "up": [call(lamp, "ChainRelease", component="Stand")],
                                          "click": [call(lamp, "Switch", True, component="Stand")]}}], [
    obj("Chain", [sr(1, "Chain_0")], pos=(0.35, 3.0)),
    obj("Light", [sr(-5, enabled=False)], pos=tuple(a - b for a, b in zip(layout.SPRITES["FloorLamp_LightON"]["pos"], (lx, ly))))],
    pos=(lx, ly)))

# The desk: its close-up holds the drawer (a three-digit lock) and the notebook, whose
# page is a third view down.
# Once the drawer is open, the room's desk shows it pulled out.
opener(0, "Desk", "DeskView", has_open=False, extra_children=[
    shown_when(bg(0) + "/Desk", "GameClear", "DrawerLockView", "DrawerOpen", "Desk_DrawerOpen",
               pos=layout.SPRITES["Desk_DrawerOpen"]["pos"])])
DESK = V0 + "/DeskView"
drawer = sub_opener(0, "DeskView", "Drawer", "DeskDrawer", "DrawerLockView", (0, -2.6), (7, 3),
                    open_="Drawer_Open", open_sprite="DeskDrawer_Open", item="Get_Cutter", item_pos=(0, -0.4))
notebook = sub_opener(0, "DeskView", "Notebook", "Notebook", "NotebookView", (-2.2, 2.6), (3, 3.8))
view(0, "DeskView", [drawer, notebook])
page = sub_opener(0, "NotebookView", "Page", "NotebookOpen_Page", "PageView", (1.6, 0.6), (3.6, 4.6))
view(0, "NotebookView", [page])
view(0, "PageView", [])
base, g = dial(0, "DrawerLockView", "Number", [{"name": f"D{k}"} for k in range(3)], [7, 3, 5])
view(0, "DrawerLockView", [obj("Dial", [g],
    [obj(f"Frame{k}", [sr(12, "Dial_Wheel")], pos=(-2.2 + 2.2 * k, 0.6)) for k in range(3)] +
    [obj(f"D{k}", [sr(13)], pos=(-2.2 + 2.2 * k, 0.6)) for k in range(3)] +
    [dial_key(base, k, (-2.2 + 2.2 * k, 0.6)) for k in range(3)])])

# The slider panel by the door: three sliders set low, high, middle as the music box's
# card shows; it holds the paint. A Move dial copies the marker's local position, so
# each slider moves inside a column of its own.
opener(0, "EqPanel", "MoveView", open_item="Get_Paint", item_pos=(0, -0.2))
base = V0 + "/MoveView/Dial"
heights = [-2.2, 0.6, 3.4]
_, g = dial(0, "MoveView", "Move", [{"name": f"C{k}/S"} for k in range(3)], [0, 2, 1], select=[1, 1, 1],
            positions=[f"{base}/M{v}" for v in range(3)])
view(0, "MoveView", [obj("Dial", [g],
    # The whole slot is the touch area (the knob moves in it): a tap on it steps the
    # slider, a drag along it takes the knob to the nearest stop.
    [obj(f"C{k}", None, [obj("Track", [sr(11, "Slider_Track"), box(2.0, 7.6),
                                       {"type": "DialSlot", "fields": {"gimmick": base, "dial": k}}],
                             pos=(0, 0.6)),
                         obj("S", [sr(12, "Slider_Knob")], pos=(0, heights[1]))], pos=(-2.6 + 2.6 * k, 0))
     for k in range(3)] +
    [obj(f"M{v}", pos=(0, heights[v])) for v in range(3)])])

# The moon box: three moons to set as the finished painting shows (small high at the
# left, big low in the middle, middle-sized at half height on the right). Opened it
# shows the door's word.
opener(0, "MoonBox", "MoonView")
base = V0 + "/MoonView/Dial"
moon_marks = [((0, 3.0), 0.6), ((0, -1.6), 1.3), ((0, 0.8), 0.9)]  # position, scale per value
view(0, "MoonView", [obj("Dial", [dial(0, "MoonView", "MoveAndScale", [{"name": f"C{k}/Moon"} for k in range(3)],
                                       [0, 1, 2], select=[1, 2, 0], positions=[f"{base}/M{v}" for v in range(3)])[1]],
    # A moon is its own key, as is the dot below it (which shorter screens may hide
    # behind the inventory).
    [obj(f"C{k}", None, [obj("Moon", [sr(12, "Moon"), box(2.4, 2.4), taps(base, "Button", "ButtonGimmick", k)],
                             pos=moon_marks[[1, 2, 0][k]][0],
                             scale=[moon_marks[[1, 2, 0][k]][1]] * 2 + [1])], pos=(-2.6 + 2.6 * k, 0)) for k in range(3)] +
    [obj(f"K{k}", [sr(11, "Order_Dot", color="#E8D9A8"), box(1.6, 1.6), taps(base, "Button", "ButtonGimmick", k)],
         pos=(-2.6 + 2.6 * k, -3.8)) for k in range(3)] +
    [obj(f"M{v}", pos=moon_marks[v][0], scale=[moon_marks[v][1]] * 2 + [1]) for v in range(3)])])

# The front door: a four-letter lock; opened, the door leads out (the ending).
letters = ["A", "E", "K", "N", "O", "R", "S", "T"]
opener(0, "Door", "DoorLockView", enter=bg(0) + "/Door/Exit",
       extra_children=[obj("Exit", [objectcall(V0 + "/ExitView", kind="None")])])
base = V0 + "/DoorLockView/Dial"
tiles = [{"name": f"L{k}"} for k in range(4)]
_, g = dial(0, "DoorLockView", "Alphabet", tiles, [letters.index(c) for c in "SORA"],
            sprites=[{"name": c} for c in letters])
view(0, "DoorLockView", [obj("Plate", [sr(11, "Letter_Plate")], pos=(0, 0.8)),
    obj("Dial", [g], [obj(f"L{k}", [sr(12), box(1.6, 2.0), taps(base, "Button", "ButtonGimmick", k)],
                          pos=(-2.55 + 1.7 * k, 0.8)) for k in range(4)])])
view(0, "ExitView", [obj("Light", [sr(11, "Exit_Light")], pos=(0, 1)),
                     obj("Complete", [{"type": "GameComplete", "fields": {"gm": GM}}])])

# ---- room 1: the bookshelf wall -----------------------------------------------------
V1 = views(1)
opener(1, "ShapeBox", "ShapeLockView", open_item="Get_KeyTop", item_pos=(0, 0.3))
base = V1 + "/ShapeLockView/Dial"
shapes = [{"name": f"W{k}"} for k in range(3)]
view(1, "ShapeLockView", [obj("Dial", [dial(1, "ShapeLockView", "Sprite", shapes, [1, 0, 3],
                                            sprites=[{"name": f"Shape_{v}"} for v in range(4)])[1]],
    # A tile fits its frame's window as the digits do; its touch area is the frame.
    [obj(f"W{k}", [sr(12, "Shape_0", atlas=False), box(2.3, 2.9), taps(base, "Button", "ButtonGimmick", k)],
         pos=(-2.3 + 2.3 * k, 0.6), scale=[0.83, 0.83, 1]) for k in range(3)] +
    # A window frame behind each tile, as the number lock has.
    [obj(f"Frame{k}", [sr(11, "Dial_Wheel")], pos=(-2.3 + 2.3 * k, 0.6)) for k in range(3)])])
for o in room_views[1][-1]["children"][0]["children"][:3]:
    o["components"][0]["fields"]["sprite"] = {"name": "Shape_0"}

# The clock: a battery makes it go to its time, short hand right, long hand down.
# Once set, the room's clock shows its hands at the time it was set to.
opener(1, "Clock", "ClockView", has_open=False, extra_children=[
    # Shortened to the room's face (the hand pictures are drawn for the close-up's).
    shown_when(bg(1) + "/Clock", "GameClear", "ClockView", "Hour", "Clock_Hour", order=2, rot=-90, scale=[0.7, 0.7, 1]),
    shown_when(bg(1) + "/Clock", "GameClear", "ClockView", "Minute", "Clock_Minute", order=1, rot=180,
               scale=[0.52, 0.52, 1])])
FACE = V1 + "/ClockView/Face"
view(1, "ClockView", [obj("Face", [sr(11, "Clock"), box(2.8, 2.8), animator(["Clock"]),
    {"type": "AnimationGimmick_Game1", "fields": {"useItemName": "Battery", "animationName": "Clock",
        "spriteRenderers": [FACE + "/Hour", FACE + "/Minute"], "positions": [FACE + "/M0", FACE + "/M1"],
        "view": [bg(1) + "/Clock/Hour", bg(1) + "/Clock/Minute"]}},
    taps(FACE, "Play", "AnimationGimmick_Game1")], [
    obj("Hour", [sr(13, "Clock_Hour", enabled=False)]), obj("Minute", [sr(12, "Clock_Minute")], rot=300),
    obj("M0", rot=-90), obj("M1", rot=180)], pos=(0, 1.0), scale=[2.6, 2.6, 1])])

# The cardboard box: cut open with the cutter, the battery lies inside.
opener(1, "Danboru", "DanboruView", has_open=False,
       extra_children=[obj("Danboru_Open", [sr(1, "Danboru_Open", enabled=False),
           {"type": "View", "fields": {"spriteRenderer": bg(1) + "/Danboru/Danboru_Open", "type": "GameClear",
                                       "searchSaveName": "DanboruView"}}])])
BOX = V1 + "/DanboruView/Box"
view(1, "DanboruView", [obj("Box", [sr(11, "Danboru"), box(4, 3), animator(["Danboru"]),
    {"type": "AnimationGimmick_Game1", "fields": {"useItemName": "Cutter", "animationName": "Danboru",
        "spriteRenderers_Sub": [BOX + "/Flap"], "view": [bg(1) + "/Danboru/Danboru_Open"]}},
    taps(BOX, "Play", "AnimationGimmick_Game1")], [
    obj("Flap", [sr(12, "Box_Flap")], [pick("Get_Battery", BOX + "/Flap/Get_Battery", (0, 0.3), 13, tappable=True)],
        active=False)], pos=(0, 0), scale=[1.6, 1.6, 1])])

# The pink chest: the small key opens it; the coin lies inside.
opener(1, "Chest", "ChestView", open_item="Get_Coin2", item_pos=(0, 0.3))
LID = V1 + "/ChestView/Lid"
view(1, "ChestView", [obj("Lid", [sr(11, "Chest_Lid_0"), box(5, 4), animator(["PinkMiniChest"]),
    {"type": "AnimationGimmick_Game1", "fields": {"useItemName": "SmallKey", "animationName": "PinkMiniChest",
        "spriteRenderers": [LID], "sprites": [{"name": "Chest_Lid_0"}, {"name": "Chest_Lid_1"}]}},
    taps(LID, "Play", "AnimationGimmick_Game1")], pos=(0, 0.4))])

# ---- room 2: the fireplace wall -----------------------------------------------------
V2 = views(2)
opener(2, "Fireplace", "FireplaceView", has_open=False)
SMOKE = V2 + "/FireplaceView/Smoke"
view(2, "FireplaceView", [obj("Smoke", [animator(["Smoke"]),
    {"type": "Smoke", "fields": {"spriteRenderers": [SMOKE + "/Puff0", SMOKE + "/Puff1"]}}], [
    obj("Puff0", [sr(12, "Smoke_0")], pos=(-0.3, 0)), obj("Puff1", [sr(12, "Smoke_0")], pos=(0.4, -1.5))],
    pos=(0, 2.0))])

# The three canvases: the painted brush finishes the third, a night sky of three moons.
opener(2, "ArtFrames", "ArtView", has_open=False,
       extra_children=[obj("ArtFrames_Done", [sr(1, "ArtFrames_Done", enabled=False),
           {"type": "View", "fields": {"spriteRenderer": bg(2) + "/ArtFrames/ArtFrames_Done", "type": "GameClear",
                                       "searchSaveName": "ArtView"}}])])
ART = V2 + "/ArtView/Art"
view(2, "ArtView", [obj("Art", [sr(12, "Canvas_Blank"), box(3.2, 4), animator(["TripleArt"]),
    {"type": "AnimationGimmick_Game1", "fields": {"useItemName": "PaintBrush", "animationName": "TripleArt",
        "spriteRenderers": [ART + "/Painted"], "after_Animator": ART + "/Glow", "afterAnimationName": "Shine",
        "view": [bg(2) + "/ArtFrames/ArtFrames_Done"]}},
    taps(ART, "Play", "AnimationGimmick_Game1")], [
    obj("Painted", [sr(13, "Canvas_Moons", color=[1, 1, 1, 0])]),
    obj("Glow", [sr(11, "Canvas_Glow", color=[1, 1, 1, 0]), animator(["Shine"], enabled=False)])], pos=(3.3, 0))])

# The music box: three coins in its three slots open it. Each coin placed shows in its
# slot on the lid in the room (seen at a slant); the open lid is drawn over them. In its
# open lid a card shows the sliders' heights; solved, the box opens and shows the card
# close up, and it stays open (also after "Continue"), so its watering can can be taken
# before the card is looked at again.
opener(2, "MusicBox", "MusicBoxView", open_item="Get_Jouro", item_pos=(0.5, -0.3), open_order=2,
       enter=bg(2) + "/MusicBox/Card",
       extra_children=[shown_when(bg(2) + "/MusicBox", "OutItem", f"Coin{k}", f"Coin{k}", "Coin_Placed", order=1,
                                  pos=(-0.56 + 0.56 * (k - 1), 0.5), scale=[0.3, 0.19, 1]) for k in (1, 2, 3)]
                      + [obj("Card", [objectcall(V2 + "/MusicCardView", kind="None")])])
view(2, "MusicCardView", [])
SLOTS = V2 + "/MusicBoxView/Slots"
view(2, "MusicBoxView", [obj("Slots", [{"type": "ItemUseGimmick", "fields": {
        "items": [f"{SLOTS}/Put_Coin{k}" for k in (1, 2, 3)], "se": "UnPlug", "clear_se": "PlugIN", "waitTime": 500}}],
    [obj(f"Hole{k}", [sr(11, "Coin_Slot")], pos=(-2.4 + 2.4 * (k - 1), 0.4)) for k in (1, 2, 3)] +
    [obj(f"Put_Coin{k}", [sr(12, "Coin_Placed", enabled=False), box(1.7, 1.7),
        {"type": "ItemOut", "fields": {"gm": GM, "spriteRenderer": f"{SLOTS}/Put_Coin{k}", "itemShare": True,
                                       "itemShareName": "Coin", "view": [bg(2) + f"/MusicBox/Coin{k}"]}},
        {"type": "PointerActions", "fields": {"click": [call(SLOTS, "Action", k - 1, component="ItemUseGimmick")]}}],
        pos=(-2.4 + 2.4 * (k - 1), 0.4)) for k in (1, 2, 3)])])

# The animal cabinet: four keys pressed in the poster's order (bird, cat, fish, dog).
opener(2, "AnimalPanel", "AnimalPanelView", open_item="Get_Coin1", item_pos=(0, -0.2))
ORDER = V2 + "/AnimalPanelView/Order"
view(2, "AnimalPanelView", [obj("Order", [{"type": "ButtonSelectGimmick", "fields": {
        "type": "OneColor", "points": [f"{ORDER}/P{k}" for k in range(4)], "select": [0, 0, 0, 0],
        "answer": [1, 3, 0, 2], "buttonSE": "Pi", "resetSE": "Cursor", "pointColor": "#F0C419",
        "positions": [f"{ORDER}/K{k}" for k in range(4)]}}],
    [obj(f"P{k}", [sr(11, "Order_Dot", color="#8A7F74")], pos=(-3.0 + 2.0 * k, 2.4)) for k in range(4)] +
    [obj(f"K{k}", [sr(12, f"Animal_{a}"), box(1.8, 1.8),
                   taps(ORDER, "Button", "ButtonSelectGimmick", k)], pos=(-3.0 + 2.0 * k, 0.0))
     for k, a in enumerate([2, 0, 3, 1])])])
# Keys left to right: fish, bird, dog, cat; the poster's order bird, cat, fish, dog is
# keys 1, 3, 0, 2.

# The colour cabinet: three knobs turned to the birdhouses' colours (green, red, blue).
opener(2, "ColorCabinet", "ColorLockView", open_item="Get_Coin3", item_pos=(0, -0.3))
base = V2 + "/ColorLockView/Dial"
knob_targets = [{"name": f"N{k}"} for k in range(3)]
view(2, "ColorLockView", [obj("Dial", [dial(2, "ColorLockView", "Color", knob_targets, [1, 0, 2], select=[0, 0, 0],
                                            colors=["#D9534F", "#5AA469", "#3F7CC4", "#F0C419"])[1]],
    [obj(f"N{k}", [sr(12, "Knob", color="#D9534F"), box(1.9, 1.9), taps(base, "Button", "ButtonGimmick", k)],
         pos=(-2.4 + 2.4 * k, 0.4)) for k in range(3)])])

# ---- room 3: the window wall --------------------------------------------------------
V3 = views(3)
# The window: the garden, with its three birdhouses and a butterfly.
opener(3, "Window", "GardenView", has_open=False)
view(3, "GardenView", [obj("Butterfly", [sr(12, "Butterfly_0", color=[1, 1, 1, 0]),
    {"type": "Butterfly", "fields": {"spriteRenderer": V3 + "/GardenView/Butterfly",
                                     "sprites": [{"name": "Butterfly_0"}, {"name": "Butterfly_1"}],
                                     "fadeTime": 1.0, "a_value": 1.0}}], pos=(2.2, 3.6))])

# The arrow box: its two arrows set like the clock's hands (the small one is the short
# hand); it holds the fish.
opener(3, "ArrowBox", "ArrowLockView", open_item="Get_Fish", item_pos=(0, -0.2))
base = V3 + "/ArrowLockView/Dial"
arrows = [{"name": f"A{k}"} for k in range(2)]
view(3, "ArrowLockView", [obj("Dial", [dial(3, "ArrowLockView", "Rotation", arrows, [1, 2],
                                            positions=[f"{base}/M{v}" for v in range(4)],
                                            transforms=[f"{base}/A{k}" for k in range(2)])[1]],
    [obj("A0", [sr(12, "Arrow_Dial"), box(2.2, 2.2), taps(base, "Button", "ButtonGimmick", 0)],
         pos=(-2.0, 0.6), scale=[0.8, 0.8, 1]),
     obj("A1", [sr(12, "Arrow_Dial"), box(2.6, 2.6), taps(base, "Button", "ButtonGimmick", 1)],
         pos=(2.0, 0.6), scale=[1.2, 1.2, 1])] +
    [obj(f"M{v}", rot=-90 * v) for v in range(4)])])

# The cat wants the fish and gives a bone; the dog, after the cat, wants the bone and
# gives the blade of the small key.
def character(name, wants, gives, nxt=None, zentei=None):
    p = bg(3) + "/" + name
    x, y = layout.SPRITES[name]["pos"]
    f = {"fukidashiAnimator": p + "/Bubble", "collider2Ds": [p], "useItemName": wants, "getItemName": gives,
         "spriteRenderer": p, "milla_After": {"name": name + "_After"}, "useItem": p + "/Bubble/" + wants}
    if nxt: f["next"] = bg(3) + "/" + nxt
    if zentei: f["zentei"] = bg(3) + "/" + zentei
    room_children[3].append(obj(name, [sr(0, name), box(2.6, 2.8), {"type": "Character_ItemRequest", "fields": f},
                                       taps(p, "Button", "Character_ItemRequest")], [
        obj("Bubble", [animator(["Fukidashi"]), {"type": "Fukidashi", "fields": {"animator": p + "/Bubble"}},
                       sr(5, "Bubble")], [obj(wants, [sr(6, "Pick_" + wants)], pos=(0.05, 0.12), scale=[0.8, 0.8, 1])],
            active=False, pos=(1.1, 1.9))], pos=(x, y)))
character("Cat", "Fish", "Bone", nxt="Dog")
character("Dog", "Bone", "KeyEnd", zentei="Cat")

# The flower pot: watered, it blooms and gives a flower.
POT = V3 + "/PotView/Pot/Soil"
opener(3, "Pot", "PotView", has_open=False, before=V3 + "/PotView/Pot/Seeds", after=V3 + "/PotView/Pot/Sprout",
       extra_children=[obj("Pot_After", [sr(1, "Pot_After", enabled=False),
           {"type": "View", "fields": {"spriteRenderer": bg(3) + "/Pot/Pot_After", "type": "GameClear",
                                       "searchSaveName": "Pot"}}], pos=(0, 0.6))])
view(3, "PotView", [obj("Pot", None, [
    obj("Soil", [box(3.4, 3.0), animator(["Water"]),
                 {"type": "AfterChange_Clear", "fields": {"useItemName": "Jouro", "animationName": "Water",
                                                          "getItemName": "Flower",
                                                          "view": [bg(3) + "/Pot/Pot_After"]}},
                 taps(POT, "Play", "AfterChange_Clear")], pos=(0, -1.0)),
    # On the soil of the backdrop's pot (world y -0.26).
    obj("Seeds", [sr(12, "Seeds")], active=False, pos=(0, -0.26)),
    obj("Sprout", [sr(12, "Sprout")], active=False, pos=(0, 2.47), scale=[1.3, 1.3, 1])])])

# The flower stand: the flower fills the vase with three flowers, yellow, red, blue.
STAND = V3 + "/StandView/Stand"
# Once the flower is in, the room's stand shows the three flowers in its vase.
opener(3, "FlowerStand", "StandView", has_open=False, extra_children=[
    shown_when(bg(3) + "/FlowerStand", "GameClear", "StandView", "Flowers", "Vase_Flowers", pos=(0, 2.38),
               scale=[0.36, 0.36, 1])])
# It stands on the floor behind the arrow box and the dog, so it is drawn under them;
# its touch area keeps clear of the turn arrow beside it.
room_children[3][-1]["components"][0]["fields"]["sortingOrder"] = -1
room_children[3][-1]["components"][1]["fields"]["size"] = [1.7, 4.1]
view(3, "StandView", [obj("Stand", [sr(11, "Vase_Empty"), box(2.6, 4.2), animator(["FlowerStand"]),
    {"type": "AnimationGimmick_Game1", "fields": {"useItemName": "Flower", "animationName": "FlowerStand",
        "spriteRenderers": [STAND, STAND + "/Bloom"], "gameObjects": [STAND + "/Flowers"],
        "view": [bg(3) + "/FlowerStand/Flowers"]}},
    taps(STAND, "Play", "AnimationGimmick_Game1")], [
    obj("Bloom", [sr(12, "Vase_Bloom", color=[1, 1, 1, 0])]),
    # The vase stands on the tabletop (world y -2.25); the flowers' stems end inside it.
    obj("Flowers", [sr(13, "Vase_Flowers")], active=False, pos=(0, 2.3))], pos=(0, 0.21), scale=[1.2, 1.2, 1])])

# The light panel: three lamps lit in the flowers' order (yellow, red, blue) by the
# colour buttons; it holds the brush.
# Solved, the panel stands open with its three lamps lit in the order entered.
opener(3, "LightPanel", "LightsView", open_item="Get_Brush", item_pos=(0.6, -0.3), open_children=[
    obj(f"Lit{k}", [sr(2, "Lamp_Round", color=c)], pos=(-0.8 + 0.8 * k, 0.54), scale=[0.4, 0.4, 1])
    for k, c in enumerate(["#F0C419", "#D9534F", "#3F7CC4"])])
LIGHTS = V3 + "/LightsView/Order"
key_colors = ["#3F7CC4", "#F0C419", "#D9534F"]   # blue, yellow, red
view(3, "LightsView", [obj("Order", [{"type": "ButtonSelectGimmick", "fields": {
        "type": "MultiColor", "points": [f"{LIGHTS}/P{k}" for k in range(3)], "select": [0, 0, 0],
        "answer": [1, 2, 0], "resetSE": "Cursor", "buttonControllers": [f"{LIGHTS}/K{k}" for k in range(3)]}}],
    [obj(f"P{k}", [sr(11, "Lamp_Round", color="#9A948C")], pos=(-2.4 + 2.4 * k, 2.6)) for k in range(3)] +
    [obj(f"K{k}", [sr(12, "Color_Key", color=c), box(1.7, 1.7),
                   {"type": "ButtonController", "fields": {"spriteRenderer": f"{LIGHTS}/K{k}", "defaultColor": c,
                    "click": [call(LIGHTS, "Button", k, component="ButtonSelectGimmick")]}}],
         pos=(-2.4 + 2.4 * k, -0.6)) for k, c in enumerate(key_colors)] +
    [obj("Reset", [sr(12, "Reset_Key"), box(1.4, 1.4),
                   taps(LIGHTS, "ResetButton", "ButtonSelectGimmick")], pos=(3.4, -3.2))])])

# ---- the rooms ----------------------------------------------------------------------
rooms = []
for r in range(4):
    rooms.append(obj(f"Room_{r}", None, [obj("Background", [sr(-10)], room_children[r]),
                                         obj("Views", None, room_views[r])], active=(r == 0)))

# ---- UI ------------------------------------------------------------------------------
def rect(size, pos=(0, 0), anchor=None):
    f = {"sizeDelta": list(size), "anchoredPosition": list(pos)}
    if anchor: f["anchorMin"] = anchor; f["anchorMax"] = anchor
    return {"type": "RectTransform", "fields": f}
def full(): return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
# Screen edges: the canvas is always 1080 wide, its height runs from 1440 (3:4) to 2160
# (1:2 and taller, bars beyond). Controls hang from the top edge, stand on the bottom of
# the safe area (above the banner) or keep to the sides, so they are on screen at every
# shape; TOP, BOTTOM, LEFT and RIGHT are the anchors.
TOP, BOTTOM, LEFT, RIGHT, LEFT_TOP, RIGHT_TOP = [0.5, 1], [0.5, 0], [0, 0.5], [1, 0.5], [0, 1], [1, 1]
def safe(): return {"type": "SafeArea"}   # lays out against the visible part, clear of the banner
def safe_full():
    """The whole safe area (its anchored position given: one left out adopts where the
    transform stands, the canvas centre)."""
    return [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                                                 "anchoredPosition": [0, 0]}}, safe()]
def stretch(y0, y1, size_y, pos_y, overhang=0):
    """A full-width strip anchored between the heights y0 and y1 (fractions)."""
    return {"type": "RectTransform", "fields": {"anchorMin": [0, y0], "anchorMax": [1, y1], "sizeDelta": [0, size_y],
                                                "anchoredPosition": [0, pos_y]}}
def image(sprite=None, color=None, enabled=True, raycast=None, address=None):
    f = {}
    if sprite: f["sprite"] = asprite(sprite)
    if address: f["sprite"] = address
    if color is not None: f["color"] = color
    if raycast is not None: f["raycastTarget"] = raycast
    c = {"type": "Image", "fields": f}
    if not enabled: c["enabled"] = False
    return c
def text(s, size=48, color="#3B2F2A", align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}}
def button(calls, **kw):
    f = {"onClick": calls}; f.update(kw); return {"type": "Button", "fields": f}
def ui(name, comps, children=None, active=True, layer=5): return obj(name, comps, children, active, layer=layer)
def label(s, size=52, color="#FFFFFF"): return ui("Label", [full(), text(s, size, color)])

UIP = "UI"
title = ui("Title", [full()], [
    ui("TitleImage", [full(), image(raycast=False)]),   # the game manager puts its title picture in
    ui("NewGame", [rect((520, 140), (0, 420), BOTTOM), safe(), image("UI_Button"), button([call(GM, "GameStart", "NewGame")])],
       [label("はじめから")]),
    ui("Continue", [rect((520, 140), (0, 240), BOTTOM), safe(), image("UI_Button"),
                    button([call(GM, "GameStart", "Continue")], interactable=False, targetGraphic="UI/Title/Continue")],
       [label("つづきから")]),
    ui("Setting", [rect((120, 120), (-100, -100), RIGHT_TOP), image("UI_Gear"), button([call(GM, "SettingButton")])])])
# Drawn over the fade, which is opaque while loading goes on: it is the fade canvas's.
loading = ui("Loading", [rect((800, 40), (0, 78), BOTTOM), safe(), image("UI_Bar", raycast=False),
                         {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                                       "fillRect": "FadeUI/Loading/Fill"}}],
             [ui("Fill", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}},
                          image("UI_BarFill", raycast=False)], layer=6),
              ui("Caption", [rect((800, 60), (0, 60)), text("読み込み中…", 36, "#D9C9B6")], layer=6)], active=False, layer=6)

SLOT_X = [-412.5 + 165 * i for i in range(6)]
# Above the bottom of the safe area, and low: at 3:4 and in landscape the safe area ends
# close under the close-ups' lowest keys.
SLOT_Y = 72
# Each slot sits at the centre of a frame of its own: ItemManager puts the select line
# at the selected slot's anchored position inside the slot, which is then its centre.
slots = [ui(f"Slot_{i}", [rect((124, 124)), image(enabled=False),
                          button([call(GM, "ItemSelect", i, component="ItemManager")])]) for i in range(6)]
frames = [ui(f"Frame_{i}", [rect((134, 134), (SLOT_X[i], SLOT_Y), BOTTOM), image("UI_Slot", raycast=False)], [slots[i]])
          for i in range(6)]
def arrow(name, sprite, pos, arg, shown=True, anchor=None, extra=()):
    return ui(name, [rect((130, 130), pos, anchor), *extra, image(sprite, enabled=shown),
                     {"type": "ArrowButton", "fields": {"image": "UI/Game/" + name, "pressOffsetY": 6,
                                                        "click": [call(GM, "ArrowMove", arg)]}}])
HW = "UI/Game/HintWindow"
HP = HW + "/Hint"
hand_path = HP + "/ImagePanel/Picture/Hand"   # its own rectangle is what Hand.Request moves
def hint_button(name, caption, y):
    """A hint button; the mark at its right end says what a tap gives: a padlock while
    the hint is not available, a video mark while an advertisement opens it, a check
    once opened (HintButtonLook)."""
    p = HP + "/Select/" + name
    def mark(mark_name, sprite, shown):
        return ui(mark_name, [rect((84, 84), (236, 4)), image(sprite, raycast=False)], active=shown)
    return ui(name, [rect((620, 120), (0, y)), image("UI_HintButton"),
                     {"type": "ButtonController", "fields": {"image": p, "buttonEnabled": False,
                      "click": [call(HW, "Select", name, component="HintManager")]}},
                     {"type": "HintButtonLook", "fields": {"caption": p + "/Label", "lockMark": p + "/Lock",
                      "offerMark": p + "/Offer", "openedMark": p + "/Opened"}}],
              [label(caption, 46, "#3B2F2A"), mark("Lock", "UI_HintLock", True), mark("Offer", "UI_HintAd", False),
               mark("Opened", "UI_HintOpened", False)])
hint_window = ui("HintWindow", [full(), {"type": "HintManager", "fields": {}}], [
    ui("Hint", safe_full(), [
        # The dim reaches past the safe area to the canvas's edges (the viewport clips it).
        ui("Dim", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 1200]}},
                   image(color="#00000099")]),
        ui("Panel", [rect((900, 1180), (0, 0)), image("UI_Panel")], [
            ui("Heading", [rect((800, 90), (0, 500)), text("ヒント", 60)]),
            ui("Close", [rect((100, 100), (390, 530)), image("UI_Close"), button([call(HW, "Window", component="HintManager")])])]),
        ui("Select", [full()], [hint_button("Hint1", "ヒント1", 190), hint_button("Hint2", "ヒント2", 30),
                                 hint_button("Pos", "場所のヒント", -130), hint_button("Answer", "答え", -290),
                                 ui("Note", [rect((800, 80), (0, -440)), text("動画広告を見るとヒントが見られます", 34, "#7A6A60")])]),
        ui("Check", [rect((820, 520), (0, 0)), image("UI_Dialog")], [
            ui("Question", [rect((740, 200), (0, 90)), text("動画広告を見て\nヒントを見ますか？", 46)]),
            ui("Yes", [rect((300, 110), (-170, -140)), image("UI_ButtonSmall"),
                       button([call(HW, "Check", True, component="HintManager")])], [label("はい", 46)]),
            ui("No", [rect((300, 110), (170, -140)), image("UI_ButtonSmall"),
                      button([call(HW, "Check", False, component="HintManager")])], [label("いいえ", 46)])], active=False),
        ui("Error", [rect((820, 520), (0, 0)), image("UI_Dialog")], [
            ui("Message", [rect((740, 260), (0, 60)), text("", 40)]),
            ui("Close", [rect((300, 110), (0, -160)), image("UI_ButtonSmall"),
                         button([call(HW, "ErrorMessageClose", component="HintManager")])], [label("閉じる", 46)])], active=False),
        ui("PosDef", [rect((10, 10), (0, 0))]),
        ui("PosHide", [rect((10, 10), (0, -5000))]),
        ui("ImagePanel", [rect((880, 1160), (0, -5000)), image("UI_Panel")], [
            ui("Picture", [rect((640, 640), (0, 150)), image("UI_Transparent")], [
                ui("Hand", [rect((160, 160), (0, 0)), image("UI_Hand", raycast=False), {"type": "Hand", "fields": {"hand": hand_path}}],
                   active=False)]),
            ui("Text", [rect((780, 300), (0, -330)), text("", 42, align="MiddleCenter")]),
            ui("TextCenter", [rect((10, 10), (0, 40))]),
            ui("TextBottom", [rect((10, 10), (0, -330))]),
            ui("Close", [rect((100, 100), (380, 520)), image("UI_Close"),
                         button([call(HW, "ImageClose", component="HintManager")])])])], active=False)])
hint_window["components"][1]["fields"].update({
    "googleAdMobController": "UI/Game/Ads", "hint1_Button": HP + "/Select/Hint1", "hint2_Button": HP + "/Select/Hint2",
    "pos_Button": HP + "/Select/Pos", "answer_Button": HP + "/Select/Answer", "gm": GM, "hand": hand_path,
    "hintPanel": HP, "select": HP + "/Select", "check": HP + "/Check", "image_Pos_Def": HP + "/PosDef",
    "image_Pos_Hide": HP + "/PosHide", "imageClose_Rect": HP + "/ImagePanel", "image": HP + "/ImagePanel/Picture",
    "text": HP + "/ImagePanel/Text", "text_Pos_Center": HP + "/ImagePanel/TextCenter",
    "text_Pos_Bottom": HP + "/ImagePanel/TextBottom", "toumei": asprite("UI_Transparent"),
    "errorMessage": HP + "/Error", "errorText": HP + "/Error/Message"})

ads = ui("Ads", [
    {"type": "GoogleAdMobController", "fields": {"gm": GM, "gma_Update": "UI/Game/Ads", "adCheckPanel": "UI/AdCheck",
        "adCheckText": "UI/AdCheck/Text", "interstitial_TimeOut": 5}},
    {"type": "GMA_Update", "fields": {"adMobController": "UI/Game/Ads", "timeOut": 10}},
    {"type": "IDFA", "fields": {"googleAdMobController": "UI/Game/Ads", "gma_Update": "UI/Game/Ads"}}])

game = ui("Game", [full()], [
    ui("TopBar", [stretch(1, 1, 170, -85), image(color="#3B2F2A40", raycast=False)]),
    ui("HintButton", [rect((120, 120), (-100, -90), RIGHT_TOP), image("UI_Hint"),
                      button([call(HW, "Window", component="HintManager")])]),
    ui("Setting", [rect((120, 120), (-240, -90), RIGHT_TOP), image("UI_Gear"), button([call(GM, "SettingButton")])]),
    # Its top edge follows the inventory; below, it runs on under the banner to the edge.
    ui("BottomBar", [stretch(0, 0, 750, -230), safe(), image(color="#3B2F2ACC", raycast=False)]),
    arrow("ArrowL", "UI_ArrowL", (70, 40), "L", anchor=LEFT), arrow("ArrowR", "UI_ArrowR", (-70, 40), "R", anchor=RIGHT),
    # In the top bar's free corner: above the inventory it would cover the close-ups'
    # lowest spots on the shorter screens.
    arrow("ArrowBack", "UI_ArrowBack", (100, -90), "Back", shown=False, anchor=LEFT_TOP),
    ui("Inventory", safe_full(), frames + [
        ui("SelectLine", [rect((144, 144)), image("UI_SlotSelect", enabled=False, raycast=False)])]),
    ui("ItemPanel", [rect((760, 760), (0, 120)), image("UI_Dialog")], [
        ui("Picture", [rect((520, 520), (0, -10)), image(raycast=False)]),
        ui("Close", [rect((100, 100), (330, 330)), image("UI_Close"),
                     button([call(GM, "ItemPanel", False, component="ItemManager")])])], active=False),
    hint_window, ads], active=False)

def slider_row(name, caption, y, method):
    # Track and knob a finger wide at 540x960 (48 and 56 pixels, 44 and 50 drawn); at its right end the
    # knob stays clear of the mute button.
    return [ui(name + "Caption", [rect((300, 70), (-250, y + 95)), text(caption, 40, align="MiddleLeft")]),
            # A touch strip (transparent) a little taller than the knob, around the track.
            ui(name + "Slider", [rect((520, 120), (-60, y)), image(color=[0, 0, 0, 0]),
                                 {"type": "Slider", "fields": {"minValue": -40, "maxValue": 0, "value": 0,
                                  "fillRect": f"UI/SettingPanel/{name}Slider/Fill", "handleRect": f"UI/SettingPanel/{name}Slider/Handle",
                                  "onValueChanged": [call(GM, method, component="AudioManager", dynamic=True)]}}],
                [ui("Bar", [stretch(0.5, 0.5, 96, 0), image("UI_SliderTrack", raycast=False)]),
                 ui("Fill", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, -24]}},
                             image("UI_SliderFill", raycast=False)]),
                 ui("Handle", [{"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                                                   "sizeDelta": [112, 112]}}, image("UI_Handle", raycast=False)])]),
            ui(name + "Mute", [rect((110, 110), (320, y)), image("UI_Sound"), button([call(GM, "MuteButton", name)])]),
            ui(name + "Block", [rect((110, 110), (320, y)), image("UI_MuteMark", enabled=False, raycast=False)])]
setting = ui("SettingPanel", [full()], [
    ui("Dim", [full(), image(color="#00000099")]),
    ui("Panel", [rect((900, 760), (0, 60)), image("UI_Dialog")]),
    ui("Heading", [rect((800, 90), (0, 350)), text("設定", 56)])] +
    slider_row("BGM", "BGM", 170, "SetBGM") + slider_row("SE", "効果音", -60, "SetSE") + [
    ui("Close", [rect((300, 110), (0, -230)), image("UI_ButtonSmall"), button([call(GM, "SettingButton")])],
       [label("閉じる", 46)])], active=False)
finish = ui("Finish", [full(), {"type": "SceneMove", "fields": {"target": "Home", "blockPanel": "UI/Block"}}], [
    ui("Picture", [full(), image(address=UI_PICS + "Ending.png")]),
    ui("ToHome", [rect((520, 140), (0, 238), BOTTOM), safe(), image("UI_Button"),
                  button([call("UI/Finish", "Action", component="SceneMove")])],
       [label("ホームへ")])], active=False)
ad_check = ui("AdCheck", [full(), image(color="#000000B0")], [
    ui("Text", [rect((900, 300)), text("広告を読み込んでいます…", 44, "#FFFFFF")], active=False)], active=False)
debug = ui("Debug", [{"type": "A_DEBUG", "fields": {"debugMode": False, "autoScreenShot": False,
                                                    "debugLog": "UI/Debug/Panel/Log", "debugPanel": "UI/Debug/Panel"}},
                     {"type": "ScreenShot", "fields": {"type": "ObjectName", "boxPathType": "Default",
                                                       "boxPaths": ["Screenshots", "Screenshots/Hint"],
                                                       "adsPos": "UI/Debug/AdsPos"}}], [
    ui("AdsPos", [rect((1080, 150), (0, -885))]),
    ui("Panel", [rect((1000, 600), (0, 300)), image(color="#000000C0")], [
        ui("Log", [rect((960, 400), (0, 60)), text("", 28, "#FFFFFF", "UpperLeft")]),
        ui("AutoClear", [rect((300, 100), (-320, -220)), image("UI_ButtonSmall"), button([call("UI/Debug", "AutoClear")])],
           [label("解く", 40)]),
        ui("ItemAll", [rect((300, 100), (0, -220)), image("UI_ButtonSmall"), button([call("UI/Debug", "ButtonSelect", "ItemAll")])],
           [label("全部", 40)]),
        ui("Close", [rect((300, 100), (320, -220)), image("UI_ButtonSmall"), button([call("UI/Debug", "DebugPanel_ONOFF")])],
           [label("閉じる", 40)])], active=False)])

# The back key taps the top-most of these close buttons that a finger could reach.
back_key = {"type": "BackKey", "fields": {"buttons": [
    "UI/Debug/Panel/Close", "UI/SettingPanel/Close", HP + "/Error/Close", HP + "/Check/No", HP + "/ImagePanel/Close",
    HP + "/Panel/Close", "UI/Game/ItemPanel/Close", "UI/Game/ArrowBack"]}}
canvas = ui("UI", [{"type": "Canvas", "fields": {"camera": "Cameras/CameraUI", "referenceResolution": [1080, 1920]}},
                   back_key],
            [title, game, setting, finish, ad_check, debug,
             ui("Block", [full(), image(color=[0, 0, 0, 0], enabled=False)])])

# ---- hints -----------------------------------------------------------------------------
def hand(name, x, y, rota=0): return {"name": name, "pos": [x, y], "rota": rota}
def map_hand(name, room, obj_name):
    """The hand's place on the room map (640 px, drawn by layout.map_point), its finger
    tip just below the object's middle."""
    mx, my = layout.map_point(*layout.SPRITES[obj_name]["pos"])
    return hand(name, round(mx - 320, 1), round(320 - my - 70, 1), 0)
# On the inventory pictures (Pos_*): the hand under the second slot.
INVENTORY_HAND = (-72, -220)
WORD_JOINER = "\u2060"
def keep_runs(s):
    """Line breaks by phrase: a run written ⟦like this⟧ stays on one line, and in a text
    cut into phrases with "|" a line breaks only between phrases. A word joiner goes
    between each two characters of a run or a phrase (the line setting breaks nowhere
    inside it; the joiner is not drawn); a line break in the text stays one."""
    join = lambda t: WORD_JOINER.join(t)
    s = re.sub("⟦(.*?)⟧", lambda m: join(m.group(1)), s)
    if "|" not in s:
        return s
    return "\n".join("".join(join(ph) for ph in para.split("|")) for para in s.split("\n"))
def hs(name, h1t, h2t, room, obj_name, answer_text, h1="", h2="", answer="", inventory=False):
    """A hint set; its place hint is the room's map with the hand at the object, or for
    a combination (inventory) the inventory picture of the set. Each text is written
    cut into phrases (see keep_runs) and reads right in the state its set is shown in:
    every set before it solved."""
    pos, hand_at = f"Hint/Map_{room}", map_hand(obj_name, room, obj_name)
    if inventory:
        pos, hand_at = f"Hint/Pos_{name}", hand(name, *INVENTORY_HAND)
    return {"name": name, "hint1": h1, "hint1text": keep_runs(h1t), "hint2": h2, "hint2text": keep_runs(h2t),
            "pos": pos, "handPos": hand_at, "answer": answer,
            "answerText": keep_runs(answer_text)}
# A second hint points at where to look (a map with the place ringed); a picture that
# shows the clue itself belongs to the answer.
HINTS = [
    hs("DrawerLockView", "机の引き出しには|数字のカギが|かかっています。",
       "部屋のどこかを|明るくすると、|数字が見えてきます。",
       0, "Desk", "ランプのくさりを引くと、|かべに「735」と出ます。\n答えは|7・3・5|です。",
       h2="Hint/Map_0_FloorLamp", answer="Room/FloorLamp_LightON"),
    hs("DanboruView", "ダンボール箱は|テープで閉じられています。",
       "テープを切る道具は、|机の引き出しで見つかります。",
       1, "Danboru", "カッターを選んで、|ダンボール箱を|タップしましょう。|中に電池が入っています。"),
    hs("ClockView", "かべの|時計は|止まっています。",
       "時計の下の台に、|電池を入れるふたがあります。",
       1, "Clock", "電池を選んで|時計をタップすると、|針が動きます。\n短い針は右、|長い針は下をさします。"),
    hs("ShapeLockView", "本だなの箱は、|3つのかたちを|正しくならべると開きます。",
       "机のノートを開いて、|ページをよく見てみましょう。",
       1, "ShapeBox", "ノートのページには|△ ○ ☆と書いてあります。\n左から|△・○・☆にしましょう。",
       h2="Hint/Map_0_Desk", answer="Room/PageView"),
    hs("ArrowLockView", "矢印の箱のカギは、|時計の針と|関係がありそうです。",
       "小さい矢印が短い針、|大きい矢印が長い針です。",
       3, "ArrowBox", "小さい矢印を右に、|大きい矢印を下にしましょう。|中には魚が入っています。",
       h1="Hint/Map_1_Clock"),
    hs("Cat", "ネコは|おなかを|すかせているようです。", "ネコの好きな食べ物を|持っていませんか？",
       3, "Cat", "魚を選んで|ネコをタップしましょう。|お礼に骨をくれます。"),
    hs("Dog", "イヌも何か|ほしそうにしています。", "ネコからもらったものが|役に立ちます。",
       3, "Dog", "骨を選んで|イヌをタップしましょう。|お礼にカギの先をくれます。"),
    hs("SmallKey", "こわれたカギが|2つに分かれています。",
       "選んだ持ち物を|もう一度タップすると、|大きく見られます。|そこでもう1つを|タップすると、|組み合わせられます。",
       1, "Chest", "カギの持ち手とカギの先を|組み合わせると、|小さなカギになります。", inventory=True),
    hs("ChestView", "ピンクの箱には|カギ穴が|あります。", "組み合わせてできた|小さなカギが合いそうです。",
       1, "Chest", "小さなカギを選んで|ピンクの箱をタップしましょう。|中にコインが入っています。"),
    hs("AnimalPanelView", "動物の戸だなは、|4つのボタンを|正しい順番でおすと開きます。",
       "入り口のかべの|ポスターを見てみましょう。",
       2, "AnimalPanel", "ポスターの順番は|鳥 → ネコ → 魚 → イヌです。|その順にボタンをおしましょう。",
       h2="Hint/Map_0_Poster"),
    hs("ColorLockView", "色のたなは、|3つのつまみの色を|合わせると開きます。",
       "窓から見える庭に、|色のついたものがならんでいます。",
       2, "ColorCabinet", "庭の巣箱の色は、|左から緑・赤・青です。|つまみも同じ色にしましょう。",
       h2="Hint/Map_3_Window", answer="Room/GardenView"),
    hs("MusicBoxView", "オルゴールのふたには、|コインをはめる穴が3つあります。",
       "ピンクの箱、|動物の戸だな、|色のたなに入っていた|コインを使いましょう。",
       2, "MusicBox", "コインを選んで|穴をタップしましょう。|3枚すべてはめると、|ふたが開きます。"),
    hs("MoveView", "かべの箱には|3本のスライダーがあります。",
       "開いたオルゴールの|ふたの内がわに、|カードがはってあります。",
       0, "EqPanel", "カードの棒は左から|低い・高い・まん中です。|スライダーを|同じ高さにしましょう。"),
    hs("Pot", "植木ばちには|種がまかれています。", "水をあげる道具は、|オルゴールの中で見つかります。",
       3, "Pot", "じょうろを選んで|植木ばちをタップしましょう。|花がさいて、1本もらえます。"),
    hs("StandView", "花台の花びんは|空っぽです。", "植木ばちでさいた花を|かざってみましょう。",
       3, "FlowerStand", "花を選んで|花びんをタップすると、|左から|黄色・赤・青の|花がならびます。"),
    hs("LightsView", "ライトのパネルは、|正しい色の順に|ライトをつけると開きます。",
       "花台にかざった花の色を、|左から見てみましょう。",
       3, "LightPanel", "黄色 → 赤 → 青の順に|ボタンをおしましょう。|まちがえたら、|右下のボタンでやり直せます。",
       h2="Hint/Map_3_FlowerStand"),
    hs("PaintBrush", "筆だけでは|絵がかけません。", "かべの箱に入っていた絵の具と、|筆を組み合わせてみましょう。",
       2, "ArtFrames", "筆と絵の具を|組み合わせると、|絵の具のついた筆になります。", inventory=True),
    hs("ArtView", "3枚目の絵は|まだ真っ白です。", "絵の具のついた筆を|使いましょう。",
       2, "ArtFrames", "絵の具のついた筆を選んで、|白い絵をタップしましょう。|月の夜空の絵になります。"),
    hs("MoonView", "月の箱には|3つの月があります。", "完成した絵の月の|大きさと高さを|見てみましょう。",
       0, "MoonBox", "左は小さく高く、|まん中は大きく低く、|右はふつうの大きさで|まん中の高さです。"),
    hs("DoorLockView", "ドアには4文字のカギが|かかっています。", "月の箱の中のカードに、|文字が書いてあります。",
       0, "Door", "答えは|S・O・R・A（そら）|です。"),
]

# ---- the game manager and the scene ------------------------------------------------------
SE_NAMES = ["none", "Cursor", "Key_Oven", "UnPlug", "PlugIN", "Enter", "Pi", "Door", "Match", "IshiKudakeru", "Card",
            "PaperTear"]
after_views = ["PotView"]
room_sprite_names = VIEW_NAMES + [v + "_After" for v in after_views]
for v in VIEW_NAMES:
    assert layout.SPRITES.get(v, {}).get("kind") == "view", v
main = {
 "name": "Main",
 "objects": [
  obj("Cameras", None, [
    obj("Camera2D", [{"type": "Camera", "fields": {"orthographicSize": 9.1, "cullingMask": 1, "depth": 0, "clearColor": "#2A211C"}}],
        pos=(0, 0, -10)),
    obj("CameraUI", [{"type": "Camera", "fields": {"orthographicSize": 9.1, "cullingMask": 32, "depth": 1, "clear": False}}]),
    obj("CameraFade", [{"type": "Camera", "fields": {"orthographicSize": 9.1, "cullingMask": 64, "depth": 2, "clear": False}}]),
    obj("ImageFadeCamera", [{"type": "Camera", "enabled": False, "fields": {"cullingMask": 0, "depth": 3, "clear": False}}])]),
  {"name": GM, "tag": "GameManager", "components": [
    {"type": "GameManager", "fields": {
      "title": TITLE, "titleImage": UI_PICS + "Title.png", "roomParent_Move": "Object2D/RoomParent_Move", "roomParent_NotMove": ROOMS,
      "rooms": [room_path(r) for r in range(4)], "rooms_Image": [bg(r) for r in range(4)],
      "rooms_Tree": [None] * 4, "roomMoveValue": "Object2D/RoomMoveValue", "blockPanel": "UI/Block",
      "fadePanel": "FadeUI/FadePanel", "settingPanel": "UI/SettingPanel", "slider": "FadeUI/Loading",
      "continueButton": "UI/Title/Continue", "titleScreen": "UI/Title/TitleImage", "googleAdMob": "UI/Game/Ads",
      "cameraAspect": GM, "roomSprites": [None] * len(room_sprite_names), "roomSprites_name": room_sprite_names,
      "saveManager": GM, "itemManager": GM, "audioManager": GM, "hintManager": HW, "game": "UI/Game", "roomNum": 0,
      "arrow_L": "UI/Game/ArrowL", "arrow_R": "UI/Game/ArrowR", "arrow_Back": "UI/Game/ArrowBack",
      "imageFadeCamera": "Cameras/ImageFadeCamera", "object2D": "Object2D", "object2D_Animator": "Object2D",
      "finish": "UI/Finish"}},
    {"type": "SaveManager", "fields": {"gm": GM, "item_ClearSavePlus": [{"name": "SmallKey"}, {"name": "PaintBrush"}]}},
    {"type": "ItemManager", "fields": {"gm": GM, "inventory": [f"UI/Game/Inventory/Frame_{i}/Slot_{i}" for i in range(6)],
      "selectLine": "UI/Game/Inventory/SelectLine", "itemPanel": "UI/Game/ItemPanel",
      "itemPanel_Image": "UI/Game/ItemPanel/Picture",
      "itemMatching": [{"item_1": "KeyTop", "item_2": "KeyEnd", "newItem": "SmallKey"},
                       {"item_1": "Brush", "item_2": "Paint", "newItem": "PaintBrush"}]}},
    {"type": "AudioMixer", "fields": {"parameters": {"BGMVol": 0, "SEVol": 0}, "groups": {"BGM": "BGMVol", "SE": "SEVol"}}},
    {"type": "AudioManager", "fields": {"bgm": "GameManager/BGM", "se": "GameManager/SE", "audioMixer": GM,
      "audioClips": [f"Assets/{TITLE}/Sounds/{n}" for n in SE_NAMES],
      "bgmBlock": "UI/SettingPanel/BGMBlock", "seBlock": "UI/SettingPanel/SEBlock",
      "bgmSlider": "UI/SettingPanel/BGMSlider", "seSlider": "UI/SettingPanel/SESlider"}},
    {"type": "CameraAspect", "fields": {"camera_UI": "Cameras/CameraUI", "uiMax": 1, "camera_2D": "Cameras/Camera2D",
                                        "camera_Fade": "Cameras/CameraFade"}}],
   "children": [
    obj("BGM", [{"type": "AudioSource", "fields": {"loop": True, "mixer": GM, "group": "BGM"}}]),
    obj("SE", [{"type": "AudioSource", "fields": {"mixer": GM, "group": "SE"}}])]},
  obj("Object2D", [animator(["GameScreenFade"]), {"type": "Flag"}], [
    obj("RoomParent_NotMove", None, rooms),
    obj("RoomParent_Move", [animator(["Arrow_L", "Arrow_R"]), {"type": "RoomMove", "fields": {"gm": GM}}]),
    obj("RoomMoveValue", pos=(-ROOM_W, 0, 0))], active=False),
  canvas,
  obj("FadeUI", [{"type": "Canvas", "fields": {"camera": "Cameras/CameraFade", "referenceResolution": [1080, 1920]}}], [
    obj("FadePanel", [full(), image(color="#1E1814", raycast=False), animator(["FadeIn", "FadeOut"], enabled=False),
                      {"type": "FadePanel", "fields": {"animator": "FadeUI/FadePanel"}}], layer=6), loading], active=True, layer=6)
 ],
 "clips": {
  "FadeIn": {"length": 1.0, "tracks": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}], "events": [{"time": 1.0, "function": "Finish"}]},
  "FadeOut": {"length": 1.0, "tracks": [{"property": "alpha", "keys": [[0, 0], [1, 1]]}], "events": [{"time": 1.0, "function": "Finish"}]},
  "Arrow_L": {"length": 0.5, "tracks": [{"property": "position.x", "relative": True, "keys": [[0, 0], [0.5, ROOM_W]]}],
              "events": [{"time": 0.5, "function": "Finish"}]},
  "Arrow_R": {"length": 0.5, "tracks": [{"property": "position.x", "relative": True, "keys": [[0, 0], [0.5, -ROOM_W]]}],
              "events": [{"time": 0.5, "function": "Finish"}]},
  "GameScreenFade": {"length": 0.3, "events": [{"time": 0.3, "function": "Action", "arg": "ImageFade"}]},
  "Fukidashi": {"length": 0.25, "tracks": [{"property": "scale", "keys": [[0, [0.4, 0.4, 1]], [0.18, [1.1, 1.1, 1]], [0.25, [1, 1, 1]]]}]},
  "Clock": {"length": 0.8, "events": [{"time": 0.1, "function": "SE", "arg": "Key_Oven"}, {"time": 0.8, "function": "AnimationEnd"}]},
  "Danboru": {"length": 0.8, "tracks": [{"property": "rotation", "keys": [[0, 0], [0.2, 4], [0.4, -4], [0.6, 2], [0.8, 0]]}],
              "events": [{"time": 0.1, "function": "SE", "arg": "PaperTear"}, {"time": 0.8, "function": "AnimationEnd"}]},
  "PinkMiniChest": {"length": 0.9, "events": [{"time": 0.1, "function": "SE", "arg": "Key_Oven"},
                                              {"time": 0.4, "function": "SpriteRequest", "arg": 1},
                                              {"time": 0.9, "function": "AnimationEnd"}]},
  "TripleArt": {"length": 1.2, "tracks": [{"path": "Painted", "property": "alpha", "keys": [[0, 0], [1.2, 1]]}],
                "events": [{"time": 0.1, "function": "SE", "arg": "Card"}, {"time": 1.2, "function": "AnimationEnd"}]},
  "Shine": {"length": 2.4, "loop": True, "tracks": [{"property": "alpha", "keys": [[0, 0.25], [1.2, 0.9], [2.4, 0.25]]}]},
  "FlowerStand": {"length": 1.0, "tracks": [{"path": "Bloom", "property": "alpha", "keys": [[0, 0], [1.0, 1]]}],
                  "events": [{"time": 0.1, "function": "SE", "arg": "PlugIN"}, {"time": 1.0, "function": "AnimationEnd"}]},
  "Water": {"length": 0.8, "events": [{"time": 0.1, "function": "SE", "arg": "UnPlug"}, {"time": 0.8, "function": "AnimationEnd"}]},
  "Smoke": {"length": 3.0, "loop": True, "tracks": [
      {"path": "Puff0", "property": "position.y", "keys": [[0, 0], [3.0, 3.0]]},
      {"path": "Puff0", "property": "alpha", "keys": [[0, 0], [0.6, 0.8], [3.0, 0]]},
      {"path": "Puff1", "property": "position.y", "keys": [[0, -1.5], [3.0, 1.5]]},
      {"path": "Puff1", "property": "alpha", "keys": [[0, 0.5], [1.5, 0.2], [1.6, 0], [2.2, 0.7], [3.0, 0.5]]}]},
 }
}
# The hint sets go on the window.
hint_window["components"][1]["fields"]["datas"] = HINTS

home = {
 "name": "Home",
 "objects": [
  obj("Cameras", None, [obj("CameraUI", [{"type": "Camera", "fields": {"orthographicSize": 9.1, "cullingMask": 32, "depth": 1,
                                                                         "clearColor": "#2A211C"}}])]),
  ui("UI", [{"type": "Canvas", "fields": {"camera": "Cameras/CameraUI", "referenceResolution": [1080, 1920]}}], [
    ui("Picture", [full(), image(address=UI_PICS + "Home.png", raycast=False)]),
    ui("Again", [rect((520, 140), (0, 378), BOTTOM), safe(), image("UI_Button"), button([call("UI/Again", "Action", component="SceneMove")]),
                 {"type": "SceneMove", "enabled": False, "fields": {"target": "Main", "blockPanel": "UI/Block"}}],
       [label("もう一度あそぶ")]),
    ui("Block", [full(), image(color=[0, 0, 0, 0], enabled=False)])])]}

# ---- the walkthrough -------------------------------------------------------------------------
class Walk:
    def __init__(self):
        self.lines = []; self.room = 0; self.moves = 0
    def move(self, room, what):
        self.moves += 1
        self.lines += ["", f"# == move {self.moves}: room {room}: {what}", "# turn"]
        d = (room - self.room) % 4
        steps = [("ArrowR", d)] if d <= 2 else [("ArrowL", 4 - d)]
        for arrow, n in steps:
            for _ in range(n): self.lines += [f"tap UI/Game/{arrow}", "wait 700"]
        self.room = room
        self.lines.append("# do")
    def tap(self, path, ms=400): self.lines += [f"tap {path}", f"wait {ms}"]
    def open(self, path): self.tap(path, 700)
    def back(self, times=1):
        for _ in range(times): self.tap("UI/Game/ArrowBack", 700)
    def item(self, name):
        """Selects the item whatever was selected before: a first tap selects it or, when it
        already was, opens the item panel; a second opens the panel in both cases."""
        self.lines += [f"tapsprite {name} UI/Game/Inventory", "wait 300"] * 2
        self.close_panel()
    def close_panel(self): self.tap("UI/Game/ItemPanel/Close", 300)
    def wait(self, ms): self.lines.append(f"wait {ms}")
    def settle(self):
        """Leaves the room and comes back, which closes the picture a solve opened: a move
        ends as a new run would start."""
        self.tap("UI/Game/ArrowR", 700); self.tap("UI/Game/ArrowL", 700)
    def expect(self, *what): self.lines.append("expect " + " ".join(what))
    def take(self, container, item):
        """Takes the item from a solved container, which stands open and stays open."""
        self.expect("visible", f"{container}/{container.rsplit('/', 1)[1]}_Open")
        self.tap(container, 1200)
        self.expect("progress itemGet", item); self.close_panel()
        self.expect("visible", f"{container}/{container.rsplit('/', 1)[1]}_Open")
    def shots(self, *lines):
        """Steps of the screenshot run only (the walkthrough leaves them out)."""
        self.lines.append(("shots", list(lines)))

w = Walk()
w.lines += ["# The demo game from the title to the ending, by taps only. Generated by",
            "# tools/demo/make_scene.py with the scene; see there for the move structure.",
            "wait 300", "expect visible FadeUI/FadePanel", "wait 700"]   # the title fades in
w.shots("wait 800", "screenshot docs/screenshots/01-title.png")
# The fade out covers the title; the loading bar fills over it; the game fades in.
w.lines += ["tap UI/Title/NewGame", "wait 500", "expect visible FadeUI/FadePanel", "wait 1000",
            "expect hidden UI/Title/NewGame", "wait 700", "expect visible FadeUI/Loading/Fill", "wait 3800",
            "expect active UI/Game", "expect hidden FadeUI/FadePanel", "expect visible UI/Game/ArrowR",
            # The hint window: the first hint on offer for an advertisement, the others locked.
            "tap UI/Game/HintButton", "wait 400", f"expect visible {HP}/Select/Hint1/Offer",
            f"expect visible {HP}/Select/Hint2/Lock", f"expect visible {HP}/Select/Answer/Lock",
            f"tap {HP}/Panel/Close", "wait 300"]
w.shots("screenshot docs/screenshots/02-room-0.png",
        "tap UI/Game/ArrowR", "wait 700", "screenshot docs/screenshots/03-room-1.png",
        "tap UI/Game/ArrowR", "wait 700", "screenshot docs/screenshots/04-room-2.png",
        "tap UI/Game/ArrowR", "wait 700", "screenshot docs/screenshots/05-room-3.png",
        "tap UI/Game/ArrowR", "wait 700",
        # A hint through a rewarded advertisement: the window, the ad, the opened hint.
        "tap UI/Game/HintButton", "wait 400", "tap " + HP + "/Select/Hint1", "wait 300",
        "tap " + HP + "/Check/Yes", "wait 1500", "screenshot docs/screenshots/06-advertisement.png",
        "wait 3500", "screenshot docs/screenshots/07-hint.png",
        "tap " + HP + "/ImagePanel/Close", "wait 300", "tap " + HP + "/Panel/Close", "wait 300")
B0, B1, B2, B3 = bg(0), bg(1), bg(2), bg(3)
w.move(0, "the lamp lights the code on the wall")
w.tap(B0 + "/FloorLamp", 900)
w.expect("active", B0 + "/FloorLamp/Light"); w.expect("visible", B0 + "/FloorLamp/Light")
w.move(0, "the drawer's number lock: 7 3 5")
w.open(B0 + "/Desk"); w.open(DESK + "/Drawer")
for k in range(3): w.expect("visible", V0 + f"/DrawerLockView/Dial/D{k}")   # 「000」 before any press
for k, n in enumerate([7, 3, 5]):
    for _ in range(n): w.tap(V0 + f"/DrawerLockView/Dial/K{k}", 150)
for k in range(3): w.expect("visible", V0 + f"/DrawerLockView/Dial/D{k}")   # each shows its digit
w.shots("screenshot docs/screenshots/08-solved-dial.png")
w.wait(2000); w.expect("progress clear DrawerLockView")
w.back()
w.move(0, "the cutter in the drawer")
w.expect("visible", B0 + "/Desk/DrawerOpen")   # the room's desk shows the drawer open
w.open(B0 + "/Desk"); w.expect("visible", DESK + "/Drawer/Drawer_Open")   # solved, it stays open
w.tap(DESK + "/Drawer", 1200)
w.expect("progress itemGet Cutter"); w.close_panel(); w.expect("visible", DESK + "/Drawer/Drawer_Open")
w.expect("visible", "UI/Game/Inventory/Frame_0/Slot_0/SelectLine"); w.back()   # the first item, selected
w.move(0, "the notebook's page, three views deep")
w.open(B0 + "/Desk"); w.open(DESK + "/Notebook"); w.open(V0 + "/NotebookView/Page")
w.shots("screenshot docs/screenshots/09-close-up-three-deep.png")
w.expect("active", V0 + "/PageView"); w.back(3)
w.move(1, "the cardboard box, cut open with the cutter")
w.open(B1 + "/Danboru"); w.item("Cutter"); w.tap(V1 + "/DanboruView/Box", 1500)
w.expect("progress clear DanboruView"); w.back()
w.move(1, "the battery in the box")
w.open(B1 + "/Danboru"); w.tap(V1 + "/DanboruView/Box/Flap/Get_Battery", 1200)
w.expect("progress itemGet Battery"); w.close_panel(); w.back()
w.move(1, "the clock, started with the battery")
w.open(B1 + "/Clock"); w.item("Battery"); w.tap(V1 + "/ClockView/Face", 1500)
w.expect("progress clear ClockView"); w.back()
w.expect("visible", B1 + "/Clock/Hour"); w.expect("visible", B1 + "/Clock/Minute")   # the room's clock goes too
w.move(1, "the shape box: triangle, circle, star")
w.open(B1 + "/ShapeBox")
for k in range(3): w.expect("visible", V1 + f"/ShapeLockView/Dial/W{k}")   # circles from the start
for k, n in enumerate([1, 0, 3]):
    for _ in range(n): w.tap(V1 + f"/ShapeLockView/Dial/W{k}", 150)
w.wait(2000); w.expect("progress clear ShapeLockView"); w.settle()
w.move(1, "the key's bow in the shape box")
w.take(B1 + "/ShapeBox", "KeyTop")
w.move(3, "the arrow box: short hand right, long hand down")
w.open(B3 + "/ArrowBox")
w.tap(V3 + "/ArrowLockView/Dial/A0", 150)
w.tap(V3 + "/ArrowLockView/Dial/A1", 150); w.tap(V3 + "/ArrowLockView/Dial/A1", 150)
w.wait(2000); w.expect("progress clear ArrowLockView"); w.settle()
w.move(3, "the fish in the arrow box")
w.take(B3 + "/ArrowBox", "Fish")
w.move(3, "the cat takes the fish and gives a bone")
w.item("Fish"); w.tap(B3 + "/Cat", 2500)
w.expect("progress clear Cat"); w.close_panel()
w.move(3, "the dog takes the bone and gives the key's blade")
w.item("Bone"); w.tap(B3 + "/Dog", 2500)
w.expect("progress clear Dog"); w.close_panel()
w.move(3, "the two halves of the key make the small key")
w.item("KeyTop")   # selected; a second tap opens the panel, a tap on the other half combines
w.lines += ["tapsprite KeyTop UI/Game/Inventory", "wait 300", "tapsprite KeyEnd UI/Game/Inventory", "wait 600"]
w.expect("progress clear SmallKey"); w.close_panel()
w.move(3, "the garden through the window")
w.open(B3 + "/Window"); w.wait(2500); w.back()
w.move(1, "the pink chest opened with the small key")
w.open(B1 + "/Chest"); w.item("SmallKey"); w.tap(V1 + "/ChestView/Lid", 2500)
w.expect("progress clear ChestView"); w.settle()
w.move(1, "the coin in the chest")
w.take(B1 + "/Chest", "Coin2")
w.move(2, "the animal keys: bird, cat, fish, dog")
w.open(B2 + "/AnimalPanel")
for k in [1, 3, 0, 2]: w.tap(V2 + f"/AnimalPanelView/Order/K{k}", 300)
w.wait(2000); w.expect("progress clear AnimalPanelView"); w.settle()
w.move(2, "the coin in the animal cabinet")
w.take(B2 + "/AnimalPanel", "Coin1")
w.move(2, "the colour knobs: green, red, blue")
w.open(B2 + "/ColorCabinet")
for k, n in enumerate([1, 0, 2]):
    for _ in range(n): w.tap(V2 + f"/ColorLockView/Dial/N{k}", 150)
w.wait(2000); w.expect("progress clear ColorLockView"); w.settle()
w.move(2, "the coin in the colour cabinet")
w.take(B2 + "/ColorCabinet", "Coin3")
# One coin a move: each placement is saved, and a continued game takes up the next.
for k in (1, 2, 3):
    w.move(2, f"coin {k} of 3 in the music box")
    w.open(B2 + "/MusicBox"); w.item("Coin"); w.tap(V2 + f"/MusicBoxView/Slots/Put_Coin{k}", 400)
    if k < 3: w.back(); w.expect("visible", B2 + f"/MusicBox/Coin{k}")   # the room's box shows it
# Solved, the box opens in the room and shows its card close up.
w.wait(2000); w.expect("progress clear MusicBoxView"); w.wait(1500)
w.expect("active", V2 + "/MusicCardView"); w.back(); w.settle()
w.move(2, "the watering can in the music box, which stays open")
w.expect("visible", B2 + "/MusicBox/MusicBox_Open"); w.tap(B2 + "/MusicBox", 1200)
w.expect("progress itemGet Jouro"); w.close_panel()
w.move(2, "the card in the music box's lid, close up")
w.tap(B2 + "/MusicBox", 1500); w.expect("active", V2 + "/MusicCardView"); w.back()
w.move(0, "the sliders: low, high, middle")
w.open(B0 + "/EqPanel")
# Values step 0 -> 1 -> 2 -> 0; the sliders start at 1 (middle): low is 2 taps, high 1, middle 0.
for k, n in enumerate([2, 1, 0]):
    for _ in range(n): w.tap(V0 + f"/MoveView/Dial/C{k}/Track", 150)
w.wait(2000); w.expect("progress clear MoveView"); w.settle()
w.move(0, "the paint in the wall box")
w.take(B0 + "/EqPanel", "Paint")
w.move(3, "the flower pot watered: it blooms and gives a flower")
w.open(B3 + "/Pot"); w.item("Jouro"); w.tap(V3 + "/PotView/Pot/Soil", 2500)
w.expect("progress clear Pot"); w.close_panel(); w.back()
w.move(3, "the flower in the vase: yellow, red, blue")
w.open(B3 + "/FlowerStand"); w.item("Flower"); w.tap(V3 + "/StandView/Stand", 1800)
w.expect("progress clear StandView"); w.back(); w.expect("visible", B3 + "/FlowerStand/Flowers")
w.move(3, "the light panel: yellow, red, blue")
w.open(B3 + "/LightPanel")
for k in [1, 2, 0]: w.tap(V3 + f"/LightsView/Order/K{k}", 300)
w.wait(2000); w.expect("progress clear LightsView"); w.settle()
w.move(3, "the brush in the light panel")
w.take(B3 + "/LightPanel", "Brush")
w.move(3, "brush and paint make the painted brush")
w.item("Brush")
w.lines += ["tapsprite Brush UI/Game/Inventory", "wait 300", "tapsprite Paint UI/Game/Inventory", "wait 600"]
w.expect("progress clear PaintBrush"); w.close_panel()
w.move(2, "the third canvas painted")
w.open(B2 + "/ArtFrames"); w.item("PaintBrush"); w.tap(V2 + "/ArtView/Art", 2000)
w.expect("progress clear ArtView"); w.back()
w.move(0, "the moons: small high, big low, middle")
w.open(B0 + "/MoonBox")
# Moons start at values 1, 2, 0 and step to 0, 1, 2.
for k, n in enumerate([2, 2, 2]):
    for _ in range(n): w.tap(V0 + f"/MoonView/Dial/C{k}/Moon", 150)
w.wait(2000); w.expect("progress clear MoonView"); w.settle()
w.expect("visible", B0 + "/MoonBox/MoonBox_Open")   # the word stays on show
w.move(0, "the door: S O R A, and out")
w.open(B0 + "/Door")
for k, c in enumerate("SORA"):
    for _ in range(letters.index(c)): w.tap(V0 + f"/DoorLockView/Dial/L{k}", 120)
    w.expect("visible", V0 + f"/DoorLockView/Dial/L{k}")   # every tile shows its letter
w.wait(6000)
w.expect("progress clear GameClear")
w.expect("active UI/Finish")
w.wait(1200); w.expect("visible", "UI/Finish/ToHome")   # faded in from the fade-out
w.shots("wait 4000", "screenshot docs/screenshots/10-ending.png", "tap UI/Finish/ToHome", "wait 1500",
        "screenshot docs/screenshots/11-home.png")
w.lines.append("")

# ---- clue marks: which objects show each lock's answer (read by tools/solve_check) --------
clues = {
    "DrawerLockView": [{"object": B0 + "/FloorLamp/Light"}],
    "ShapeLockView": [{"object": views(0) + "/PageView"}],
    "ArrowLockView": [{"object": views(1) + "/ClockView/Face", "once": "ClockView"}],
    "AnimalPanelView": [{"object": B0}],   # the parade poster is part of the room picture
    "ColorLockView": [{"object": views(3) + "/GardenView"}],
    "MoveView": [{"object": views(2) + "/MusicCardView"}],   # the card in the music box's lid, close up
    "LightsView": [{"object": views(3) + "/StandView/Stand/Flowers"}],
    "MoonView": [{"object": views(2) + "/ArtView/Art/Painted", "once": "ArtView"}],
    "DoorLockView": [{"object": B0 + "/MoonBox/MoonBox_Open"}],
}

# ---- output --------------------------------------------------------------------------------
content, walk_out = sys.argv[1], sys.argv[2]
os.makedirs(os.path.join(content, "Scenes"), exist_ok=True)
head = "// Generated by tools/demo/make_scene.py: edit the script, run it, commit both.\n"
with open(os.path.join(content, "Scenes", "Main.scene.json"), "w") as f: f.write(head + pretty(main, width=118) + "\n")
with open(os.path.join(content, "Scenes", "Home.scene.json"), "w") as f: f.write(head + pretty(home, width=118) + "\n")
with open(os.path.join(content, "Scenes", "Main.clues.json"), "w") as f: f.write(head + pretty(clues, width=118) + "\n")
os.makedirs(os.path.dirname(walk_out) or ".", exist_ok=True)
with open(walk_out, "w") as f: f.write("\n".join(l for l in w.lines if isinstance(l, str)))
# The screenshot run: the walkthrough with its pictures taken on the way, into the
# folder that the command running it passes as the data of "screenshot" steps.
shots = ["# The walkthrough, taking the pictures of docs/screenshots on the way. Generated by",
         "# tools/demo/make_scene.py; run by scripts/screenshots.sh."]
for l in w.lines[2:]:
    if isinstance(l, str): shots.append(l)
    else: shots += l[1]
with open(os.path.join(os.path.dirname(walk_out), "screenshots.txt"), "w") as f: f.write("\n".join(shots))
