#!/usr/bin/env python3
"""Writes the test game's scene, tests/data/game/Scenes/Game.scene.json, and the clue
marks beside it (Game.clues.json).

The scene is long and regular (paths repeat, rooms and slots come in rows), so it is
generated: edit this script, run it with the output path, and commit both.

    tools/test_scene/make_test_scene.py tests/data/game/Scenes/Game.scene.json
"""
import os, sys
sys.dont_write_bytecode = True   # no caches in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scene_json import call, obj, pretty
def rect(size, pos=(0,0), anchor=None):
    f={"sizeDelta":list(size),"anchoredPosition":list(pos)}
    if anchor: f["anchorMin"]=anchor; f["anchorMax"]=anchor
    return {"type":"RectTransform","fields":f}
# Controls hang from the canvas's edges, and the bottom row stands on the safe area
# (the visible part clear of the banner), so they stay on screen at every shape.
TOP_LEFT,TOP_RIGHT,LEFT,RIGHT,BOTTOM=[0,1],[1,1],[0,0.5],[1,0.5],[0.5,0]
SAFE={"type":"SafeArea"}
def safe_full(): return [{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0],"anchoredPosition":[0,0]}},SAFE]
def full(): return {"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}}
def image(color, enabled=True, **kw):
    f={"color":color}; f.update(kw); c={"type":"Image","fields":f}
    if not enabled: c["enabled"]=False
    return c
def button(calls, **kw):
    f={"onClick":calls}; f.update(kw); return {"type":"Button","fields":f}
def ui(name, comps, children=None, active=True, layer=5): return obj(name, comps, children, active, layer)
def sprite(order=0, enabled=True, name=None):
    f={"sortingOrder":order}
    if name: f["sprite"]={"name":name}
    c={"type":"SpriteRenderer","fields":f}
    if not enabled: c["enabled"]=False
    return c
def box(w=2, h=2): return {"type":"BoxCollider2D","fields":{"size":[w,h]}}
def tap(path, method, component=None): return {"type":"PointerActions","fields":{"click":[call(path, method, component=component)]}}
GM="GameManager"
# A clue: pictures (or tints) in a row that show a lock's answer; no touch area.
def clue(name, pictures, pos=None):
    parts=[]
    for k,p in enumerate(pictures):
        f={"sortingOrder":13}
        if isinstance(p,dict): f.update(p)
        else: f["sprite"]={"name":p}
        parts.append(obj(f"C{k}",[{"type":"SpriteRenderer","fields":f}],pos=[-1+2*k-(len(pictures)-2),0,0]))
    return obj(name,None,parts,pos=pos)
# A pick-up with its own tap (the trigger's `item` serves one under an open picture).
def pickup(path, pos, size=1.2):
    f={"gm":GM,"spriteRenderer":path,"type":"SpriteRender"}
    return obj(path.rsplit("/",1)[1],[sprite(14),box(size,size),{"type":"ItemGet","fields":f},tap(path,"Get")],pos=pos)
R0="Object2D/RoomParent_NotMove/Room_0"
BG0=R0+"/Background"
def objectcall(path, target, open_=None, kind="None", item=None, enter=None, before=None, after=None):
    f={"type":kind,"target":target}
    if open_: f["open"]=open_
    if item: f["item"]=item
    if enter: f["enterTheRoom"]=enter
    if before: f["before"]=before
    if after: f["after"]=after
    return [{"type":"ObjectCall","fields":f}, tap(path,"Action","ObjectCall")]
room0_bg = obj("Background",[sprite(-10)],[
    obj("Box",[sprite(0),box()]+objectcall(BG0+"/Box",R0+"/Views/BoxView",open_=BG0+"/Box/Box_Open",item=BG0+"/Box/Box_Open/Get_Coin"),[
        obj("Box_Open",[sprite(1)],[
            obj("Get_Coin",[sprite(2),box(1,1),{"type":"ItemGet","fields":{"gm":GM,"spriteRenderer":BG0+"/Box/Box_Open/Get_Coin","type":"SpriteRender"}}],pos=[0,0.3,0])],active=False)],pos=[-2.5,-1,0]),
    obj("Door",[sprite(0),box(2,4)]+objectcall(BG0+"/Door",R0+"/Views/DoorView",open_=BG0+"/Door/Door_Open",enter=R0+"/Views/Cabinet"),[
        obj("Door_Open",[sprite(1)],active=False)],pos=[2.5,0,0]),
    obj("Shelf",[sprite(0),box()]+objectcall(BG0+"/Shelf",R0+"/Views/ShelfView",open_=BG0+"/Shelf/Shelf_Open",kind="OpenKeep"),[
        obj("Shelf_Open",[sprite(1)],active=False)],pos=[0,3,0]),
    obj("CoinView",[sprite(3,enabled=False),{"type":"View","fields":{"spriteRenderer":BG0+"/CoinView","type":"GetItem","searchSaveName":"Coin","sub_SearchSaveName":"BoxView"}}],pos=[-2.5,-3,0]),
    obj("BoxMark",[sprite(3,enabled=False),{"type":"View","fields":{"spriteRenderer":BG0+"/BoxMark","type":"GameClear","searchSaveName":"BoxView"}}],pos=[-2.5,1,0]),
])
# The box opens to a two-digit dial whose code (3 1) is written on the note inside; the
# door opens with the box key (made from the coin and the key); behind it the cabinet
# holds the book for the shelf and the way out, the game's ending.
BOXDIAL=R0+"/Views/BoxView/Dial"
LOCK0=R0+"/Views/DoorView/Lock"
CAB=R0+"/Views/CabinetView"
views = obj("Views",None,[
    obj("BoxView",[sprite(10)],[
        obj("Note",[sprite(11),box()]+objectcall(R0+"/Views/BoxView/Note",R0+"/Views/NoteView"),pos=[0,-2,0]),
        obj("Dial",[{"type":"ButtonGimmick","fields":{"type":"Number","buttonSE":"Cursor","targets":[f"{BOXDIAL}/D{k}" for k in range(2)],
            "select":[0,0],"answer":[3,1]}}],
            [obj(f"D{k}",[sprite(11),box(1.5,1.5),{"type":"PointerActions","fields":{"click":[call(BOXDIAL,"Button",k,component="ButtonGimmick")]}}],
                 pos=[-1.5+3*k,1.5,0]) for k in range(2)])],active=False),
    obj("NoteView",[sprite(10)],[clue("Code",["Num_3","Num_1"])],active=False),
    obj("DoorView",[sprite(10)],[
        obj("Lock",[sprite(11),box(2,2),{"type":"Animator","fields":{"states":{"DoorUnlock":"DoorUnlock"}}},
            {"type":"AnimationGimmick","fields":{"useItemName":"Box_Key","animationName":"DoorUnlock"}},tap(LOCK0,"Play","AnimationGimmick")])],active=False),
    obj("Cabinet",[{"type":"ObjectCall","fields":{"target":R0+"/Views/CabinetView"}}]),
    obj("CabinetView",[sprite(10)],[
        pickup(CAB+"/Get_Book",[-2,0,0],size=1.5),
        obj("Exit",[sprite(11),box(2,2)]+objectcall(CAB+"/Exit",R0+"/Views/ExitView"),pos=[2,0,0])],active=False),
    obj("ExitView",[sprite(10)],[obj("Complete",[{"type":"GameComplete","fields":{"gm":GM}}])],active=False),
    obj("ShelfView",[sprite(10)],[
        obj("Put_Book",[sprite(11,enabled=False),box(),{"type":"ItemOut","fields":{"gm":GM,"spriteRenderer":R0+"/Views/ShelfView/Put_Book","view":[R0+"/Views/ShelfView/BookPlaced"]}},tap(R0+"/Views/ShelfView/Put_Book","Out")],pos=[0,0,0]),
        obj("BookPlaced",[sprite(12,enabled=False),{"type":"View","fields":{"spriteRenderer":R0+"/Views/ShelfView/BookPlaced","type":"OutItem","searchSaveName":"Book"}}],pos=[1,0,0])],active=False),
])
rooms=[obj("Room_0",None,[room0_bg,views])]
R1="Object2D/RoomParent_NotMove/Room_1"
R2="Object2D/RoomParent_NotMove/Room_2"
R3="Object2D/RoomParent_NotMove/Room_3"
room1_bg=[obj("Get_Key",[sprite(2),box(),{"type":"ItemGet","fields":{"gm":GM,"spriteRenderer":R1+"/Background/Get_Key","type":"SpriteRender"}},
            tap(R1+"/Background/Get_Key","Get")],pos=[0,-2,0]),
          obj("Safe",[sprite(0),box(2,2)]+objectcall(R1+"/Background/Safe",R1+"/Views/SafeView",open_=R1+"/Background/Safe/Safe_Open"),[
            obj("Safe_Open",[sprite(1)],[clue("Clue",["Plant","Lamp","Drawer"])],active=False)],pos=[-2.5,2,0]),
          obj("Panel",[sprite(0),box(2,2)]+objectcall(R1+"/Background/Panel",R1+"/Views/PanelView",open_=R1+"/Background/Panel/Panel_Open"),[
            obj("Panel_Open",[sprite(1)],[clue("Clue",[{"color":c} for c in ("#0000FF","#FF0000","#00FF00")])],active=False)],pos=[2.5,2,0]),
          clue("SafeCode",["Num_1","Num_2","Num_3"],pos=[0,-5,0])]
# Room 1: a number dial of three digits (1 2 3, written on the wall) and a key-order
# panel (keys 2, 0, 1: plant, lamp, drawer, drawn inside the opened safe).
DIAL=R1+"/Views/SafeView/Dial"
dial_digits=[obj(f"D{k}",[sprite(11),box(1.5,1.5),{"type":"PointerActions","fields":{"click":[call(DIAL,"Button",k,component="ButtonGimmick")]}}],pos=[-2+2*k,0,0]) for k in range(3)]
ORDER=R1+"/Views/PanelView/Order"
order_keys=[obj(f"K{k}",[sprite(11,name=n),box(1.5,1.5),{"type":"PointerActions","fields":{"click":[call(ORDER,"Button",k,component="ButtonSelectGimmick")]}}],pos=[-2+2*k,-2,0])
            for k,n in enumerate(["Lamp","Drawer","Plant"])]
order_points=[obj(f"P{k}",[sprite(11)],pos=[-2+2*k,2,0]) for k in range(3)]
room1_views=obj("Views",None,[
    obj("SafeView",[sprite(10)],[
        obj("Dial",[{"type":"ButtonGimmick","fields":{"type":"Number","buttonSE":"Cursor","targets":[f"{DIAL}/D{k}" for k in range(3)],
            "select":[0,0,0],"answer":[1,2,3]}}],dial_digits)],active=False),
    obj("PanelView",[sprite(10)],[
        obj("Order",[{"type":"ButtonSelectGimmick","fields":{"type":"OneColor","points":[f"{ORDER}/P{k}" for k in range(3)],
            "select":[0,0,0],"answer":[2,0,1],"buttonSE":"Cursor","resetSE":"Cursor","pointColor":"#FFD070",
            "positions":[f"{ORDER}/K{k}" for k in range(3)]}}],order_points+order_keys)],active=False)])
# Room 2: a tray whose view holds three placement spots for the shared item Coin.
SLOTS=R2+"/Views/TrayView/Slots"
spots=[obj(f"Put_Coin{k}",[sprite(11,enabled=False),box(1.5,1.5),
        {"type":"ItemOut","fields":{"gm":GM,"spriteRenderer":f"{SLOTS}/Put_Coin{k}","itemShare":True,"itemShareName":"Coin"}},
        {"type":"PointerActions","fields":{"click":[call(SLOTS,"Action",k-1,component="ItemUseGimmick")]}}],pos=[-3+2*k-2+1,0,0]) for k in (1,2,3)]
# The tray opened holds the fish for the cat of room 3.
FISH=R2+"/Background/Tray/Tray_Open/Get_Fish"
room2_bg=[obj("Tray",[sprite(0),box(3,1.5)]+objectcall(R2+"/Background/Tray",R2+"/Views/TrayView",open_=R2+"/Background/Tray/Tray_Open",item=FISH),[
            obj("Tray_Open",[sprite(1)],[obj("Get_Fish",[sprite(2),box(1,1),{"type":"ItemGet","fields":{"gm":GM,"spriteRenderer":FISH,"type":"SpriteRender"}}],
                pos=[0,0.3,0])],active=False)],pos=[0,-2,0])]
room2_views=obj("Views",None,[obj("TrayView",[sprite(10)],[
    obj("Slots",[{"type":"ItemUseGimmick","fields":{"items":[f"{SLOTS}/Put_Coin{k}" for k in (1,2,3)],"se":"UnPlug","clear_se":"none","waitTime":500}}],spots)],active=False)])
# Room 3: two characters in a chain; the cat wants the fish and gives a bone, then the dog
# wants the bone and gives a seed.
def character(name, wants, gives, nxt=None, zentei=None, x=0):
    base=R3+"/Background/"+name
    f={"fukidashiAnimator":base+"/Bubble","collider2Ds":[base],"useItemName":wants,"getItemName":gives,
       "spriteRenderer":base,"milla_After":{"name":name+"_After"},"useItem":base+"/Bubble/"+wants}
    if nxt: f["next"]=R3+"/Background/"+nxt
    if zentei: f["zentei"]=R3+"/Background/"+zentei
    return obj(name,[sprite(0,name=name),box(2,3),{"type":"Character_ItemRequest","fields":f},tap(base,"Button")],[
        obj("Bubble",[{"type":"Animator","fields":{"states":{"Fukidashi":"Fukidashi"}}},{"type":"Fukidashi","fields":{"animator":base+"/Bubble"}},sprite(5)],[
            obj(wants,[sprite(6)])],active=False,pos=[0,2,0])],pos=[x,0,0])
room3_bg=[character("Cat","Fish","Bone",nxt="Dog",x=-2.5),character("Dog","Bone","Seed",zentei="Cat",x=2.5)]
# Room 3 also holds a pot that takes the seed, turns into its after picture (a sprout
# holding a brush) and hands a flower back, a flower stand that takes the flower (its
# clip ends in AnimationEnd; its flowers hold a cutter), and a lamp whose light picture
# FloorLamp_LightON is loaded when first lit.
V3=R3+"/Views"
VASE=V3+"/VaseView/Stand"
POT=V3+"/PotView/Pot/Soil"
room3_bg+=[
    obj("Vase",[sprite(0),box(2,2)]+objectcall(R3+"/Background/Vase",V3+"/VaseView"),pos=[-2.5,-4,0]),
    obj("Pot",[sprite(0),box(2,2)]+objectcall(R3+"/Background/Pot",V3+"/PotView",before=V3+"/PotView/Pot/Seeds",after=V3+"/PotView/Pot/Sprout"),pos=[2.5,-4,0]),
    obj("FloorLamp",[{"type":"Stand","fields":{"chain_Sprites":[{"name":"Chain_0"},{"name":"Chain_1"}],
        "chain":R3+"/Background/FloorLamp/Chain","spriteRenderer":R3+"/Background/FloorLamp/Light"}},
        box(1.5,3),{"type":"PointerActions","fields":{"down":[call(R3+"/Background/FloorLamp","Switch",False,component="Stand")],
                                                    "up":[],"click":[call(R3+"/Background/FloorLamp","Switch",True,component="Stand")]}}],[
        obj("Chain",[sprite(1)]),obj("Light",[sprite(2,enabled=False)])],pos=[0,5,0])]
room3_views=obj("Views",None,[
    obj("VaseView",[sprite(10)],[
        obj("Stand",[sprite(11,name="Plant"),box(2,3),{"type":"Animator","fields":{"states":{"FlowerStand":"FlowerStand"}}},
            {"type":"AnimationGimmick_Game1","fields":{"useItemName":"Flower","animationName":"FlowerStand",
                "spriteRenderers":[VASE,VASE+"/Bloom"],"gameObjects":[VASE+"/Flowers"]}},tap(VASE,"Play","AnimationGimmick_Game1")],[
            obj("Bloom",[{"type":"SpriteRenderer","fields":{"sortingOrder":12,"color":[1,1,1,0]}}]),
            obj("Flowers",[sprite(13)],[pickup(VASE+"/Flowers/Get_Cutter",[0,0.5,0])],active=False)])],active=False),
    obj("PotView",[sprite(10)],[obj("Pot",None,[
        obj("Soil",[sprite(11),box(2,2),{"type":"Animator","fields":{"states":{"Water":"Water"}}},
            {"type":"AfterChange_Clear","fields":{"useItemName":"Seed","animationName":"Water","getItemName":"Flower","spriteRenderers":[POT]}},
            tap(POT,"Play","AfterChange_Clear")]),
        obj("Seeds",[sprite(12)],active=False),
        obj("Sprout",[sprite(12)],[pickup(POT.rsplit("/",1)[0]+"/Sprout/Get_Brush",[2.5,0,0])],active=False)])],active=False)])

# Room 2 also holds one dial puzzle of each remaining ButtonGimmick kind, each in a
# view of its own (a solve closes the open view): two dials T0 T1 stepped by keys K0 K1,
# faces 0..2, answer [1, 2]. Markers M0..M2 carry the positions, turns and sizes.
LOCKS=["Sprite","Rotation","Color","Move","MoveAndScale","Alphabet"]
def lock(kind):
    base=f"{R2}/Views/Lock{kind}View/Dial"
    f={"type":kind,"buttonSE":"Cursor","select":[0,0],"answer":[1,2],"targets":[f"{base}/T{d}" for d in range(2)]}
    if kind=="Sprite": f["sprites"]=[{"name":f"Face{v}"} for v in range(3)]
    if kind=="Alphabet": f["sprites"]=[{"name":c} for c in "ABC"]
    if kind=="Color": f["colors"]=["#FF0000","#00FF00","#0000FF"]
    if kind in ("Rotation","Move","MoveAndScale"): f["positions"]=[f"{base}/M{v}" for v in range(3)]
    if kind=="Rotation": f["transforms"]=[f"{base}/T{d}/Needle" for d in range(2)]
    targets=[obj(f"T{d}",[sprite(11,name="Lamp" if d==0 else None)],[obj("Needle")] if kind=="Rotation" else None,pos=[-1.5+3*d,1,0]) for d in range(2)]
    markers=[]
    for v in range(3):
        m=obj(f"M{v}",pos=[-2+2*v,4,0])
        m["rotation"]=[0,0,90*v]; m["scale"]=[1+v,1+0.5*v,1]
        markers.append(m)
    keys=[obj(f"K{d}",[sprite(11),box(1.5,1.5),{"type":"PointerActions","fields":{"click":[call(base,"Button",d,component="ButtonGimmick")]}}],pos=[-1.5+3*d,-2,0]) for d in range(2)]
    return obj(f"Lock{kind}View",[sprite(10)],[obj("Dial",[{"type":"ButtonGimmick","fields":f}],targets+markers+keys)],active=False)
# The locks come in a chain: each one opened shows the answer (faces 1 and 2) of the
# next, drawn the way that dial shows it; the first one's is inside the colour panel
# of room 1. The last three opened each hold a coin for the tray.
def lock_clue(kind):
    if kind=="Sprite": return clue("Clue",["Face1","Face2"])
    if kind=="Alphabet": return clue("Clue",["B","C"])
    if kind=="Color": return clue("Clue",[{"color":"#00FF00"},{"color":"#0000FF"}])
    c=clue("Clue",["Lamp","Lamp"])
    for v,part in zip((1,2),c["children"]):
        if kind=="Rotation": part["rotation"]=[0,0,90*v]
        else: part["position"]=[-1+v,0.5*v,0]
        if kind=="MoveAndScale": part["scale"]=[0.5*(1+v),0.5*(1+0.5*v),1]
    return c
COINS={"Move":1,"MoveAndScale":2,"Alphabet":3}
for n,kind in enumerate(LOCKS):
    t=f"{R2}/Background/Lock{kind}"
    inside=[lock_clue(LOCKS[n+1])] if n+1<len(LOCKS) else []
    coin=None
    if kind in COINS:
        coin=f"{t}/Lock{kind}_Open/Get_Coin{COINS[kind]}"
        inside.append(obj(f"Get_Coin{COINS[kind]}",[sprite(2),box(1,1),{"type":"ItemGet","fields":{"gm":GM,"spriteRenderer":coin,
            "type":"SpriteRender","itemShare":True,"itemShareName":"Coin"}}],pos=[0,-0.5,0]))
    room2_bg.append(obj(f"Lock{kind}",[sprite(0),box(2,2)]+objectcall(t,f"{R2}/Views/Lock{kind}View",open_=t+f"/Lock{kind}_Open",item=coin),[
        obj(f"Lock{kind}_Open",[sprite(1)],inside,active=False)],pos=[-2.5+2.5*(n%3),1.5+3*(n//3),0]))
    room2_views["children"].append(lock(kind))
# Room 1 also holds a colour-order panel: keys are ButtonControllers whose tints fill
# the slots; the answer is blue, red, green.
LIGHTS=R1+"/Views/LightsView/Order"
light_keys=[obj(f"K{k}",[sprite(11),box(1.5,1.5),{"type":"ButtonController","fields":{"spriteRenderer":f"{LIGHTS}/K{k}","defaultColor":c,
    "click":[call(LIGHTS,"Button",k,component="ButtonSelectGimmick")]}}],pos=[-2+2*k,-2,0]) for k,c in enumerate(["#FF0000","#00FF00","#0000FF"])]
light_points=[obj(f"P{k}",[{"type":"SpriteRenderer","fields":{"sortingOrder":11,"color":"#808080"}}],pos=[-2+2*k,2,0]) for k in range(3)]
room1_bg.append(obj("Lights",[sprite(0),box(2,2)]+objectcall(R1+"/Background/Lights",R1+"/Views/LightsView",open_=R1+"/Background/Lights/Lights_Open"),[
    obj("Lights_Open",[sprite(1)],[clue("Clue",["Face1","Face2"])],active=False)],pos=[0,5,0]))
room1_views["children"].append(obj("LightsView",[sprite(10)],[
    obj("Order",[{"type":"ButtonSelectGimmick","fields":{"type":"MultiColor","points":[f"{LIGHTS}/P{k}" for k in range(3)],
        "select":[0,0,0],"answer":[2,0,1],"resetSE":"Cursor","buttonControllers":[f"{LIGHTS}/K{k}" for k in range(3)]}}],
        light_points+light_keys+[obj("Reset",[sprite(11),box(1,1),{"type":"PointerActions","fields":{"click":[call(LIGHTS,"ResetButton",component="ButtonSelectGimmick")]}}],pos=[3.5,-4,0])])],active=False))
# Room 3 also holds a view for each remaining room gimmick, opened from the background:
# a pink chest whose clip ends in the view's clear sequence, a cardboard box that
# shows its lid, a clock that turns its hands, a triple picture whose glow plays again
# each time the view is shown, a plain crate whose clear shows a mark, rising smoke and
# a butterfly. Each gimmick that takes an item takes one of its own, found further on:
# the cutter among the flowers, the chest key and the crowbar under the box's flap, the
# gear in the opened chest, the brush on the sprout.
def opener(name, view, pos, open_=True, item=None):
    t=f"{R3}/Background/{name}"
    inside=None
    if item: inside=[obj(item,[sprite(2),box(1,1),{"type":"ItemGet","fields":{"gm":GM,"spriteRenderer":f"{t}/{name}_Open/{item}","type":"SpriteRender"}}],pos=[0,0.3,0])]
    return obj(name,[sprite(0),box(1.5,1.5)]+objectcall(t,f"{V3}/{view}",open_=t+f"/{name}_Open" if open_ else None,
                                                     item=f"{t}/{name}_Open/{item}" if item else None),
               [obj(f"{name}_Open",[sprite(1)],inside,active=False)] if open_ else None,pos=pos)
def game1(variant, item, **fields):
    f={"useItemName":item,"animationName":variant}; f.update(fields)
    return {"type":"AnimationGimmick_Game1","fields":f}
def animated(path, state, comps, children, cls="AnimationGimmick_Game1", name=None):
    return obj(path.rsplit("/",1)[1],[sprite(11,name=name),box(2,2),{"type":"Animator","fields":{"states":{state:state}}}]+comps+[tap(path,"Play",cls)],children)
CHEST=V3+"/ChestView/Lid"; BOXV=V3+"/DanboruView/Box"; CLOCK=V3+"/ClockView/Face"; ART=V3+"/ArtView/Art"; CRATE=V3+"/CrateView/Crate"
room3_bg+=[opener("Chest","ChestView",[-3.5,5,0],item="Get_Gear"),opener("Danboru","DanboruView",[3.5,5,0],False),
           opener("Clock","ClockView",[-3,2.5,0],False),opener("Art","ArtView",[0,2.5,0],False),
           opener("Crate","CrateView",[3,2.5,0],False),opener("Chimney","SmokeView",[0,0,0],False),
           opener("Garden","GardenView",[0,-4,0],False)]
def hand(name, order): return obj(name,[sprite(order,enabled=False)])
room3_views["children"]+=[
    obj("ChestView",[sprite(10)],[animated(CHEST,"PinkMiniChest",[game1("PinkMiniChest","ChestKey",spriteRenderers=[CHEST],
        sprites=[{"name":"Lid_0"},{"name":"Lid_1"}])],None,name="Lid_0")],active=False),
    obj("DanboruView",[sprite(10)],[animated(BOXV,"Danboru",[game1("Danboru","Cutter",spriteRenderers_Sub=[BOXV+"/Flap"])],[
        obj("Flap",[sprite(12,name="BoxLid")],[pickup(BOXV+"/Flap/Get_ChestKey",[-0.6,0,0],size=1),
                                               pickup(BOXV+"/Flap/Get_Crowbar",[0.6,0,0],size=1)],active=False)])],active=False),
    obj("ClockView",[sprite(10)],[animated(CLOCK,"Clock",[game1("Clock","Gear",spriteRenderers=[CLOCK+"/Hour",CLOCK+"/Minute"],
        positions=[CLOCK+"/M0",CLOCK+"/M1"])],[
        obj("Hour",[sprite(12,enabled=False)]),obj("Minute",[sprite(12)]),
        dict(obj("M0"),rotation=[0,0,90]),dict(obj("M1"),rotation=[0,0,180])])],active=False),
    obj("ArtView",[sprite(10)],[animated(ART,"TripleArt",[game1("TripleArt","Brush",spriteRenderers=[ART+"/Frame"],
        after_Animator=ART+"/Glow",afterAnimationName="Shine")],[
        obj("Frame",[{"type":"SpriteRenderer","fields":{"sortingOrder":12,"color":[1,1,1,0]}}]),
        obj("Glow",[{"type":"Animator","enabled":False,"fields":{"states":{"Shine":"Shine"}}}])])],active=False),
    obj("CrateView",[sprite(10)],[animated(CRATE,"CrateOpen",[{"type":"AnimationGimmick","fields":{"useItemName":"Crowbar",
        "animationName":"CrateOpen","view":[CRATE+"/Mark"]}}],[
        obj("Mark",[sprite(12,enabled=False),{"type":"View","fields":{"spriteRenderer":CRATE+"/Mark","type":"GameClear",
            "searchSaveName":"CrateView"}}])],cls="AnimationGimmick")],active=False),
    obj("SmokeView",[sprite(10)],[obj("Smoke",[{"type":"Animator","fields":{"states":{"Smoke":"Smoke"}}},
        {"type":"Smoke","fields":{"spriteRenderers":[V3+"/SmokeView/Smoke/Puff"]}}],[obj("Puff",[sprite(11,name="Smoke_0")])])],active=False),
    obj("GardenView",[sprite(10)],[obj("Butterfly",[sprite(11),{"type":"Butterfly","fields":{"spriteRenderer":V3+"/GardenView/Butterfly",
        "sprites":[{"name":"Wing_0"},{"name":"Wing_1"}],"fadeTime":1.0,"a_value":1.0}}])],active=False)]
rooms.append(obj("Room_1",None,[obj("Background",[sprite(-10)],room1_bg),room1_views],active=False))
rooms.append(obj("Room_2",None,[obj("Background",[sprite(-10)],room2_bg),room2_views],active=False))
rooms.append(obj("Room_3",None,[obj("Background",[sprite(-10)],room3_bg),room3_views],active=False))
slots=[ui(f"Slot_{i}",[rect((140,140),(-330+220*i,80),BOTTOM),image("#FFFFFF",enabled=False),button([call(GM,"ItemSelect",i,component="ItemManager")])]) for i in range(4)]
arrows=[
 ui("ArrowL",[rect((160,160),(86,0),LEFT),image("#E0D8C8"),{"type":"ArrowButton","fields":{"image":"UI/Game/ArrowL","pressOffsetY":6,"click":[call(GM,"ArrowMove","L")]}}]),
 ui("ArrowR",[rect((160,160),(-86,0),RIGHT),image("#E0D8C8"),{"type":"ArrowButton","fields":{"image":"UI/Game/ArrowR","pressOffsetY":6,"click":[call(GM,"ArrowMove","R")]}}]),
 ui("ArrowBack",[rect((160,160),(100,-100),TOP_LEFT),image("#E0D8C8",enabled=False),{"type":"ArrowButton","fields":{"image":"UI/Game/ArrowBack","pressOffsetY":6,"click":[call(GM,"ArrowMove","Back")]}}]),
]
# The close-up pictures the game loads at the start and picks each view's picture from
# by its name: one per view, and the pot's view once changed.
VIEW_PICTURES=["BoxView","BoxView_After","NoteView","DoorView","CabinetView","ShelfView","ExitView","SafeView",
               "PanelView","LightsView","TrayView"]+[f"Lock{k}View" for k in LOCKS]+[
               "VaseView","PotView","PotView_After","ChestView","DanboruView","ClockView","ArtView","CrateView",
               "SmokeView","GardenView"]
scene={
 "name":"Game",
 "objects":[
  obj("Cameras",None,[
    obj("Camera2D",[{"type":"Camera","fields":{"orthographicSize":9.1,"cullingMask":1,"depth":0,"clearColor":"#101418"}}],pos=[0,0,-10]),
    obj("CameraUI",[{"type":"Camera","fields":{"orthographicSize":9.1,"cullingMask":32,"depth":1,"clear":False}}]),
    obj("CameraFade",[{"type":"Camera","fields":{"orthographicSize":9.1,"cullingMask":64,"depth":2,"clear":False}}]),
    obj("ImageFadeCamera",[{"type":"Camera","enabled":False,"fields":{"cullingMask":0,"depth":3,"clear":False}}])]),
  {"name":GM,"tag":"GameManager","components":[
    {"type":"GameManager","fields":{
      "title":"Test","roomParent_Move":"Object2D/RoomParent_Move","roomParent_NotMove":"Object2D/RoomParent_NotMove",
      "rooms":[f"Object2D/RoomParent_NotMove/Room_{i}" for i in range(4)],
      "rooms_Image":[f"Object2D/RoomParent_NotMove/Room_{i}/Background" for i in range(4)],
      "rooms_Tree":[None]*3,
      "roomMoveValue":"Object2D/RoomMoveValue","blockPanel":"UI/Block","fadePanel":"FadeUI/FadePanel",
      "settingPanel":"UI/SettingPanel","slider":"UI/Loading","continueButton":"UI/Title/Continue",
      "titleScreen":"UI/Title/TitleImage","cameraAspect":GM,
      "roomSprites":[None]*len(VIEW_PICTURES),"roomSprites_name":VIEW_PICTURES,
      "saveManager":GM,"itemManager":GM,"audioManager":GM,"game":"UI/Game","roomNum":0,
      "arrow_L":"UI/Game/ArrowL","arrow_R":"UI/Game/ArrowR","arrow_Back":"UI/Game/ArrowBack",
      "imageFadeCamera":"Cameras/ImageFadeCamera","object2D":"Object2D","object2D_Animator":"Object2D","finish":"UI/Finish"}},
    {"type":"SaveManager","fields":{"gm":GM,"item_ClearSavePlus":[{"name":"Box_Key"}]}},
    {"type":"ItemManager","fields":{"gm":GM,"inventory":[f"UI/Game/Inventory/Slot_{i}" for i in range(4)],
      "selectLine":"UI/Game/Inventory/SelectLine","itemPanel":"UI/Game/ItemPanel","itemPanel_Image":"UI/Game/ItemPanel/Picture",
      "itemMatching":[{"item_1":"Coin","item_2":"Key","newItem":"Box_Key"}]}},
    {"type":"AudioMixer","fields":{"parameters":{"BGMVol":0,"SEVol":0},"groups":{"BGM":"BGMVol","SE":"SEVol"}}},
    {"type":"AudioManager","fields":{"bgm":"GameManager/BGM","se":"GameManager/SE","audioMixer":GM,
      "audioClips":["Assets/Test/Sounds/SE_"+str(i) for i in range(12)],
      "bgmBlock":"UI/SettingPanel/BGMBlock","seBlock":"UI/SettingPanel/SEBlock",
      "bgmSlider":"UI/SettingPanel/BGMSlider","seSlider":"UI/SettingPanel/SESlider"}},
    {"type":"CameraAspect","fields":{"camera_UI":"Cameras/CameraUI","uiMax":1,"camera_2D":"Cameras/Camera2D","camera_Fade":"Cameras/CameraFade"}}],
   "children":[
    obj("BGM",[{"type":"AudioSource","fields":{"loop":True,"mixer":GM,"group":"BGM"}}]),
    obj("SE",[{"type":"AudioSource","fields":{"mixer":GM,"group":"SE"}}])]},
  obj("Object2D",[{"type":"Animator","fields":{"states":{"GameScreenFade":"GameScreenFade"}}},{"type":"Flag"}],[
    obj("RoomParent_NotMove",None,rooms),
    obj("RoomParent_Move",[
       {"type":"Animator","fields":{"states":{"Arrow_L":"Arrow_L","Arrow_R":"Arrow_R"}}},
       {"type":"RoomMove","fields":{"gm":GM}}]),
    obj("RoomMoveValue",pos=[-10.8,0,3])],active=False),
  ui("UI",[{"type":"Canvas","fields":{"camera":"Cameras/CameraUI","referenceResolution":[1080,1920]}}],[
    ui("Title",[full()],[
      ui("TitleImage",[full(),image("#FFFFFF",raycastTarget=False)]),
      ui("NewGame",[rect((480,140),(0,400),BOTTOM),SAFE,image("#3A6EA5"),button([call(GM,"GameStart","NewGame")])],[
        ui("Label",[full(),{"type":"Text","fields":{"text":"はじめから","fontSize":56,"color":"#FFFFFF","alignment":"MiddleCenter"}}])]),
      ui("Continue",[rect((480,140),(0,220),BOTTOM),SAFE,image("#3A6EA5"),button([call(GM,"GameStart","Continue")],interactable=False,targetGraphic="UI/Title/Continue")],[
        ui("Label",[full(),{"type":"Text","fields":{"text":"つづきから","fontSize":56,"color":"#FFFFFF","alignment":"MiddleCenter"}}])]),
      ui("Setting",[rect((140,140),(-100,-100),TOP_RIGHT),image("#808080"),button([call(GM,"SettingButton")])])]),
    ui("Loading",[rect((800,40),(0,80),BOTTOM),SAFE,{"type":"Slider","fields":{"minValue":0,"maxValue":1,"value":0,"interactable":False}}],active=False),
    ui("Game",[full()],arrows+[
      ui("Inventory",safe_full(),slots+[ui("SelectLine",[rect((150,150)),image("#FFD700",enabled=False,raycastTarget=False)])]),
      ui("ItemPanel",[rect((700,700),(0,100)),image("#00000080")],[
         ui("Picture",[rect((600,600)),image("#FFFFFF")]),
         ui("Close",[rect((100,100),(300,300)),image("#C0C0C0"),button([call(GM,"ItemPanel",False,component="ItemManager")])])],active=False)],active=False),
    ui("SettingPanel",[rect((900,700)),image("#202020E0")],[
      ui("BGMSlider",[rect((600,100),(0,150)),{"type":"Slider","fields":{"minValue":-80,"maxValue":0,"value":0,
          "onValueChanged":[call(GM,"SetBGM",component="AudioManager",dynamic=True)]}}]),
      ui("SESlider",[rect((600,100),(0,-50)),{"type":"Slider","fields":{"minValue":-80,"maxValue":0,"value":0,
          "onValueChanged":[call(GM,"SetSE",component="AudioManager",dynamic=True)]}}]),
      ui("BGMMute",[rect((100,100),(380,150)),image("#A0A0A0"),button([call(GM,"MuteButton","BGM")])]),
      ui("SEMute",[rect((100,100),(380,-50)),image("#A0A0A0"),button([call(GM,"MuteButton","SE")])]),
      ui("BGMBlock",[rect((100,100),(380,150)),image("#FF000080",enabled=False,raycastTarget=False)]),
      ui("SEBlock",[rect((100,100),(380,-50)),image("#FF000080",enabled=False,raycastTarget=False)])],active=False),
    ui("Finish",[full(),image("#203040")],[
      ui("Label",[rect((800,200)),{"type":"Text","fields":{"text":"脱出成功","fontSize":64,"color":"#FFFFFF","alignment":"MiddleCenter"}}])],active=False),
    ui("Block",[full(),image([0,0,0,0],enabled=False)])]),
  ui("FadeUI",[{"type":"Canvas","fields":{"camera":"Cameras/CameraFade","referenceResolution":[1080,1920]}}],[
    ui("FadePanel",[full(),image("#000000",raycastTarget=False),
       {"type":"Animator","enabled":False,"fields":{"states":{"FadeIn":"FadeIn","FadeOut":"FadeOut"}}},
       {"type":"FadePanel","fields":{"animator":"FadeUI/FadePanel"}}],layer=6)],layer=6)
 ],
 "clips":{
  "FadeIn":{"length":1.0,"tracks":[{"property":"alpha","keys":[[0,1],[1,0]]}],"events":[{"time":1.0,"function":"Finish"}]},
  "FadeOut":{"length":1.0,"tracks":[{"property":"alpha","keys":[[0,0],[1,1]]}],"events":[{"time":1.0,"function":"Finish"}]},
  "Arrow_L":{"length":0.5,"tracks":[{"property":"position.x","relative":True,"keys":[[0,0],[0.5,10.8]]}],"events":[{"time":0.5,"function":"Finish"}]},
  "Arrow_R":{"length":0.5,"tracks":[{"property":"position.x","relative":True,"keys":[[0,0],[0.5,-10.8]]}],"events":[{"time":0.5,"function":"Finish"}]},
  "GameScreenFade":{"length":0.3,"events":[{"time":0.3,"function":"Action","arg":"ImageFade"}]},
  "Fukidashi":{"length":0.2,"tracks":[{"property":"scale","keys":[[0,[0.5,0.5,1]],[0.2,[1,1,1]]]}]},
  "FlowerStand":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "Water":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "PinkMiniChest":{"length":0.5,"events":[{"time":0.1,"function":"SpriteRequest","arg":1},{"time":0.5,"function":"AnimationEnd"}]},
  "Danboru":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "Clock":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "TripleArt":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "CrateOpen":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "DoorUnlock":{"length":0.5,"events":[{"time":0.5,"function":"AnimationEnd"}]},
  "Shine":{"length":5.0,"loop":True},
  "Smoke":{"length":3.0,"loop":True}
 }
}
# Which objects show each lock's answer, for the progress check (Scenes/Game.clues.json).
ROOMS="Object2D/RoomParent_NotMove/"
marks={"BoxView":R0+"/Views/NoteView/Code","SafeView":R1+"/Background/SafeCode",
       "PanelView":R1+"/Background/Safe/Safe_Open/Clue","LightsView":R1+"/Background/Panel/Panel_Open/Clue",
       "LockSpriteView":R1+"/Background/Lights/Lights_Open/Clue"}
for prev,kind in zip(LOCKS,LOCKS[1:]): marks[f"Lock{kind}View"]=f"{R2}/Background/Lock{prev}/Lock{prev}_Open/Clue"
out=sys.argv[1]
open(out,'w').write("// The test game: a title screen, a loading bar, the managers and a ring of four rooms;\n// room 0 holds close-up views (one nested), a box opened by a dial, a door opened by\n// an item to a cabinet behind (the way out), a shelf with a placed item and views of\n// each kind; room 1 a pick-up, a number dial, a key-order panel and a colour-order panel;\n// room 2 three placement spots and a chain of dials, one of each other kind; room 3 a\n// chain of two characters, a flower stand, a pot that changes and hands an item back,\n// a lamp and a view for each room gimmick (chest, box, clock, triple picture, crate,\n// smoke, butterfly).\n"+pretty(scene)+"\n")
clues=out[:-len(".scene.json")]+".clues.json" if out.endswith(".scene.json") else out+".clues.json"
open(clues,'w').write("// Generated by tools/test_scene/make_test_scene.py: edit the script, run it, commit both.\n{\n"+
    ",\n".join(f'  "{k}": [{{"object": "{v}"}}]' for k,v in marks.items())+"\n}\n")
