#!/usr/bin/env python3
"""Writes the small games that the progress checker's tests explore (tests/tools/
solve_check_test.cpp): a sound one and others that each break one rule. Run from the
repository root: tests/data/solve/make_fixtures.py; commit the script and its output.

Every game: two rooms; in room 0 a door whose lock is solved by entering two coins
in the slot box (ItemUseGimmick), then entered into the exit view (GameComplete); the
coins lie in room 1, one loose, one in a drawer behind a number dial whose code is
written on the wall, one in a chest that takes a coin itself."""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from scene_json import pretty  # noqa: E402
R = "Rooms"


def obj(name, comps=(), children=(), active=True):
    o = {"name": name}
    if not active: o["active"] = False
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o


def c(type_, **fields): return {"type": type_, "fields": fields} if fields else {"type": type_}
def sprite(): return c("SpriteRenderer")
def tap(target, method, component, arg=None):
    call = {"target": target, "method": method, "component": component}
    if arg is not None: call["arg"] = arg
    return c("PointerActions", click=[call])


def room(i): return f"{R}/Room_{i}"
def bg(i): return room(i) + "/Background"
def vw(i): return room(i) + "/Views"


def trigger(name, room_i, view, open_=False, item=None, enter=None, children=(), base=None, view_room=None):
    """A tappable object opening `view` (filed under `view_room`, its own room unless
    given); it stands under `base` (the room's background unless given)."""
    base = base or bg(room_i)
    fields = {"type": "None", "target": vw(room_i if view_room is None else view_room) + "/" + view}
    kids = list(children)
    if open_:
        fields["open"] = base + f"/{name}/{name}_Open"
        kids = [obj(f"{name}_Open", [sprite()], [item] if item else [], active=False)]
        if item: fields["item"] = base + f"/{name}/{name}_Open/{item['name']}"
    if enter: fields["enterTheRoom"] = enter
    return obj(name, [sprite(), c("BoxCollider2D"), c("ObjectCall", **fields),
                      tap(base + "/" + name, "Action", "ObjectCall")], kids)


def coin(name, own_tap=None):
    comps = [sprite(), c("ItemGet", gm="GameManager", itemShare=True, itemShareName="Coin")]
    if own_tap: comps.append(tap(own_tap, "Get", "ItemGet"))
    return obj(name, comps)


def slots(room_i, view, n, prefix, share="Coin"):
    base = vw(room_i) + f"/{view}/Slots"
    spots = [obj(f"Put_{prefix}{k}", [sprite(), c("ItemOut", gm="GameManager", itemShare=True, itemShareName=share),
                                      tap(base, "Action", "ItemUseGimmick", k)]) for k in range(n)]
    return obj("Slots", [c("ItemUseGimmick", items=[base + f"/Put_{prefix}{k}" for k in range(n)])], spots)


DRAWER_TEXTS = {"hint1text": "引き出しには数字のカギがかかっています。", "hint2text": "かべをよく見てみましょう。",
                "answerText": "かべに「417」と書いてあります。\n答えは4・1・7です。"}


def dial_lock(view, answer, select, keys, kind="Number", room_i=1):
    """A dial lock: a picture per dial, and a key per entry of `keys` passing that dial."""
    base = vw(room_i) + f"/{view}/Dial"
    kids = [obj(f"D{d}", [sprite()]) for d in range(len(select))]
    kids += [obj(f"K{k}", [sprite(), tap(base, "Button", "ButtonGimmick", d)]) for k, d in enumerate(keys)]
    return obj("Dial", [c("ButtonGimmick", type=kind, select=list(select), answer=list(answer),
                          targets=[base + f"/D{d}" for d in range(len(select))])], kids)


def sequence_lock(view, answer, keys):
    """A key-order lock: a display slot per answer key, three key pictures, those in `keys` bound."""
    base = vw(1) + f"/{view}/Order"
    n = len(answer)
    kids = [obj(f"P{k}", [sprite()]) for k in range(n)]
    kids += [obj(f"K{k}", [sprite()] + ([tap(base, "Button", "ButtonSelectGimmick", k)] if k in keys else [])) for k in range(3)]
    return obj("Order", [c("ButtonSelectGimmick", type="OneColor", points=[base + f"/P{k}" for k in range(n)],
                           select=[0] * n, answer=list(answer), positions=[base + f"/K{k}" for k in range(3)])], kids)


def character(name, wants, gives, nxt=None, zentei=None):
    base = bg(1) + "/" + name
    f = {"useItemName": wants, "getItemName": gives, "spriteRenderer": base}
    if nxt: f["next"] = bg(1) + "/" + nxt
    if zentei: f["zentei"] = bg(1) + "/" + zentei
    return obj(name, [sprite(), c("BoxCollider2D"), c("Character_ItemRequest", **f), tap(base, "Button", "Character_ItemRequest")])


def game(hints=("DrawerLockView", "ChestView", "DoorView"), code_behind_lock=False, extra_pickup=False, jar=False,
         code_on_coin=False, side_locks=False, answer=(4, 1, 7), keys=(0, 1, 2), sequence=None, texts=None,
         box_codes=1, safe_codes=1, code_in_chest=False, chest_share="Coin", wall_once=None, extra_clues=None,
         stack=3, cabinet=False, drawer_view_room=1, chain=None, wall_tap=None):
    drawer_lock = vw(1) + "/DrawerLockView"
    wall_code = [obj("Code", [sprite()])]
    room0 = obj("Room_0", children=[
        obj("Background", [sprite()], [
            trigger("Door", 0, "DoorView", open_=True, enter=bg(0) + "/Door/Exit"),
        ] + ([trigger("Jar", 0, "JarView", open_=True)] if jar else [])),
        obj("Views", children=[
            obj("DoorView", [sprite()], [slots(0, "DoorView", 2, "Coin")], active=False),
        ] + ([obj("JarView", [sprite()], [slots(0, "JarView", 1, "Jar")], active=False)] if jar else []) + [
            obj("ExitView", [sprite()], [obj("Complete", [c("GameComplete", gm="GameManager")], active=False)], active=False),
        ]),
    ])
    # The exit: an ObjectCall naming the exit view, entered through the open door.
    room0["children"][0]["children"][0]["children"].append(obj("Exit", [c("ObjectCall", target=vw(0) + "/ExitView")]))
    drawer = trigger("Drawer", 1, "DrawerLockView", open_=True, item=coin("Get_Coin2"), view_room=drawer_view_room)
    chest_base = vw(1) + "/CabinetView" if cabinet else None
    chest = trigger("Chest", 1, "ChestView", open_=True, item=coin("Get_Coin3"), base=chest_base)
    room1_bg = [coin("Get_Coin1", own_tap=bg(1) + "/Get_Coin1"), drawer] + ([] if cabinet else [chest])
    if cabinet:  # the chest stands in a cabinet: its close-up is the second view open
        room1_bg.append(trigger("Cabinet", 1, "CabinetView"))
    if chain:  # the loose coin is the dog's, given for the cat's bone, the cat's for a fish
        cat_next, dog_zentei = chain
        room1_bg[0] = obj("Get_Fish", [sprite(), c("ItemGet", gm="GameManager"), tap(bg(1) + "/Get_Fish", "Get", "ItemGet")])
        room1_bg += [character("Cat", "Fish", "Bone", nxt=cat_next), character("Dog", "Bone", "Coin", zentei=dog_zentei)]
    if wall_tap: wall_code[0]["components"] += [c(wall_tap[0]), tap(bg(1) + "/Code", wall_tap[1], wall_tap[0])]
    if not code_behind_lock: room1_bg += wall_code
    side_views = []
    if side_locks:  # a safe (its code on the wall) whose open door shows a box's code
        box_code = [obj("BoxCode" + (str(k) if k else ""), [sprite()]) for k in range(box_codes)]
        room1_bg += [obj("SafeCode" + (str(k) if k else ""), [sprite()]) for k in range(safe_codes)]
        room1_bg += [trigger("Safe", 1, "SafeLockView", open_=True),
                     trigger("Box", 1, "BoxLockView", open_=True)]
        room1_bg[-2]["children"][0]["children"] = box_code
        for v in ("SafeLockView", "BoxLockView"):
            side_views.append(obj(v, [sprite()], [dial_lock(v, [2], [0], [0])], active=False))
    if extra_pickup: room1_bg.append(obj("Get_Stone", [sprite(), c("ItemGet", gm="GameManager"), tap(bg(1) + "/Get_Stone", "Get", "ItemGet")]))
    dial = (sequence_lock("DrawerLockView", sequence[0], sequence[1]) if sequence
            else dial_lock("DrawerLockView", answer, (0, 0, 0), keys, room_i=drawer_view_room))
    if code_behind_lock:  # the code is written inside the drawer, seen once it is open
        room1_bg[1]["children"][0]["children"] += wall_code
    drawer_view = obj("DrawerLockView", [sprite()], [dial], active=False)
    if drawer_view_room == 0:
        room0["children"][1]["children"].append(drawer_view)
    room1 = obj("Room_1", active=False, children=[
        obj("Background", [sprite()], room1_bg),
        obj("Views", children=([] if drawer_view_room == 0 else [drawer_view]) + [
            obj("ChestView", [sprite()], [slots(1, "ChestView", 1, "Chest", share=chest_share)]
                + ([obj("Lid", [sprite()])] if code_in_chest else []), active=False),
        ] + ([obj("CabinetView", [sprite()], [chest], active=False)] if cabinet else []) + side_views),
    ])
    slots_ui = [obj(f"Slot_{k}", [c("Image")]) for k in range(4)]
    scene = {"name": "Main", "objects": [
        obj("GameManager", [
            c("GameManager", title="Fixture", rooms=[room(0), room(1)], itemManager="GameManager",
              saveManager="GameManager", hintManager="GameManager", rooms_Tree=[None] * stack),
            c("ItemManager", gm="GameManager", inventory=[f"UI/Slot_{k}" for k in range(4)]),
            c("SaveManager", gm="GameManager"),
            c("HintManager", gm="GameManager",
              datas=[dict({"name": h}, **((texts or DRAWER_TEXTS) if h == "DrawerLockView" else {})) for h in hints]),
        ]),
        obj("UI", children=slots_ui),
        obj(R, children=[room0, room1]),
    ]}
    scene["objects"][0]["tag"] = "GameManager"
    code = bg(1) + ("/Drawer/Drawer_Open/Code" if code_behind_lock else "/Get_Coin1" if code_on_coin else "/Code")
    clues = {"DrawerLockView": [{"object": code}]}
    if code_in_chest:  # the chest's lid shows the code once the coin is in, then the chest opens
        clues = {"DrawerLockView": [{"object": vw(1) + "/ChestView/Lid", "once": "ChestView"}]}
    if wall_once:
        clues["DrawerLockView"][0]["once"] = wall_once
    if side_locks:
        clues["SafeLockView"] = [{"object": bg(1) + "/SafeCode" + (str(k) if k else "")} for k in range(safe_codes)]
        clues["BoxLockView"] = [{"object": bg(1) + "/Safe/Safe_Open/BoxCode" + (str(k) if k else "")} for k in range(box_codes)]
    clues.update(extra_clues or {})
    return scene, clues


FIXTURES = {
    # Sound: every state can still finish, every lock's code is on the wall.
    "sound": game(),
    # Sound too: the code is scratched on the loose coin, gone once it is taken but
    # remembered.
    "clue_gone": game(code_on_coin=True),
    # Sound too: two locks the way out does not need, the second one's code behind the
    # first; a player who leaves without them has not met an unfair lock.
    "side_locks": game(side_locks=True),
    # A tip jar in room 0 takes a coin for nothing: put one there and the door's second
    # slot stays empty.
    "shared_item": game(jar=True, hints=("DrawerLockView", "ChestView", "DoorView")),
    # The drawer's code is written inside the drawer.
    "clue_behind_lock": game(code_behind_lock=True),
    # The first hint set names the drawer by its trigger ("Drawer"), a key nothing records.
    "stale_hint": game(hints=("Drawer", "ChestView", "DoorView")),
    # The door's set comes first, but the door needs the drawer's coin.
    "hint_order": game(hints=("DoorView", "DrawerLockView", "ChestView")),
    # Only the drawer has a hint set: once it is open the window has nothing to say.
    "hint_gap": game(hints=("DrawerLockView",)),
    # A stone to pick up that nothing wants.
    "unused_item": game(extra_pickup=True),
    # Sound: the drawer opens to the keys pressed in the order 2, 0, 1.
    "sequence": game(sequence=((2, 0, 1), (0, 1, 2))),
    # The drawer's answer changed to 418; its answer hint still says 4・1・7.
    "lock_answer_changed": game(answer=(4, 1, 8)),
    # A 12 on a dial of digits.
    "lock_face": game(answer=(4, 1, 12)),
    # Two answer values for three dials.
    "lock_length": game(answer=(4, 1)),
    # The third key turns the second dial: the third dial never moves.
    "lock_key": game(keys=(0, 1, 1)),
    # The order's last key is never bound: key 2 cannot be pressed.
    "sequence_key": game(sequence=((2, 0, 1), (0, 1))),
    # The second hint names a four-digit code for three dials.
    "hint_code": game(texts=dict(DRAWER_TEXTS, hint2text="かべの「4170」を見てみましょう。")),
    # The chest's set was copied from the drawer's and keeps its name.
    "hint_duplicate": game(hints=("DrawerLockView", "DrawerLockView", "DoorView")),
    # A set named after the coin, an item, instead of the chest it opens.
    "hint_item": game(hints=("DrawerLockView", "Coin", "DoorView")),
    # Sound: the box's code in 64 places, the safe's in 7: every mark counts, however many.
    "many_marks": game(side_locks=True, box_codes=64, safe_codes=7),
    # Sound: the chest takes a stone; the drawer's code shows on the chest's lid once the
    # stone is in, and the chest then opens instead of showing its close-up: the player
    # has seen the lid all the same.
    "clue_in_closing_view": game(code_in_chest=True, chest_share="Stone", extra_pickup=True,
                                 hints=("ChestView", "DrawerLockView", "DoorView")),
    # The chest's slot wants "Coni": nothing gives it, and the chest never opens.
    "item_typo": game(chest_share="Coni"),
    # The wall code shows only once "DrawerLockVeiw" is cleared: a slip for the drawer
    # itself, which would make the lock unfair.
    "once_typo": game(wall_once="DrawerLockVeiw"),
    # A second list of marks under a key that is no lock's.
    "stray_key": game(extra_clues={"DrawerLokView": [{"object": bg(1) + "/Code"}]}),
    # The drawer given twice in the clue file (written below): the parser would keep
    # only the second list.
    "twice_key": game(),
    # Sound: the chest stands in a cabinet, its close-up the second view open, and the
    # view stack holds two.
    "nested": game(cabinet=True, stack=2),
    # The same with a stack of one: the chest's close-up is refused.
    "nested_deep": game(cabinet=True, stack=1),
    # The drawer's close-up filed under room 0: opened from room 1 it is hidden.
    "view_room": game(drawer_view_room=0),
    # Sound: the cat wakes the dog, and the dog waits for the cat.
    "chain": game(chain=("Dog", "Cat")),
    # The cat wakes the dog, but the dog waits for nobody.
    "chain_next": game(chain=("Dog", None)),
    # The dog waits for the cat, but serving the cat wakes nobody.
    "chain_zentei": game(chain=(None, "Cat")),
    # A tap on the wall calls a type the check does not model.
    "tap_unknown": game(wall_tap=("Effect_Game1", "Tests")),
}
TWICE = ("{\n  \"DrawerLockView\": [{\"object\": \"" + bg(1) + "/Code\"}],\n"
         "  \"DrawerLockView\": [{\"object\": \"" + bg(1) + "/Get_Coin1\"}]\n}\n")

for name, (scene, clues) in FIXTURES.items():
    d = os.path.join(HERE, name, "Scenes")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "Main.scene.json"), "w") as f: f.write(pretty(scene, width=118) + "\n")
    with open(os.path.join(d, "Main.clues.json"), "w") as f: f.write(TWICE if name == "twice_key" else pretty(clues, width=118) + "\n")
