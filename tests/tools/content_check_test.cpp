// The content check: each rule fires on a small broken scene and stays quiet on the
// cases it is precise about (a parked control, a label inside its button); the demo
// passes it (a ctest of its own) and so does the test game, here. Texts are set in their
// boxes with the game's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/image.h"

#include "tests/support/game_content.h"
#include "tools/content_check/content_check.h"

namespace {

// Two cameras (world on layer 0, UI on layer 5) and a UI canvas holding `ui`; `roots`
// are further root objects.
std::string caseScene(const std::string& ui, const std::string& roots) {
    // The masks are one bit per layer: 1 is layer 0 and 32 is 1 << 5, layer 5. `ui` becomes the
    // inside of a JSON array, so several objects are joined with commas and an empty string gives
    // no children. `roots` follows the UI object, and its leading comma is written only when there
    // is something after it, since a trailing comma is not valid JSON.
    return R"({"name": "Case", "objects": [
      {"name": "Cameras", "children": [
        {"name": "Camera2D", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": 9.1, "cullingMask": 1, "depth": 0}}]},
        {"name": "CameraUI",
         "components": [{"type": "Camera", "fields": {"orthographicSize": 9.1, "cullingMask": 32, "depth": 1}}]}]},
      {"name": "UI", "layer": 5, "components": [
        {"type": "Canvas", "fields": {"camera": "Cameras/CameraUI", "referenceResolution": [1080, 1920]}}],
       "children": [)" + ui + R"(]})" + (roots.empty() ? "" : ", " + roots) + "]}";
}

std::string button(const std::string& name, float x, float y, float size, const std::string& extra = "") {
    // A square centred on (x, y), measured from the middle of the canvas. `extra` is spliced in
    // straight after the last component, so a non-empty one has to begin with a comma.
    return R"({"name": ")" + name + R"(", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [)" + std::to_string(size) + ", " + std::to_string(size) +
           R"(], "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(]}},
        {"type": "Image", "fields": {}}, {"type": "Button", "fields": {}})" + extra + "]}";
}

std::string label(const std::string& name, int w, int h, const std::string& text, int size = 40) {
    // At 540 x 960 the default size 40 is a 20 px font. The box of the case "Tall", reported as
    // 138 px wide, takes six kana to a line, so its 15 kana need three lines, the number the
    // finding must give.
    return R"({"name": ")" + name + R"(", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(]}},
        {"type": "Text", "fields": {"text": ")" + text + R"(", "fontSize": )" + std::to_string(size) + "}}]}";
}

// A letter with ten thousand acute accents on it.
const std::string kHeaped = [] {
    std::string s = "a";
    // The count is the number the finding must report. Each mark is two bytes in UTF-8, so the
    // text is 20001 bytes long but a single letter to the reader.
    for (int i = 0; i < 10000; ++i) s += "\u0301";
    return s;
}();

// A C string, so a case can pass it alone as `roots`; to join further objects to it with + it must
// first be made a std::string.
const char* kGame = R"({"name": "GameManager", "components": [{"type": "GameManager", "fields": {"title": "Test"}}]})";

// A game screen (authored inactive, as the game's is) holding a turn arrow at the
// right edge, and a room (inactive too) with a cabinet's touch area at world x.
const std::string kGameScreen = R"({"name": "Game", "layer": 5, "active": false, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
    "children": [)" + button("Arrow", 470, 0, 120) + "]}";
// The cabinet is 2 wide, and the 9:16 view reaches 9.1 * 9 / 16 = 5.12 to each side. The arrow
// covers 410 to 530 of the canvas's half width of 540, which is 3.89 to 5.02 in world units. At x
// = 4 the cabinet spans 3 to 5 and lies partly under it; at x = 1 it spans 0 to 2 and is clear.
// The game manager is included here, so this is not combined with kGame.
std::string roomWithCabinetAt(float x) {
    return R"({"name": "GameManager", "components": [{"type": "GameManager", "fields": {"title": "Test",
                "rooms": ["Room"], "game": "UI/Game"}}]},
              {"name": "Room", "active": false, "children": [{"name": "Cabinet", "position": [)" +
           std::to_string(x) + R"(, 0, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]}]})";
}

}  // namespace

TEST(ContentCheck, EachRuleFiresOnABrokenSceneAndOnlyThere) {
    struct Case {
        const char* name;
        std::string ui, roots;
        const char* path;    // the object the finding names ("" for none expected)
        // This field, not the path, decides what a case expects: when it is empty, there must be
        // no finding at all. The two cases whose address does not load have a reason but an empty
        // path, and they match a finding that itself names no object.
        const char* reason;  // a part of its reason
    };
    // The button positions follow from the canvas of 1080 x 1920, whose top edge is 960 above the
    // centre. "Top" spans 880 to 1000 and is cut there. "Gear" spans 800 to 920 and fits, but at
    // 3:4 a canvas 1080 wide is 1440 high, with its top at 720, so the button is gone. "Tiny" is
    // 60 units, which is 30 px at 540 x 960. Moving or resizing one of these can make it trip
    // another rule or none.
    const Case cases[] = {
        {"a clean button", button("Ok", 0, 0, 140), "", "", ""},
        {"canvas on a layer its camera does not draw", "",
         R"({"name": "Fade", "components": [{"type": "Canvas", "fields": {"camera": "Cameras/CameraUI"}}]})", "Fade",
         "canvas on layer 0"},
        {"sprite on a layer no camera draws", "",
         R"({"name": "Lost", "layer": 3, "components": [{"type": "SpriteRenderer", "fields": {}}]})", "Lost",
         "sprite on layer 3"},
        {"placed from the centre, gone at 3:4", button("Gear", 0, 860, 120), "", "UI/Gear", "off screen at 3:4"},
        {"cut by the top edge at 9:16", button("Top", 0, 940, 120), "", "UI/Top", "cut by the screen's edge at 9:16"},
        {"under the banner", button("Low", 0, -850, 100), "", "UI/Low", "under the banner at 9:16"},
        {"world touch area under the banner", "",
         R"({"name": "Rug", "position": [0, -8.5, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 1]}}]})",
         "Rug", "touch area out of reach (off screen or under the banner) at 9:16"},
        {"world touch area reaching under the banner, mostly clear: no finding", "",
         R"({"name": "Rug", "position": [0, -6.5, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [3, 4]}}]})",
         "", ""},
        {"too small for a finger", button("Tiny", 0, 0, 60), "", "UI/Tiny", "smaller than 44 x 44"},
        {"wholly covered by a later touch area", button("Under", 0, 0, 120) + ", " + button("Over", 0, 0, 200), "",
         "UI/Under", "wholly covered at 540x960 by the touch area of UI/Over"},
        {"a room's touch area partly under the game screen's arrow", kGameScreen, roomWithCabinetAt(4.0), "Room/Cabinet",
         "touch area partly under the control UI/Game/Arrow at 540x960"},
        {"a room's touch area clear of the arrow: no finding of that kind", kGameScreen, roomWithCabinetAt(1.0), "", ""},
        {"parked off screen, moved in at run time: no finding", button("Parked", 0, -5000, 120), "", "", ""},
        {"a label inside its button: no finding",
         R"({"name": "Big", "layer": 5, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}}, {"type": "Image", "fields": {}},
            {"type": "Button", "fields": {}}], "children": [)" + button("Label", 0, 0, 100) + "]}",
         "", "", ""},
        {"picture name in no atlas",
         R"({"name": "Pic", "layer": 5, "components": [{"type": "RectTransform", "fields": {}},
            {"type": "Image", "fields": {"sprite": {"name": "Nowhere"}, "raycastTarget": false}}]})",
         kGame, "UI/Pic", "picture \"Nowhere\" is in neither"},
        {"sprite address that does not resolve", "",
         R"({"name": "S", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Assets/Nowhere.png"}}]})", "",
         "does not load"},
        {"animation clip that does not resolve", "",
         R"({"name": "A", "components": [{"type": "Animator", "fields": {"states": {"Open": "NoSuchClip"}}}]})", "",
         "does not load"},
        {"sound effects missing", "",
         std::string(kGame) + R"(, {"name": "Sound", "components": [{"type": "AudioManager", "fields": {
            "audioClips": ["Assets/Test/Sounds/SE_0", "Assets/Test/Sounds/SE_1"]}}]})",
         "Sound", "2 clips for 12 effects"},
        {"hint set without its place map", "",
         std::string(kGame) + R"(, {"name": "Hints", "components": [{"type": "HintManager", "fields": {"gm": "GameManager",
            "datas": [{"name": "Box", "hint1": "", "hint1text": "a", "hint2": "", "hint2text": "b", "pos": "",
                       "handPos": {"name": "", "pos": [0, 0], "rota": 0}, "answer": "", "answerText": "c"}]}}]})",
         "Hints", "hint set Box: no place map"},
        {"hint set whose picture is missing", "",
         std::string(kGame) + R"(, {"name": "Hints", "components": [{"type": "HintManager", "fields": {"gm": "GameManager",
            "datas": [{"name": "Box", "hint1": "Hint/Gone", "hint1text": "a", "hint2": "", "hint2text": "b",
                       "pos": "Room/Main_0", "handPos": {"name": "", "pos": [0, 0], "rota": 0}, "answer": "",
                       "answerText": "c"}]}}]})",
         "Hints", "hint set Box: picture \"Hint/Gone\" is missing"},
        // Texts at 540 x 960: the canvas is at half size, 40 is a 20 px font.
        {"a picture broken past its header", R"({"name": "Broken", "layer": 5, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
            {"type": "Image", "fields": {"sprite": "Assets/Test/Sprites/Broken.png"}}]})", "",
         "UI/Broken", "picture \"Broken\" does not decode: cannot decode PNG"},
        {"a picture with one bit flipped", R"({"name": "Flipped", "layer": 5, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
            {"type": "Image", "fields": {"sprite": "Assets/Test/Sprites/Flipped.png"}}]})", "",
         "UI/Flipped", "picture \"Flipped\" does not decode: cannot decode PNG"},
        {"a caption that fits its box: no finding", label("Fits", 400, 100, "はい"), "", "", ""},
        // The line breaker copes with a flag; the font has no glyph for its halves.
        {"a flag emoji in a caption", label("Flag", 400, 100, "旗\U0001F1EF\U0001F1F5"), "", "UI/Flag",
         "U+1F1EF, which the font ipag.ttf has no glyph for: drawn as an empty box"},
        {"an emoji in a caption", label("Cat", 400, 100, "ねこ\U0001F431"), "", "UI/Cat",
         "U+1F431, which the font ipag.ttf has no glyph for"},
        {"a noncharacter in a caption", label("Odd", 400, 100, "あ\\uFFFF"), "", "UI/Odd",
         "text \"あ\uFFFF\": U+FFFF, a noncharacter, drawn as U+FFFD"},
        {"a NUL in a caption", label("Nul", 400, 100, "あ\\u0000い"), "", "UI/Nul", "U+0000, a NUL, which the game leaves out"},
        {"a control character in a caption", label("Bell", 400, 100, "あ\\u0007"), "", "UI/Bell",
         "U+0007, a control character"},
        {"a letter heaped with combining marks", label("Heap", 400, 100, kHeaped), "", "UI/Heap",
         "a letter carries 10000 combining marks"},
        {"a dakuten written as a combining mark, an accent, a joiner: no finding",
         label("Marks", 400, 100, "か\u3099 cafe\u0301\u2060。"), "", "", ""},
        {"a text needing more lines than its box holds", label("Tall", 300, 100, "あいうえおかきくけこさしすせそ"), "",
         "UI/Tall", "text \"あいうえおかきくけこさしすせそ\": needs 3 lines, its box (138 x 46 px at 540x960) holds 1"},
        {"a character wider than its box", label("Thin", 30, 200, "あ"), "", "UI/Thin", "wider than its box"},
        {"a Latin word longer than its box", label("Word", 300, 400, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "", "UI/Word",
         "is cut where no break is allowed"},
        {"only stops: the lines break against the rules", label("Stops", 200, 400, "。。。。。。。。。。"), "",
         "UI/Stops", "breaks against the line-breaking rules"},
        {"a hint text too long for the hint window's box", label("HintText", 300, 100, ""),
         std::string(kGame) + R"(, {"name": "Hints", "components": [{"type": "HintManager", "fields": {"gm": "GameManager",
            "text": "UI/HintText", "datas": [{"name": "Box", "hint1": "", "hint1text": "ネコはおなかをすかせているようです。",
                       "hint2": "", "hint2text": "b", "pos": "Room/Main_0", "handPos": {"name": "", "pos": [0, 0], "rota": 0},
                       "answer": "", "answerText": "c"}]}}]})",
         "UI/HintText", "(hint set Box hint1text): needs 3 lines"},
    };
    // One copy of the test game serves the whole table; between cases only the scene file is
    // rewritten. The two damaged pictures made below stay in the folder throughout, so the cases
    // without a finding also show that a picture the scene does not use is not reported.
    GameContent content;
    content.writeTestGame();
    {
        // A sound header and chunks, and a compressed stream that is not one.
        std::string error;
        const std::vector<std::uint8_t> rgba(8 * 8 * 4, 200);
        const auto broken = content.root() / "Assets/Test/Sprites/Broken.png";
        std::filesystem::create_directories(broken.parent_path());
        // Asserted, not expected: the steps below patch the bytes of this file and mean nothing
        // without it.
        ASSERT_TRUE(engine::writePng(broken, 8, 8, rgba, error)) << error;
        std::string bytes;
        {
            // The inner block closes the reader before the same file is opened for writing.
            std::ifstream in(broken, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A PNG chunk is a length of four bytes, high byte first, then the four letters of its
        // type, the data, and a checksum of four bytes. With the type found at `idat`, the length
        // ends at idat - 1, the data starts at idat + 4 and the checksum at idat + 4 + length.
        const std::size_t idat = bytes.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        // The two low bytes of the length are enough: the picture is 256 bytes of pixels before
        // compression, far below 65536. The casts keep a byte above 127 from turning negative
        // where char is signed.
        const std::size_t length = static_cast<unsigned char>(bytes[idat - 1]) | static_cast<unsigned char>(bytes[idat - 2]) << 8;
        // Only the data is overwritten. The header, the chunk's length and its type stay as they
        // were, so a reader that stops at the header still gets a size of 8 x 8.
        for (std::size_t i = 0; i < length; ++i) bytes[idat + 4 + i] = '\xff';
        std::ofstream(broken, std::ios::binary) << bytes;
        // The same picture whole but for one bit of its data's checksum: the pixels
        // decode, so only a reader that checks the file sees it.
        ASSERT_TRUE(engine::writePng(broken.parent_path() / "Flipped.png", 8, 8, rgba, error)) << error;
        std::ifstream in(broken.parent_path() / "Flipped.png", std::ios::binary);
        // The extra parentheses around the first argument are needed: without them the line
        // declares a function named `flipped`.
        std::string flipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // `in` lives to the end of the block, so it is closed by hand before the file is written
        // again.
        in.close();
        // `idat` and `length` were measured on the first picture and hold here because both were
        // written from the same pixels at the same size. The byte is the first of the checksum,
        // just behind the data, and the ^ 1 changes its lowest bit.
        flipped[idat + 4 + length] = static_cast<char>(flipped[idat + 4 + length] ^ 1);
        std::ofstream(broken.parent_path() / "Flipped.png", std::ios::binary) << flipped;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = content.root() / "Scenes" / "Case.scene.json";
        // The stream is a temporary and closes at the end of the statement, so the check reads a
        // complete file.
        std::ofstream(file) << caseScene(c.ui, c.roots);
        const auto findings = checkSceneFile(content.root(), file);
        std::string all;
        for (const Finding& f : findings) all += formatFinding(f) + "\n";
        // The strict half of the table: a finding of any kind fails the case, so such a scene must
        // satisfy all the rules, not just the one it is named after.
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(findings.empty()) << all;
            continue;
        }
        bool found = false;
        // One match is enough and other findings are allowed, since a broken scene may trip
        // several rules. The reason is matched as a part, so the table holds just the telling
        // words; path and file must be equal.
        for (const Finding& f : findings)
            found = found || (f.path == c.path && f.reason.find(c.reason) != std::string::npos && f.file == file.string());
        EXPECT_TRUE(found) << "want " << c.path << ": " << c.reason << "\ngot:\n" << all;
    }
}

TEST(ContentCheck, TheTestGamePasses) {
    GameContent content;
    content.writeTestGame();
    std::string all;
    // Findings are joined into one string so that a failure prints them all at once.
    for (const Finding& f : checkContent(content.root())) all += formatFinding(f) + "\n";
    EXPECT_EQ(all, "");
}

namespace {

using Json = nlohmann::json;

// The object at `path` of a scene's JSON, found by names.
Json& objectAt(Json& scene, const std::string& path) {
    // Walks down one name at a time. For "Object2D/RoomParent_Move" the first turn takes
    // characters 0 to 7 and goes on in that object's children; the second takes 9 to 23, and
    // `from` becomes 25, past the length of 24, which ends the walk. The result refers into
    // `scene`, so a change made through it is a change of the document.
    Json* list = &scene["objects"];
    Json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        // find() gives npos for the last name; the minimum turns that into the end of the path.
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        found = nullptr;
        // There is no break, so among siblings of one name the last is taken.
        for (Json& o : *list)
            if (o["name"] == name) found = &o;
        // A path that no longer fits the test game ends the test with an exception, so a case
        // cannot go on with a scene it failed to break.
        if (!found) throw std::runtime_error("no object " + path);
        from = to + 1;
        if (from > path.size()) break;
        list = &found->at("children");
    }
    return *found;
}

void dropComponent(Json& object, const std::string& type) {
    Json& list = object["components"];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]["type"] == type) {
            // Returns at once: erasing shifts the later components down by one, and only the first
            // of the type is meant to go.
            list.erase(i);
            return;
        }
    throw std::runtime_error("no component " + type);
}

}  // namespace

// The test game with one fault an author makes in the wiring between its parts, each
// named with the object and the missing name; the game itself passes (above).
TEST(ContentCheck, EachWiringFaultOfTheTestGameIsNamed) {
    const std::string rooms = "Object2D/RoomParent_NotMove/";
    struct Case {
        const char* name;
        // Gets the parsed scene and the content folder and may change either. The scene is saved
        // afterwards by the loop; files are changed on the spot.
        std::function<void(Json&, const std::filesystem::path&)> breakIt;
        std::string path;
        std::string reason;
    };
    // Two cases make the same change to "FlowerStand" on purpose: it must give both the gimmick's
    // own finding and the general one about an event nobody receives. The cases that use
    // components[0] rely on the order of components in the test game's scene.
    const Case cases[] = {
        {"the view transition's clip lost its end event",
         [](Json& s, auto&) { s["clips"]["GameScreenFade"]["events"] = Json::array(); }, "Object2D",
         "the state \"GameScreenFade\" that GameManager.object2D_Animator plays (clip 'GameScreenFade'): its clip has no "
         "Action event: opening or closing a close-up view would leave input blocked for good"},
        {"the view transition's receiver deleted", [](Json& s, auto&) { dropComponent(objectAt(s, "Object2D"), "Flag"); },
         "Object2D", "its Action event at 0.3 s reaches no Flag on this object"},
        {"the view transition's event passes None",
         [](Json& s, auto&) { s["clips"]["GameScreenFade"]["events"][0]["arg"] = "None"; }, "Object2D",
         "its Action event passes \"None\", not ImageFade"},
        {"the view transition's animator switched off",
         [](Json& s, auto&) { objectAt(s, "Object2D")["components"][0]["enabled"] = false; }, "Object2D",
         "the animator is switched off in the scene and nothing switches it on"},
        {"the room turn's receiver deleted",
         [](Json& s, auto&) { dropComponent(objectAt(s, "Object2D/RoomParent_Move"), "RoomMove"); },
         "Object2D/RoomParent_Move", "its Finish event at 0.5 s reaches no RoomMove on this object"},
        {"the fade's end event renamed", [](Json& s, auto&) { s["clips"]["FadeOut"]["events"][0]["function"] = "Finished"; },
         "FadeUI/FadePanel", "the state \"FadeOut\" that FadePanel.animator plays (clip 'FadeOut'): its clip has no Finish event"},
        {"a gimmick's clip lost its end event, and the event left goes nowhere",
         [](Json& s, auto&) { s["clips"]["FlowerStand"]["events"][0]["function"] = "AnimationEnded"; },
         rooms + "Room_3/Views/VaseView/Stand",
         "the state \"FlowerStand\" that AnimationGimmick_Game1 (its own animator) plays (clip 'FlowerStand'): its clip has "
         "no AnimationEnd event: the gimmick refuses the item"},
        {"an event no component on its object has",
         [](Json& s, auto&) { s["clips"]["FlowerStand"]["events"][0]["function"] = "AnimationEnded"; },
         rooms + "Room_3/Views/VaseView/Stand",
         "animator state \"FlowerStand\" (clip 'FlowerStand'): the event AnimationEnded at 0.5 s reaches no component with "
         "that operation on this object"},
        {"an event whose argument fits no receiver",
         [](Json& s, auto&) { s["clips"]["PinkMiniChest"]["events"][0]["arg"] = "one"; },
         rooms + "Room_3/Views/ChestView/Lid", "the event SpriteRequest at 0.1 s passes \"one\", which does not fit"},
        {"an item icon not shipped",
         [](Json&, const std::filesystem::path& root) {
             // The scene is left as it is; only the file goes, and the finding must name the
             // object where the item is taken.
             std::filesystem::remove(root / "Assets/Test/Sprites/ItemIcon/Fish.png");
         },
         rooms + "Room_2/Background/Tray/Tray_Open/Get_Fish",
         "item \"Fish\" (taken here): its icon \"Assets/Test/Sprites/ItemIcon/Fish.png\" is not shipped"},
        {"a combined item's icon not shipped",
         [](Json&, const std::filesystem::path& root) {
             // This item is made by combining two others, so the finding is told against the game
             // manager and not against a place where it is picked up.
             std::filesystem::remove(root / "Assets/Test/Sprites/ItemIcon/Box_Key.png");
         },
         "GameManager", "item \"Box_Key\" (made from Coin and Key): its icon"},
        {"a lamp whose light picture is not under its name",
         [](Json&, const std::filesystem::path& root) {
             // Only the case of the last letter changes. Where the file system ignores case the
             // old name still opens the file, so the finding then depends on comparing the names
             // exactly.
             std::filesystem::rename(root / "Assets/Test/Sprites/Room/FloorLamp_LightON.png",
                                     root / "Assets/Test/Sprites/Room/FloorLamp_LightOn.png");
         },
         rooms + "Room_3/Background/FloorLamp",
         "lamp: its light picture \"Assets/Test/Sprites/Room/FloorLamp_LightON.png\" (the lamp's name followed by _LightON) is "
         "missing"},
        {"a view picture missing from the list the game loads",
         [](Json& s, auto&) {
             Json& list = objectAt(s, "GameManager")["components"][0]["fields"]["roomSprites_name"];
             // size() is read anew at each turn, so the loop stays in range after an erase.
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (list[i] == "SafeView") list.erase(i);
         },
         rooms + "Room_1/Background/Safe",
         "opens the view " + rooms + "Room_1/Views/SafeView, whose picture \"SafeView\" is not in GameManager's roomSprites_name"},
        {"a changed view's picture missing from the list",
         [](Json& s, auto&) {
             // The same list as above, but for the picture a view changes to later; the finding is
             // still told against the object in the room that leads to the view.
             Json& list = objectAt(s, "GameManager")["components"][0]["fields"]["roomSprites_name"];
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (list[i] == "PotView_After") list.erase(i);
         },
         rooms + "Room_3/Background/Pot", "whose picture \"PotView_After\" is not in GameManager's roomSprites_name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because some of them delete or rename files, which would
        // otherwise carry over into the next.
        GameContent content;
        content.writeTestGame();
        const auto file = content.root() / "Scenes" / "Game.scene.json";
        Json scene;
        {
            std::ifstream in(file);
            // The arguments after the stream are no callback, exceptions on bad JSON, and comments
            // skipped. The comments are therefore gone from the file written back below.
            scene = Json::parse(in, nullptr, true, true);
        }
        c.breakIt(scene, content.root());
        std::ofstream(file) << scene.dump(1);
        std::string all;
        bool found = false;
        for (const Finding& f : checkSceneFile(content.root(), file)) {
            all += formatFinding(f) + "\n";
            // One fault may give several findings, and the case asks for one of them. Unlike the
            // first test, the finding's file is not compared.
            found = found || (f.path == c.path && f.reason.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(found) << "want " << c.path << ": " << c.reason << "\ngot:\n" << all;
    }
}

// The clue file beside a scene is read by the progress check's reader: the same faults,
// told against that file; a sound one gives none.
TEST(ContentCheck, TheClueFileBesideASceneIsHeldAgainstIt) {
    // These fixtures are read where they lie and nothing is written to them, so no copy of the
    // content is made.
    const std::filesystem::path solve = std::filesystem::path(ESCAPE_TEST_DATA) / "solve";
    struct Case {
        const char* fixture;
        const char* reason;  // empty: no finding on the clue file
    };
    // The misspelt names in the reasons are the faults the fixtures contain, quoted back by the
    // check; correcting the spelling here would break the match.
    for (const Case& c : {Case{"sound", ""}, Case{"twice_key", "\"DrawerLockView\" is given twice"},
                          Case{"stray_key", "\"DrawerLokView\" is not the key of any lock"},
                          Case{"once_typo", "\"once\" names \"DrawerLockVeiw\", a key nothing in the game records"}}) {
        SCOPED_TRACE(c.fixture);
        const auto root = solve / c.fixture;
        const auto clues = (root / "Scenes/Main.clues.json").string();
        std::string onClues;
        for (const Finding& f : checkSceneFile(root, root / "Scenes/Main.scene.json"))
            if (f.file == clues) onClues += f.reason + "\n";
        if (std::string(c.reason).empty())
            EXPECT_EQ(onClues, "");
        else
            EXPECT_NE(onClues.find(c.reason), std::string::npos) << onClues;
    }
}
