"""The demo game's pictures and where they stand: the one list that the scene
generator (make_scene.py) and the art generator (make_art.py) both read.

Kinds and their files (content paths; sources art/<same path>.svg):
  room  Assets/Atelier/Sprites/Room/<name>.png       1024 x 1820 at 100 px per unit
  view  Assets/Atelier/Sprites/Room/<name>.png        768 x 1365 at 75 px per unit
  light Assets/Atelier/Sprites/Room/<name>.png        loaded by the lamp when lit
  icon  Assets/Atelier/Sprites/ItemIcon/<name>.png    256 x 256
  hint  Assets/Atelier/Sprites/Hint/<name>.png        640 x 640
  ui    Assets/Atelier/Sprites/UI/<name>.png          full-screen UI pictures
  atlas packed into Assets/Atelier/Sprites/SpriteAtlas.spriteatlas
  share packed into ShareSpriteAtlas.spriteatlas (content root)
World positions are in units (100 px per unit in a room picture, origin at its centre,
y up); a sprite's pivot is its centre.
"""
TITLE = "Atelier"

def s(kind, w, h, what, pos=None, room=None):
    return {"kind": kind, "w": w, "h": h, "what": what, "pos": pos, "room": room}

SPRITES = {}
def add(name, *a, **k): SPRITES[name] = s(*a, **k)

# Rooms: walls and floor only; the objects below stand on them.
add("Main_0", "room", 1024, 1820, "front wall, cream; wooden floor; animal parade poster at (3.52, 3.65) 280x290, right of the door: bird -> cat -> fish -> dog left to right along paw prints")
add("Main_1", "room", 1024, 1820, "bookshelf wall, sage; a tall bookshelf painted at (-2.3, 1.0) 480x1000 with books and three bottles purple, orange, grey")
add("Main_2", "room", 1024, 1820, "fireplace wall, dusty rose; brick fireplace surround at (0, -2.0) 620x560 is the object 'Fireplace' itself, so leave the wall plain there")
add("Main_3", "room", 1024, 1820, "window wall, pale blue; a low wooden sill line at y = 1.6 across the wall")

# Room objects (atlas sprites). name -> (room, pos, w, h, what). "_Open" sprites are
# the same size and stand at the same place, drawn over the closed one.
OBJ = [
  # room 0
  ("Door", 0, (-1.0, 1.2), 380, 720, "front door, wooden, closed; small brass plate with four letter windows at its handle"),
  ("Door_Open", 0, (-1.0, 1.2), 380, 720, "the door open, bright sky and light beyond; its leaf at a slant on the hinge side, the letter plate on it reading S O R A"),
  ("FloorLamp", 0, (-3.9, -0.4), 200, 820, "standing lamp with a fabric shade on top, off; pull chain hangs below the shade at its right"),
  ("Chain_0", 0, (-3.55, 3.2), 40, 160, "pull chain hanging (rest)"),
  ("Chain_1", 0, (-3.55, 3.1), 40, 180, "pull chain pulled down a bit"),
  ("Desk", 0, (3.1, -2.6), 420, 380, "small writing desk with a drawer with a little dial lock; a notebook on top"),
  ("EqPanel", 0, (2.9, 1.05), 180, 210, "small wooden wall cabinet, a music note on its closed door (the slider panel is inside)"),
  ("EqPanel_Open", 0, (2.9, 1.05), 180, 210, "the wall cabinet open, empty inside"),
  ("MoonBox", 0, (-2.2, -3.9), 340, 260, "low navy box with a crescent moon on the lid, closed"),
  ("MoonBox_Open", 0, (-2.2, -3.9), 340, 260, "the moon box open; inside a card reading S O R A in big letters"),
  # room 1
  ("ShapeBox", 1, (-2.3, 1.7), 260, 180, "small wooden box on a shelf board, three shape windows on its front, closed"),
  ("ShapeBox_Open", 1, (-2.3, 2.1), 260, 260, "the shape box open, taller than the closed one: its lid stands up behind, leaning back, the dark inside between; the windows show triangle, circle, star"),
  ("Clock", 1, (2.6, 5.0), 300, 300, "round wall clock, face without hands (hands are separate), stopped"),
  ("Danboru", 1, (2.5, -3.7), 400, 300, "cardboard box, taped shut"),
  ("Danboru_Open", 1, (2.5, -3.7), 400, 300, "cardboard box with flaps cut open"),
  ("Chest", 1, (-2.3, -4.1), 300, 230, "small pink chest with a keyhole, closed"),
  ("Chest_Open", 1, (-2.3, -4.1), 300, 230, "small pink chest open, empty"),
  # room 2
  ("Fireplace", 2, (0, -2.0), 620, 560, "brick fireplace with a low fire"),
  ("ArtFrames", 2, (1.4, 3.7), 640, 250, "three small canvases on the wall: left a sunny hill, middle a sea, right blank white"),
  ("ArtFrames_Done", 2, (1.4, 3.7), 640, 250, "the same three canvases, the right one now a night sky with three moons: a small one high at the left, a big one low in the middle, a middle-sized one at half height on the right"),
  ("MusicBox", 2, (3.1, -4.2), 260, 220, "wooden music box with three round coin slots on its lid, closed"),
  ("MusicBox_Open", 2, (3.1, -4.2), 260, 220, "music box open; inside its lid a card with three bars: low, high, middle"),
  ("AnimalPanel", 2, (-3.2, 3.3), 240, 320, "small wall cabinet with four animal buttons pictured on its door, closed"),
  ("AnimalPanel_Open", 2, (-3.2, 3.3), 240, 320, "the cabinet open, empty"),
  ("ColorCabinet", 2, (-3.1, -4.0), 300, 320, "low cabinet with three round coloured knobs, closed"),
  ("ColorCabinet_Open", 2, (-3.1, -4.0), 300, 320, "the low cabinet open, empty; its three knobs green, red, blue, as it was opened"),
  # room 3
  ("Window", 3, (0, 4.2), 560, 460, "window with curtains; a garden with a tree outside"),
  ("Cat", 3, (-3.0, -3.7), 300, 300, "sitting cat, orange tabby, looking hungry"),
  ("Cat_After", 3, (-3.0, -3.7), 300, 300, "the same cat, happy, eyes closed, a fish bone beside it"),
  ("Dog", 3, (0.1, -3.9), 340, 320, "sitting dog, white with brown ears"),
  ("Dog_After", 3, (0.1, -3.9), 340, 320, "the same dog, happy, wagging, chewing a bone"),
  ("Bubble", 3, (0, 0), 200, 180, "speech bubble, white, tail at the bottom left"),
  ("ArrowBox", 3, (3.3, -4.1), 260, 220, "wooden box with two arrow dials on its front, closed"),
  ("ArrowBox_Open", 3, (3.3, -4.1), 260, 220, "the arrow box open, empty; its arrows as it was opened: left one right, right one down"),
  ("Pot", 3, (-3.4, 2.3), 220, 220, "terracotta flower pot with soil, on the sill"),
  ("Pot_After", 3, (-3.4, 2.9), 220, 340, "the pot with a bloomed flower, taller"),
  ("FlowerStand", 3, (2.95, -0.4), 240, 460, "slender wooden flower stand on the floor with an empty glass vase"),
  ("LightPanel", 3, (0, 0.6), 320, 240, "wall panel with three round lamps (off) and a small door, closed"),
  ("LightPanel_Open", 3, (0, 0.6), 320, 240, "the panel's small door open, empty"),
]
for name, room, pos, w, h, what in OBJ:
    add(name, "atlas", w, h, what, pos=pos, room=room)
# Progress shown on a room object (a child of it, pos relative to its centre).
add("Desk_DrawerOpen", "atlas", 330, 180, "the desk's drawer pulled out over its dark slot, its lock showing 7 3 5", pos=(0, 0.2))

# View elements (atlas sprites, 100 px per unit in the view's world units).
VIEW_EL = [
  ("Letter_Plate", 760, 360, "brass plate with four recessed letter windows (tiles drawn over it)"),
  ("DeskDrawer", 700, 300, "front of the drawer, closed, a small three-digit lock on it"),
  ("DeskDrawer_Open", 700, 420, "drawer pulled out, empty inside"),
  ("Notebook", 300, 380, "closed notebook with a sketch of a pencil on its cover"),
  ("NotebookOpen_Page", 360, 460, "the right-hand page of the open notebook, a few scribbles; tappable"),
  ("Dial_Wheel", 180, 240, "a dial window frame for one digit (the digit tile is drawn over it)"),
  ("Slider_Track", 120, 700, "vertical slider slot"),
  ("Slider_Knob", 160, 90, "slider knob, brass"),
  ("Moon", 220, 220, "a pale yellow full moon disc with soft craters"),
  ("Shape_0", 180, 180, "circle (○), dark ink on light tile"),
  ("Shape_1", 180, 180, "triangle (△)"),
  ("Shape_2", 180, 180, "square (□)"),
  ("Shape_3", 180, 180, "star (☆)"),
  ("Clock_Hour", 60, 300, "short clock hand (62 px), pivot at its centre, pointing up; transparent lower half so it turns about the clock centre; inside the face's ticks"),
  ("Clock_Minute", 40, 440, "long clock hand (96 px), same rule"),
  ("Box_Flap", 600, 420, "the cardboard box seen from above, flaps open, straw inside"),
  ("Chest_Lid_0", 520, 420, "pink chest front, lid closed, keyhole"),
  ("Chest_Lid_1", 520, 420, "pink chest front, lid opened up"),
  ("Smoke_0", 260, 260, "a soft grey smoke puff"),
  ("Canvas_Blank", 300, 380, "blank canvas on the wall (right picture of the three), framed as the view draws the other two"),
  ("Canvas_Moons", 300, 380, "night-sky canvas: small moon high left, big moon low middle, middle moon half height right"),
  ("Canvas_Glow", 360, 440, "a soft warm glow ring to lie behind the finished canvas"),
  ("Coin_Slot", 170, 170, "a round dark coin slot in wood"),
  ("Coin_Placed", 150, 150, "a gold coin sitting in the slot"),
  ("Animal_0", 200, 200, "button with a bird"),
  ("Animal_1", 200, 200, "button with a cat"),
  ("Animal_2", 200, 200, "button with a fish"),
  ("Animal_3", 200, 200, "button with a dog"),
  ("Order_Dot", 90, 90, "small round indicator, white (tinted when lit)"),
  ("Knob", 200, 200, "round knob, white (it is tinted green, red, blue, yellow)"),
  ("Birdhouse", 160, 220, "unused"),
  ("Butterfly_0", 200, 160, "butterfly, wings open, blue and yellow"),
  ("Butterfly_1", 200, 160, "butterfly, wings half closed"),
  ("Arrow_Dial", 220, 220, "round dial with an arrow pointing up (turned by the game)"),
  ("Seeds", 300, 90, "tiny seeds on the dry soil of the view's pot (the pot is the backdrop's)"),
  ("Sprout", 300, 420, "the pot's flower bloomed, bright; its stem starts at the bottom centre, on the soil"),
  ("Vase_Empty", 260, 420, "glass vase, empty"),
  ("Vase_Bloom", 260, 420, "glass vase, the glass shining (faded in)"),
  ("Vase_Flowers", 360, 360, "three flowers from left to right: yellow, red, blue, stems down into the vase"),
  ("Lamp_Round", 170, 170, "round lamp, white glass (tinted when lit)"),
  ("Color_Key", 170, 170, "round push button, white (tinted by the game)"),
  ("Reset_Key", 140, 140, "small grey button with a circular arrow"),
  ("Exit_Light", 800, 800, "a bright doorway of light"),
]
for name, w, h, what in VIEW_EL:
    add(name, "atlas", w, h, what)

# Pick-ups: the item as it lies in the world.
ITEMS = ["Cutter", "Battery", "Fish", "Bone", "KeyTop", "KeyEnd", "SmallKey", "Coin", "Jouro",
         "Flower", "Brush", "Paint", "PaintBrush"]
ITEM_WHAT = {
  "Cutter": "yellow box cutter", "Battery": "AA battery, green and silver", "Fish": "dried fish (niboshi)",
  "Bone": "dog bone, cream", "KeyTop": "the bow (ring end) of a broken small key, silver",
  "KeyEnd": "the blade (toothed end) of a broken small key, silver", "SmallKey": "small silver key, whole",
  "Coin": "gold coin with a star", "Jouro": "small green watering can", "Flower": "one pink flower with a stem",
  "Brush": "paint brush, clean", "Paint": "tube of blue paint", "PaintBrush": "paint brush with blue paint on its tip"}
for it in ITEMS:
    add(it, "icon", 256, 256, ITEM_WHAT[it])
    add("Pick_" + it, "atlas", 150, 150, ITEM_WHAT[it] + " (lying in the scene, with a soft shadow)")

# The shared atlas: dial tiles.
for d in range(10): add(f"Num_{d}", "share", 140, 180, f"tile with the digit {d}")
for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ": add(c, "share", 140, 180, f"tile with the letter {c}")

# UI pieces (in the shared atlas, so that the title and the loading bar need only it)
# and full UI pictures.
UI_ATLAS = [
  ("UI_ArrowL", 150, 150, "round button, arrow pointing left"), ("UI_ArrowR", 150, 150, "arrow pointing right"),
  ("UI_ArrowBack", 150, 150, "arrow pointing down (back)"), ("UI_Slot", 150, 150, "inventory slot frame"),
  ("UI_SlotSelect", 160, 160, "selection frame, gold"), ("UI_Button", 520, 140, "wide rounded button plate"),
  ("UI_ButtonSmall", 300, 110, "small rounded button plate"),
  ("UI_Gear", 120, 120, "settings gear icon button"), ("UI_Hint", 120, 120, "hint light-bulb icon button"),
  ("UI_Sound", 110, 110, "speaker icon (music/sound on)"), ("UI_MuteMark", 110, 110, "red diagonal cross over a speaker"),
  ("UI_Panel", 900, 1100, "rounded panel, warm white with a wood border"),
  ("UI_Dialog", 820, 520, "rounded dialog panel"), ("UI_Close", 100, 100, "round close button with a cross"),
  ("UI_Hand", 160, 160, "pointing hand, index finger up"), ("UI_Bar", 800, 40, "loading bar track"),
  ("UI_BarFill", 800, 40, "loading bar fill, warm orange"), ("UI_SliderTrack", 520, 96, "settings slider track"),
  ("UI_SliderFill", 520, 96, "settings slider fill, warm orange"), ("UI_Handle", 112, 112, "settings slider knob"),
  ("UI_HintButton", 620, 120, "hint choice button plate"), ("UI_Transparent", 8, 8, "fully transparent"),
]
for name, w, h, what in UI_ATLAS: add(name, "share", w, h, what)
# The hint buttons' marks: what a tap on the button gives.
for name, what in (("UI_HintLock", "padlock: the hint is not available yet"),
                   ("UI_HintAd", "video mark (a play triangle on a screen): opened by watching an advertisement"),
                   ("UI_HintOpened", "green round check mark: opened, seen again for free")):
    add(name, "share", 84, 84, what)
add("Title", "ui", 1080, 1920, "title screen: the studio seen from the door, easel and window, the title 「アトリエからの脱出」 large in the upper third; lower half kept calm for buttons")
add("Ending", "ui", 1080, 1920, "ending: outside the front door in evening light; 「脱出成功！」 large, 「おめでとうございます」 below; lower third calm for a button")
add("Home", "ui", 1080, 1920, "home screen: a quiet town street; 「アトリエからの脱出」 small at top; lower half calm for a button")

# Views: close-up backdrops.
VIEWS = {
  "DoorLockView": "the door's brass lock plate close up on wood", "ExitView": "the open doorway, blinding light",
  "DeskView": "the desk top seen from the front: notebook at the upper left, the drawer front below",
  "DrawerLockView": "the drawer's lock close up, three digit windows", "NotebookView": "the notebook opened on the desk",
  "PageView": "one notebook page: △ ○ ☆ drawn in a row, and 「かたちの順番」 under them",
  "MoveView": "inside the wall box: three vertical slots", "MoonView": "the moon box lid close up: three round moon sockets",
  "ShapeLockView": "the shape box front close up: three windows", "ClockView": "the wall clock close up, battery cover at its bottom",
  "DanboruView": "the cardboard box from above on the floor", "ChestView": "the pink chest close up on the floor",
  "FireplaceView": "the fire close up, logs, chimney going up", "ArtView": "the three canvases close up on the wall",
  "MusicBoxView": "the music box lid close up: three coin slots in a row, a brass rosette above them",
  "MusicCardView": "the card inside the open music box's lid close up: three blue bars, low, high, middle", "AnimalPanelView": "the animal cabinet door close up: four buttons in a row, four dots above them",
  "ColorLockView": "the low cabinet's knobs close up", "GardenView": "the garden through the window: three birdhouses on poles, green, red, blue from left to right; flowers",
  "ArrowLockView": "the arrow box front close up: two round dials (a smaller one at the left, a bigger one at the right), a small clock face engraved between them", "PotView": "the flower pot close up on the sill",
  "PotView_After": "the flower pot close up on the sill, the same as PotView but now a big pink flower has bloomed in it",
  "StandView": "the flower stand close up", "LightsView": "the light panel close up: three lamps above three push buttons",
}
for v, what in VIEWS.items(): add(v, "view", 768, 1365, what)
add("FloorLamp_LightON", "light", 340, 450, "warm light rising from the lamp shade up the wall above it, fading out below the picture rail, and in it, written on the wall: 7 3 5", pos=(-3.42, 5.35))
# The maps: a title band with the wall's name, below it the part of the wall that every
# screen shape shows (world y MAP_Y0 .. MAP_Y1, the full width), stretched sideways.
ROOM_NAMES = ["入り口のかべ", "本だなのかべ", "だんろのかべ", "窓のかべ"]
MAP_Y0, MAP_Y1, MAP_TOP = -5.6, 7.6, 84
def map_point(x, y):
    """Map picture pixel (y down) of a world point of a room."""
    return 20 + (x + 5.12) * 600 / 10.24, MAP_TOP + (MAP_Y1 - y) * (628 - MAP_TOP) / (MAP_Y1 - MAP_Y0)
for r in range(4): add(f"Map_{r}", "hint", 640, 640, f"map of room {r}: its name, the objects of that room as labelled rounded boxes at their places")
# Maps with one thing ringed: where a hint sends the player to look.
MAP_FOCUS = {"Map_0_Poster": (0, "Poster"), "Map_3_FlowerStand": (3, "FlowerStand"), "Map_0_FloorLamp": (0, "FloorLamp"),
             "Map_0_Desk": (0, "Desk"), "Map_1_Clock": (1, "Clock"), "Map_3_Window": (3, "Window")}
for n, (r, what) in MAP_FOCUS.items(): add(n, "hint", 640, 640, f"map of room {r} with the {what} ringed")
# Where combining happens: the inventory row holding the two items, the item panel above.
POS_INVENTORY = {"Pos_SmallKey": ("KeyTop", "KeyEnd"), "Pos_PaintBrush": ("Brush", "Paint")}
for n, pair in POS_INVENTORY.items():
    add(n, "hint", 640, 640, f"the inventory row with {pair[0]} and {pair[1]}, {pair[0]} seen large in the item panel above")
