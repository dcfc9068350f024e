/*
 * Loads a scene into a headless engine and gathers findings: places where the content would be out
 * of reach, cut off, missing a file or left waiting in play. SceneCheck::run loads one file,
 * flattens its objects in tree order and picks the cameras; the passes that follow read those
 * lists and append to one list of findings. The passes share the platform's screen size, so a pass
 * fits the shape it needs before it measures. They also share a set of textures already decoded
 * and a set of events already named, which wiring fills before its last step reads it.
 */
#include "tools/content_check/content_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include <SDL_ttf.h>
#include <hb.h>

#include "ads/google_admob_controller.h"
#include "audio/audio_manager.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/colliders.h"
#include "engine/input/pointer.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/sdl/sdl_text.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_geometry.h"
#include "game/fade_panel.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "game/object_call.h"
#include "hints/hint_manager.h"
#include "layout/camera_aspect.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "progress/sprite_store.h"
#include "puzzles/after_change_clear.h"
#include "puzzles/animation_gimmick.h"
#include "puzzles/character_item_request.h"
#include "puzzles/stand.h"
#include "tools/solve_check/clue_marks.h"
#include "tools/solve_check/solve_check.h"

using namespace engine;

namespace {

// A world touch area smaller than this is asked for its own size instead when its reach is tested;
// the separate size test at 540 x 960 holds it to the full 44.
constexpr float kMinSide = 44.0f;   // pixels at 540 x 960
constexpr float kSlack = 0.5f;      // pixels of rounding allowed at the edges
const ScreenSize kDesign{540, 960};

// Since y runs down, y0 is the top edge and y1 the bottom. Nothing forces x0 <= x1: an
// intersection of boxes that lie apart gives a negative width, and controls() relies on that
// comparing as too small.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y down
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    // Grows the other box by kSlack on its four sides, so a box from -0.4 to 540.4 still counts as
    // inside 0 to 540.
    bool inside(const Box& o) const {
        return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
    }
    // Shrinks the test by kSlack, so boxes that merely touch do not count: 0 to 100 and 99.6 to
    // 200 share 0.4 pixels and are held apart, because 99.6 is not below 99.5.
    bool overlaps(const Box& o) const {
        return x0 < o.x1 - kSlack && o.x0 < x1 - kSlack && y0 < o.y1 - kSlack && o.y0 < y1 - kSlack;
    }
};
Box boxOf(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
// Bounds of a set of corners, so a rotated rectangle gets the upright box around it. It starts
// from the first corner, since the zeros of a default Box would pull the bounds towards the
// origin; N must be at least 1.
template <std::size_t N>
Box boxOf(const std::array<Vec2, N>& q) {
    Box b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const Vec2& p : q) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Adds the parent before its children and siblings in their order. controls() uses the position in
// this list as tree order, so the walk must stay depth first. Inactive objects are included,
// because close-up views and rooms are authored that way.
void collect(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (std::size_t i = 0; i < o->childCount(); ++i) collect(o->child(i), out);
}

// A UI object with a pointer handler counts as a control only if this holds: without an enabled
// graphic that takes raycasts, controls() does not list it on the handler's account.
bool raycastGraphic(const GameObject& o) {
    if (auto* img = o.getComponent<Image>(); img && img->enabled() && img->raycastTarget()) return true;
    if (auto* txt = o.getComponent<Text>(); txt && txt->enabled() && txt->raycastTarget()) return true;
    return false;
}
// The cast finds handlers by base class, so a new component type deriving from PointerHandler is
// picked up without being listed here.
bool hasHandler(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

// The cameras as the content sets them up: enabled ones, highest depth first.
std::vector<Camera*> camerasOf(const std::vector<GameObject*>& objects) {
    std::vector<Camera*> out;
    for (GameObject* o : objects)
        if (auto* c = o->getComponent<Camera>(); c && c->enabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in tree order, so cameraSeeing gives the same
    // answer on each run.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() > b->depth(); });
    return out;
}
// The first match is the one with the highest depth, provided the list comes from camerasOf. Null
// means that no enabled camera sees the object.
Camera* cameraSeeing(const std::vector<Camera*>& cams, const GameObject& o) {
    for (Camera* c : cams)
        if (c->sees(o)) return c;
    return nullptr;
}

struct Control {
    GameObject* object = nullptr;
    bool ui = false;
    // Arrays compare from the front, so the first element decides before the others count: a UI
    // control at {1, 0, 0} ranks above a world one at {0, 9000, 5}.
    std::array<int, 3> rank{};  // drawn later = higher: UI over world, then depth, then order
    // Breaks the tie when two ranks are equal: the later object in the tree is taken to lie above.
    std::size_t index = 0;      // tree order
};

// Whether two objects can be on screen together as the content is authored: below
// their common ancestor, every object on both branches is active. Close-up views,
// rooms and panels that take turns are authored inactive.
bool shownTogether(GameObject* a, GameObject* b) {
    // The chain starts with a itself, so that b being a's ancestor, or a being b's, still gives a
    // common object.
    std::vector<GameObject*> up;
    for (GameObject* p = a; p; p = p->parent()) up.push_back(p);
    // Climbing from b, the first object met on a's chain is the nearest common ancestor. With no
    // shared ancestor it stays null, and the loops below then test both branches up to their
    // roots.
    GameObject* common = nullptr;
    for (GameObject* p = b; p && !common; p = p->parent())
        if (std::find(up.begin(), up.end(), p) != up.end()) common = p;
    // The common ancestor's own state is not tested. Two buttons inside one inactive panel count
    // as shown together, since opening the panel brings both on; two panels under one parent do
    // not if either is inactive.
    for (GameObject* x : {a, b})
        for (GameObject* p = x; p && p != common; p = p->parent())
            if (!p->activeSelf()) return false;
    return true;
}

// Whether o lies under top with every object on the way, o included, active: it is shown
// whenever top is.
bool activeUnder(GameObject* o, const GameObject* top) {
    // The comparison with top comes before the activity test, so top may itself be inactive, as a
    // room authored off is. An object that does not lie under top gives false once the climb
    // passes the root.
    for (GameObject* p = o; p; p = p->parent()) {
        if (p == top) return true;
        if (!p->activeSelf()) return false;
    }
    return false;
}

// The game's font at each pixel size, opened without a window.
class Fonts {
public:
    // Remembers whether TTF_Init succeeded, so that the destructor calls TTF_Quit just for an init
    // that took effect and at() opens nothing without one.
    explicit Fonts(std::string path) : path_(std::move(path)) { init_ = TTF_Init() == 0; }
    ~Fonts() {
        // The fonts have to be closed before TTF_Quit, which shuts down the library they belong
        // to.
        for (auto& [size, f] : fonts_)
            if (f) TTF_CloseFont(f);
        if (init_) TTF_Quit();
    }
    // A copy would hold the same TTF_Font pointers, and both destructors would close them.
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // The returned font stays owned by this object and must not be closed by the caller. Null
    // means that the library or the file could not be opened.
    TTF_Font* at(int pixelSize) {
        if (!init_) return nullptr;
        // The entry is made before the font is opened, so a size that failed stays in the map as
        // null and is not tried again.
        auto [it, fresh] = fonts_.try_emplace(pixelSize, nullptr);
        if (fresh) it->second = TTF_OpenFont(path_.c_str(), pixelSize);
        return it->second;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool init_ = false;
    std::map<int, TTF_Font*> fonts_;
};

// A text shown in a label's box: its own, or one the game puts there.
struct Shown {
    // glyphs() and fitText() use this pointer without a test, so texts() adds an entry only for a
    // label it has found. The scene owns the label.
    Text* box;
    std::string text;
    std::string source;  // where the text comes from, when not the label's own
};

// A text as a finding quotes it: line breaks written \n, word joiners left out, and a
// long one cut after its first 60 characters.
std::string quoted(const std::string& s) {
    static const std::string kJoiner = "\u2060";
    constexpr int kQuoted = 60;
    std::string out = "\"";
    int characters = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Counts the bytes that do not have the form 10xxxxxx, that is, the first byte of each
        // character. The cut therefore falls before the 61st character and never inside one; a
        // text of exactly 60 is quoted whole. A word joiner counts towards the 60 although it is
        // left out.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++characters > kQuoted) return out + "...\"";
        if (s[i] == '\n')
            out += "\\n";
        else if (s.compare(i, kJoiner.size(), kJoiner) == 0)
            i += kJoiner.size() - 1;
        else
            out += s[i];
    }
    return out + "\"";
}

// Goes through a stream because its default format drops trailing zeros: 0.5 becomes "0.5 s",
// where std::to_string would give "0.500000".
std::string seconds(float t) {
    std::ostringstream out;
    out << t << " s";
    return out.str();
}

// Pads to four hex digits and lets longer values grow: 0x41 gives U+0041 and 0x1F600 gives
// U+1F600. Eight digits, the most a 32-bit value needs, still fit the buffer.
std::string codePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Decodes UTF-8 as the text layout does, leaving out ill-formed bytes (reported apart).
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The length comes from the high bits of the first byte. A continuation byte, or one from
        // 0xF8 up, cannot start a character and gets 0, which marks it ill-formed below.
        int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // Keeps the payload bits of the first byte; the loop then shifts in six bits from each
        // byte that follows. E3 81 82 gives 0x3, then 0xC1, then 0x3042.
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        // A sequence that would run past the end of the string is rejected here, before the loop
        // reads its later bytes.
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            // Skips a single byte, not the length the first byte claimed, so a sound character
            // right after a broken start is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// glyphs() asks this before it looks at the control category; otherwise the newline in an ordinary
// text of several lines would be reported as a control character.
bool lineBreakChar(char32_t cp) {
    return cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}
// Besides the block U+FDD0 to U+FDEF, these are the last two code points of each plane. Masking
// the lowest bit catches both at once: 0x1FFFE and 0x1FFFF each leave 0xFFFE.
bool noncharacter(char32_t cp) { return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE; }
// Default-ignorable characters: the shaper draws them as nothing, so the font needs no
// glyph for them (joiners, variation selectors, bidi marks, tags).
bool drawnAsNothing(char32_t cp) {
    // Both ends of a range are included; a single character is written as a range with equal ends.
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
    for (auto [lo, hi] : kRanges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}

// Checks one scene, once: run() fills the object, camera and finding lists and does not clear them
// first, so a second scene needs a new SceneCheck. The object lists hold plain pointers into
// scene_, which keeps them valid until this object goes.
class SceneCheck {
public:
    SceneCheck(const std::filesystem::path& root, const std::filesystem::path& file, Fonts& fonts)
        : platform_(kDesign), engine_(platform_, EngineConfig{root}), file_(file), fonts_(fonts) {
        // Registered in the constructor so that the game's component types are known to the engine
        // before run() loads a scene that uses them.
        registerGameTypes(engine_.types());
    }

    std::vector<Finding> run() {
        std::string error;
        scene_ = loadSceneFile(engine_, file_, error);
        if (!scene_) {
            // The loader's error may span several lines; each line that is not empty becomes a
            // finding of its own.
            std::istringstream lines(error);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) add(nullptr, "does not load: " + line);
            // A load that fails without a message must still leave a finding, or the file would
            // look as if it had passed.
            if (findings_.empty()) add(nullptr, "does not load");
            return findings_;
        }
        for (std::size_t i = 0; i < scene_->rootCount(); ++i) collect(scene_->root(i), objects_);
        cameras_ = camerasOf(objects_);
        layers();
        controls();
        assets();
        wiring();
        derivedPictures();
        lampLights();
        texts();
        clueFile();
        return findings_;
    }

private:
    // A null object stands for the scene as a whole: its path stays empty, and formatFinding then
    // leaves that part out.
    void add(const GameObject* o, std::string reason) {
        findings_.push_back({file_.string(), o ? o->path() : std::string(), std::move(reason)});
    }

    // The clue marks beside the scene (`<scene>.clues.json`), read and held against the
    // scene by the same reader as the progress check's.
    void clueFile() {
        constexpr std::string_view kScene = ".scene.json";
        std::string stem = file_.filename().string();
        // The length is tested first because the subtraction in the comparison is unsigned and
        // would wrap for a short name. A file called "Room.scene.json" leads to "Room.clues.json"
        // in the same folder; other names have no clue file to look for.
        if (stem.size() <= kScene.size() || stem.compare(stem.size() - kScene.size(), kScene.size(), kScene) != 0) return;
        stem.resize(stem.size() - kScene.size());
        const std::filesystem::path clues = file_.parent_path() / (stem + ".clues.json");
        std::string error;
        // A null result is a failure to read, which is reported; an empty one means that there are
        // no marks, which is no fault.
        auto marks = solve::readClueMarks(clues, error);
        if (!marks) {
            const std::string prefix = clues.string() + ": ";
            // The path is taken off the front of the message because the finding carries it
            // already and formatFinding prints it before the reason.
            if (error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
            findings_.push_back({clues.string(), "", error});
            return;
        }
        // Has to come before the model is built: a scene without marks need not be a game, and
        // building one for it could produce a finding about marks that do not exist.
        if (marks->empty()) return;
        auto model = solve::GameModel::build(*scene_, error);
        if (!model) {
            findings_.push_back({clues.string(), "", "clue marks for a scene that is no game: " + error});
            return;
        }
        for (auto& fault : solve::clueMarkFaults(*model, *marks)) findings_.push_back({clues.string(), "", fault});
    }

    // Changes the shape for everything measured afterwards. The CameraAspect components must run
    // again after the size is set, since place() projects through cameras that would otherwise
    // still be fitted to the previous shape.
    void fit(ScreenSize screen) {
        platform_.setScreenSize(screen);
        for (GameObject* o : objects_)
            if (auto* a = o->getComponent<CameraAspect>()) a->Action();
    }

    void layers() {
        for (GameObject* o : objects_) {
            // Nested canvases are passed over, and so is a root canvas with no camera set, as
            // there is no camera to compare its layer with.
            if (auto* canvas = o->getComponent<Canvas>(); canvas && canvas->isRoot()) {
                Camera* cam = canvas->camera.get();
                if (cam && !cam->sees(*o))
                    add(o, "canvas on layer " + std::to_string(o->layer()) + ", which its camera " +
                               cam->gameObject().path() + " does not draw");
            }
            // Sprites under a root canvas are left out, so this test covers only those that depend
            // on one of the scene's cameras.
            if (o->getComponent<SpriteRenderer>() && !rootCanvasOf(*o) && !cameraSeeing(cameras_, *o))
                add(o, "sprite on layer " + std::to_string(o->layer()) + ", which no camera draws");
        }
    }

    // The control's box on the screen and the pixels it may use there.
    bool place(const Control& c, ScreenSize screen, Box& box, Box& visible) {
        // Returns false, with box and visible untouched, when the object lacks what the
        // measurement needs; callers must then skip the control. UI is measured through its
        // canvas, world objects through the camera that cameraSeeing picks.
        if (c.ui) {
            auto* rect = c.object->getComponent<RectTransform>();
            Canvas* canvas = rootCanvasOf(*c.object);
            std::array<Vec2, 4> q{};
            if (!rect || !canvas || !uiScreenCorners(*rect, screen, q)) return false;
            box = boxOf(q);
            visible = boxOf(canvas->pixelRect(screen));
            return true;
        }
        auto* col = c.object->getComponent<Collider2D>();
        Camera* cam = cameraSeeing(cameras_, *c.object);
        if (!col || !cam) return false;
        std::vector<Vec2> local;
        if (auto* b = dynamic_cast<BoxCollider2D*>(col)) {
            Vec2 h = b->size * 0.5f;
            // The four corners from the centre and half the size. A size of 2 x 1 with offset (1,
            // 0) gives (0, -0.5), (2, -0.5), (2, 0.5) and (0, 0.5).
            local = {b->offset - h, b->offset + Vec2(h.x, -h.y), b->offset + h, b->offset + Vec2(-h.x, h.y)};
        } else if (auto* p = dynamic_cast<PolygonCollider2D*>(col)) {
            for (Vec2 v : p->points) local.push_back(v + p->offset);
        }
        // A collider that is neither a box nor a polygon, or a polygon without points, has no
        // corners here and counts as not placed.
        if (local.empty()) return false;
        const Mat4 m = c.object->transform().localToWorld();
        std::array<Vec2, 1> first{};
        bool any = false;
        // The corners are projected one at a time, so rotation and scale of the object or its
        // parents are taken in before the upright box is drawn round them.
        for (Vec2 v : local) {
            Vec4 w = m * Vec4(v.x, v.y, 0.0f, 1.0f);
            Vec2 s = cam->worldToScreen({w.x, w.y, 0.0f}, screen);
            // The caller's box may hold anything, so the first corner replaces it and the others
            // widen it.
            if (!any) {
                first[0] = s;
                box = boxOf(first);
                any = true;
            }
            box.x0 = std::min(box.x0, s.x), box.y0 = std::min(box.y0, s.y);
            box.x1 = std::max(box.x1, s.x), box.y1 = std::max(box.y1, s.y);
        }
        visible = boxOf(cam->viewportPixels(screen));
        return true;
    }

    // Works in three stages: it lists the touch targets, tries them at the checked shapes for
    // reach, then tests size and cover at 540 x 960. Faults found in the second stage wait in
    // `problems`, because whether a control is parked is known only after the last shape.
    void controls() {
        std::vector<Control> list;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i];
            Control c{o, false, {}, i};
            // An object under a root canvas is judged as UI even if it also has a collider; the
            // collider branch is for the rest.
            if (o->getComponent<RectTransform>() && rootCanvasOf(*o)) {
                auto* slider = o->getComponent<Slider>();
                // A button counts as it is and a slider when it is interactable; another handler
                // needs a graphic that catches the pointer.
                bool control = o->getComponent<Button>() || (slider && slider->interactable()) ||
                               (hasHandler(*o) && raycastGraphic(*o));
                if (!control) continue;
                Canvas* canvas = rootCanvasOf(*o);
                Camera* cam = canvas->camera.get();
                c.ui = true;
                // The depth is scaled by 1000 to keep three decimals in an integer, so depths 0.5
                // and 0.6 become 500 and 600. A canvas without a camera gets 1048576, which puts
                // it above cameras of a depth up to about 1048.
                c.rank = {1, cam ? static_cast<int>(cam->depth() * 1000) : 1 << 20, canvas->sortingOrder()};
            } else if (o->getComponent<Collider2D>()) {
                Camera* cam = cameraSeeing(cameras_, *o);
                // Reported here and left out of the list, since without a camera there is no
                // screen box to measure in the later stages.
                if (!cam) {
                    add(o, "touch area on layer " + std::to_string(o->layer()) + ", which no camera sees");
                    continue;
                }
                auto* sr = o->getComponent<SpriteRenderer>();
                c.rank = {0, static_cast<int>(cam->depth() * 1000), sr ? sr->sortingOrder() : 0};
            } else {
                continue;
            }
            list.push_back(c);
        }

        // Where each control stands at each shape; parked ones are outside at all.
        const auto& shapes = checkedShapes();
        // `problems`, `parked`, `boxes` and `placed` run parallel to `list` and share its index,
        // so the list must not be reordered or shortened from here on.
        std::vector<std::vector<std::string>> problems(list.size());
        // Starts as true and is cleared at the first shape where the control overlaps its visible
        // area. One that stays outside at all shapes is taken to be kept off screen for now, and
        // its faults are dropped.
        std::vector<bool> parked(list.size(), true);
        for (const Shape& shape : shapes) {
            fit(shape.screen);
            // A strip of zero height means that there is no banner at this shape, hence the height
            // tests before it is used.
            const Box banner = boxOf(bannerStrip(engine_, shape.screen, SafeArea::Banner::Bottom));
            for (std::size_t k = 0; k < list.size(); ++k) {
                Box box, visible;
                if (!place(list[k], shape.screen, box, visible)) continue;
                if (box.overlaps(visible)) parked[k] = false;
                if (!list[k].ui) {
                    // The world is cropped by the camera fitting at the shorter shapes: a
                    // touch area there needs a finger-sized part on screen, clear of the banner.
                    Box clear{std::max(box.x0, visible.x0), std::max(box.y0, visible.y0), std::min(box.x1, visible.x1),
                              std::min(box.y1, visible.y1)};
                    // With y running down, the banner's top edge becomes the lowest usable line:
                    // with a banner from 900 to 960, an area from 850 to 950 keeps 850 to 900.
                    if (banner.height() > 0) clear.y1 = std::min(clear.y1, banner.y0);
                    // A 200 pixel wide area needs 44 of them clear, but a 30 pixel wide one needs
                    // its whole 30, so a small area is not blamed here for its size. For an area
                    // wholly off screen the clear width turns negative and fails the test: 600 to
                    // 700 against a screen ending at 540 gives -60.
                    const float needW = std::min(kMinSide, box.width()), needH = std::min(kMinSide, box.height());
                    if (clear.width() < needW - kSlack || clear.height() < needH - kSlack)
                        problems[k].push_back(std::string("touch area out of reach (off screen or under the banner) at ") +
                                              shape.name);
                } else if (!box.inside(visible))
                    problems[k].push_back(std::string(box.overlaps(visible) ? "cut by the screen's edge" : "off screen") +
                                          " at " + shape.name);
                else if (banner.height() > 0 && box.overlaps(banner))
                    problems[k].push_back(std::string("under the banner at ") + shape.name);
            }
        }
        // A control can get one finding per shape that fails, so the report shows which screens
        // are affected.
        for (std::size_t k = 0; k < list.size(); ++k)
            if (!parked[k])
                for (const std::string& p : problems[k]) add(list[k].object, "control " + p);

        // Size and cover at the design shape.
        fit(kDesign);
        // Measured afresh after the return to 540 x 960, because the shape loop left the cameras
        // fitted to its last shape.
        std::vector<Box> boxes(list.size());
        std::vector<bool> placed(list.size(), false);
        for (std::size_t k = 0; k < list.size(); ++k) {
            Box visible;
            placed[k] = place(list[k], kDesign, boxes[k], visible);
            if (!placed[k]) continue;
            // Parked controls are measured as well, since they may be moved into view later; the
            // cover test below leaves them out.
            if (boxes[k].width() < kMinSide - kSlack || boxes[k].height() < kMinSide - kSlack) {
                std::ostringstream s;
                s << "control " << std::lround(boxes[k].width()) << " x " << std::lround(boxes[k].height())
                  << " pixels at 540x960, smaller than 44 x 44";
                add(list[k].object, s.str());
            }
        }
        for (std::size_t a = 0; a < list.size(); ++a) {
            if (!placed[a] || parked[a]) continue;
            for (std::size_t b = 0; b < list.size(); ++b) {
                if (a == b || !placed[b] || parked[b]) continue;
                // The rank decides, and tree order settles equal ranks, so of two different
                // controls exactly one counts as above the other.
                const bool above = list[b].rank != list[a].rank ? list[b].rank > list[a].rank : list[b].index > list[a].index;
                // Only full cover counts, within kSlack: a button from 100 to 150 under a panel
                // from 0 to 540 is reported if it is enclosed vertically too, while one that
                // sticks out on a side can still be tapped there.
                if (!above || !boxes[a].inside(boxes[b]) || !shownTogether(list[a].object, list[b].object)) continue;
                // A touch area inside its own handler's (a child's label) is the same control.
                bool related = false;
                // Climbs from both sides, since either of the two may be the ancestor.
                for (GameObject* p = list[a].object->parent(); p && !related; p = p->parent()) related = p == list[b].object;
                for (GameObject* p = list[b].object->parent(); p && !related; p = p->parent()) related = p == list[a].object;
                if (related) continue;
                add(list[a].object, "control wholly covered at 540x960 by the touch area of " + list[b].object->path());
                // One covering control is enough to make the point; the rest would repeat the same
                // fault.
                break;
            }
        }
        roomsUnderControls(list, boxes, placed);
    }

    // A room at rest is shown with the game's own controls (the turn arrows, the hint and
    // settings buttons) over it; the rooms and the game screen take turns with other
    // screens, so they are authored inactive and the rule above never pairs them. A touch
    // area of a room that lies partly under such a control at 540x960 takes taps meant
    // for the other.
    void roomsUnderControls(const std::vector<Control>& list, const std::vector<Box>& boxes,
                            const std::vector<bool>& placed) {
        // The assignment inside the condition leaves gm null when the last object looked at has no
        // GameManager, so the test after the loop is all that is needed.
        GameManager* gm = nullptr;
        for (GameObject* o : objects_)
            if ((gm = o->getComponent<GameManager>())) break;
        if (!gm || !gm->game.get()) return;
        const GameObject* game = gm->game.get();
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k].ui || !placed[k]) continue;
            bool inRoom = false;
            // Uses activeUnder so that the room's own state is ignored while anything switched off
            // inside it, such as a closed view, is left out.
            for (const auto& room : gm->rooms)
                if (room.get() && activeUnder(list[k].object, room.get())) inRoom = true;
            if (!inRoom) continue;
            for (std::size_t j = 0; j < list.size(); ++j) {
                // Ranks are not compared here: a UI control lies above a world area whatever the
                // depths are.
                if (!list[j].ui || !placed[j] || !activeUnder(list[j].object, game)) continue;
                if (!boxes[k].overlaps(boxes[j])) continue;
                add(list[k].object, "touch area partly under the control " + list[j].object->path() + " at 540x960");
                break;
            }
        }
    }

    // Loads what the scene refers to by name and reports what is missing, then decodes what did
    // load. The atlases come first because the picture test in the loop looks names up in them.
    void assets() {
        AssetLoader& loader = engine_.assets();
        GameManager* gm = nullptr;
        for (GameObject* o : objects_)
            if ((gm = o->getComponent<GameManager>())) break;
        AtlasPtr atlas, share;
        if (gm) {
            const std::string address = SpriteStore::AtlasAddress(gm->title);
            atlas = loader.loadAtlasNow(address);
            share = loader.loadAtlasNow("ShareSpriteAtlas");
            if (!atlas) add(&gm->gameObject(), "the game atlas \"" + address + "\" does not load");
            // Reaches a texture to decode through the first sprite of each atlas that loaded. A
            // shared atlas that does not load gets no finding of its own; names are then looked up
            // in the game atlas alone.
            for (const AtlasPtr& a : {atlas, share})
                if (a && a->spriteCount() > 0) decodes(&gm->gameObject(), a->sprites().begin()->second, "atlas");
            // Room pictures are numbered from zero, so three rooms ask for Main_0, Main_1 and
            // Main_2.
            for (std::size_t i = 0; i < gm->rooms.size(); ++i) picture(gm, "Main_" + std::to_string(i));
            for (const std::string& n : gm->roomSprites_name)
                if (!n.empty()) picture(gm, n);
        }
        for (GameObject* o : objects_) {
            // A picture that names an atlas sprite: the game puts the atlas's in.
            for (auto& c : o->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->sprite() && g->sprite()->texture()) decodes(o, g->sprite(), "picture");
                // A sprite without a texture is just a name waiting to be filled from an atlas;
                // one with a texture has been dealt with on the line before.
                if (!g || !g->sprite() || g->sprite()->texture()) continue;
                // If the game atlas itself did not load, neither branch below applies: that fault
                // has been named once and is not repeated for each picture.
                const std::string& name = g->sprite()->name();
                if (!gm)
                    add(o, "picture \"" + name + "\" names an atlas sprite, and the scene has no game to put it in");
                else if (atlas && !atlas->getSprite(name) && !(share && share->getSprite(name)))
                    add(o, "picture \"" + name + "\" is in neither the game atlas nor the shared one");
            }
            if (auto* audio = o->getComponent<AudioManager>()) {
                // Counts the effects from the last enumerator used here, assuming values that run
                // up from 0. An effect added after PaperTear has to take its place in this line.
                constexpr std::size_t kEffects = static_cast<std::size_t>(SE::PaperTear) + 1;
                if (audio->audioClips.size() < kEffects)
                    add(o, "sound effects: " + std::to_string(audio->audioClips.size()) + " clips for " +
                               std::to_string(kEffects) + " effects");
                // Starts at 1, so an empty slot 0 gives no finding.
                for (std::size_t i = 1; i < audio->audioClips.size(); ++i)
                    if (!audio->audioClips[i]) add(o, "sound effect " + std::to_string(i) + " has no clip");
            }
            if (auto* hints = o->getComponent<HintManager>()) {
                // The hint manager's own reference wins, because its title decides the address;
                // the scene's first GameManager is the fallback.
                GameManager* owner = hints->gm.get() ? hints->gm.get() : gm;
                if (!owner) {
                    if (!hints->datas.empty()) add(o, "hint sets without a game manager to load their pictures");
                    continue;
                }
                for (const HintData& d : hints->datas) {
                    if (d.pos.empty()) add(o, "hint set " + d.name + ": no place map");
                    for (const std::string* p : {&d.hint1, &d.hint2, &d.pos, &d.answer}) {
                        // Empty names are skipped: a missing place map has been reported just
                        // above, and the other pictures may be left out.
                        if (p->empty()) continue;
                        SpritePtr hint = loader.loadSpriteNow(SpriteStore::Address(owner->title, *p, SpritePackage::none));
                        if (!hint)
                            add(o, "hint set " + d.name + ": picture \"" + *p + "\" is missing");
                        else
                            decodes(o, hint, "hint set " + d.name + ": picture");
                    }
                }
            }
        }
    }

    // A room picture, at the address the game loads it from.
    void picture(GameManager* gm, const std::string& name) {
        const std::string address = SpriteStore::Address(gm->title, name, SpritePackage::Room);
        SpritePtr sprite = engine_.assets().loadSpriteNow(address);
        if (!sprite)
            add(&gm->gameObject(), "room picture \"" + address + "\" is missing");
        else
            decodes(&gm->gameObject(), sprite, "room picture");
    }

    // The game decodes a picture only when it first shows it: one whose file is
    // broken past its header is found here, not in the middle of play. Each file once.
    void decodes(GameObject* o, const SpritePtr& sprite, const std::string& what) {
        const std::shared_ptr<const Texture>& texture = sprite->texture();
        // The texture is marked before it is decoded, so a broken one shared by several objects is
        // reported once, at the first object that leads to it.
        if (!texture || !decoded_.insert(texture.get()).second) return;
        std::string why;
        if (!texture->ensurePixels(&why)) add(o, what + " \"" + sprite->name() + "\" does not decode: " + why);
    }

    // An animator state a component plays and then waits on: the clip must carry the
    // event and the event must reach the component that ends the wait; without it the
    // player meets `otherwise`.
    struct Wait {
        GameObject* owner;     // the object of the component that plays the state
        std::string who;       // that component and its field, as a finding names them
        // May be null when the field is not set in the scene; checkWait turns that into a finding.
        Animator* animator;
        std::string state;
        std::string function;
        std::string receiver;  // the registered type the event must reach
        std::string arg;       // the enum value the event must pass, "" for any
        bool authoredOn;       // nothing switches the animator on: the scene must
        std::string otherwise;
    };

    // Each event of each animator state has a component on the animator's object with
    // that operation and a parameter its argument fits, and every event a component
    // waits for can happen.
    void wiring() {
        // Collects the waits of the whole scene first and checks them afterwards, so the rules for
        // a wait stand in checkWait and a new component that waits for an event needs just an
        // entry here.
        std::vector<Wait> waits;
        bool views = false;  // a close-up view to open: the game plays the view transition
        // Needs a loop of its own, because the GameManager may come before the first ObjectCall in
        // tree order.
        for (GameObject* o : objects_) views = views || o->getComponent<::ObjectCall>();
        for (GameObject* o : objects_) {
            if (auto* gm = o->getComponent<GameManager>()) {
                if (views)
                    waits.push_back({o, "GameManager.object2D_Animator", gm->object2D_Animator.get(), "GameScreenFade",
                                     "Action", "Flag", "ImageFade", true,
                                     "opening or closing a close-up view would leave input blocked for good"});
                // A ring of one room has no turn.
                if (gm->rooms.size() > 1)
                    for (const char* state : {"Arrow_L", "Arrow_R"})
                    waits.push_back({o, "GameManager.roomParent_Move", gm->roomParent_Move.get(), state, "Finish", "RoomMove",
                                     "", true, "a turn to the next room would leave input blocked for good"});
            }
            if (auto* fade = o->getComponent<FadePanel>())
                for (const char* state : {"FadeIn", "FadeOut"})
                    waits.push_back({o, "FadePanel.animator", fade->animator.get(), state, "Finish", "FadePanel", "", false,
                                     "the fade would never end: its panel is neither switched off nor hidden"});
            for (auto& c : o->components()) {
                std::string state;
                if (auto* g = dynamic_cast<AnimationGimmick*>(c.get())) state = g->animationName;
                else if (auto* a = dynamic_cast<AfterChange_Clear*>(c.get())) state = a->animationName;
                else continue;
                // The registered name serves twice, in the wording of the finding and as the
                // receiver the event must reach. AnimationEnd arriving at another component on the
                // same object does not end this gimmick's wait.
                const ComponentType* type = engine_.types().typeOf(*c);
                const std::string name = type ? type->name : "gimmick";
                waits.push_back({o, name + " (its own animator)", o->getComponent<Animator>(), state, "AnimationEnd", name, "",
                                 true, "the gimmick refuses the item, so it can never be solved"});
            }
        }
        std::set<std::pair<GameObject*, std::string>> unset;  // each field not set named once
        // Two waits on one empty field give one finding: with roomParent_Move not set, Arrow_L is
        // reported and Arrow_R is dropped. When the animator is set the insert is not reached, so
        // both states are checked.
        for (const Wait& w : waits)
            if (w.animator || unset.insert({w.owner, w.who}).second) checkWait(w);
        // Must follow the checks above, which fill reported_, so that an event named there is not
        // named again in other words.
        receivers();
    }

    // Tests what the wait depends on in turn: the animator, whether it is on, the state with its
    // clip, and last the event. It stops at the first that fails, since the later ones mean
    // nothing without it.
    void checkWait(const Wait& w) {
        if (!w.animator) {
            add(w.owner, w.who + " is not set: " + w.otherwise);
            return;
        }
        GameObject* at = &w.animator->gameObject();
        const std::string lead = "the state \"" + w.state + "\" that " + w.who + " plays";
        if (w.authoredOn && !w.animator->enabled()) {
            add(at, "the animator is switched off in the scene and nothing switches it on; " + lead + " never runs: " +
                        w.otherwise);
            return;
        }
        auto it = w.animator->states().clips.find(w.state);
        if (it == w.animator->states().clips.end() || !it->second) {
            // Cuts the leading "the " from the shared wording, so the sentence reads "has no state
            // ...".
            add(at, "the animator has no " + lead.substr(4) + ": " + w.otherwise);
            return;
        }
        const AnimationClip& clip = *it->second;
        const std::string where = lead + " (clip '" + clip.name + "')";
        std::string fault;
        const TypeRegistry& types = engine_.types();
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            const AnimationEvent& e = clip.events[i];
            if (e.function != w.function) continue;
            std::string why = "its " + w.function + " event at " + seconds(e.time) + " reaches no " + w.receiver +
                              " on this object";
            for (auto& c : at->components()) {
                // Compares the exact registered type name, so an operation of the same name on
                // another component does not satisfy the wait.
                const ComponentType* type = types.typeOf(*c);
                const MethodInfo* method = type && type->name == w.receiver ? type->findMethod(w.function) : nullptr;
                if (!method) continue;
                CallArg fitted;
                if (!fitEventArgument(*method, e.arg, types, fitted)) {
                    why = "its " + w.function + " event passes " + describeArg(e.arg) + ", which does not fit " +
                          w.receiver + "." + w.function;
                    continue;
                }
                // An event can fit the parameter and still carry the wrong value, so both sides
                // are compared as integers after fitting. A name unknown to the enum gives a null
                // and counts as a mismatch.
                if (!w.arg.empty()) {
                    const EnumInfo* info = types.findEnum(method->enumName);
                    const int* want = info ? info->valueOf(w.arg) : nullptr;
                    const int* got = std::get_if<int>(&fitted);
                    if (!want || !got || *want != *got) {
                        why = "its " + w.function + " event passes " + describeArg(e.arg) + ", not " + w.arg;
                        continue;
                    }
                }
                // An empty reason is the sign of success that is read after the loop.
                why.clear();
                break;
            }
            if (why.empty()) return;  // one event that ends the wait is enough
            // Keeps the first failing event's reason; if no event has the right function, the text
            // below the loop takes its place.
            if (fault.empty()) fault = why;
            reported_.insert({&clip, i});
        }
        if (fault.empty()) fault = "its clip has no " + w.function + " event";
        add(at, where + ": " + fault + ": " + w.otherwise);
    }

    // The engine calls an event's operation on every component of the animator's object
    // that has it; one that reaches none (its receiver deleted, or renamed) is lost.
    void receivers() {
        const TypeRegistry& types = engine_.types();
        // The clip is paired with its object: two states of one animator that share a clip are
        // looked at once, while another object using that clip is checked again, as its components
        // may differ.
        std::set<std::pair<const AnimationClip*, const GameObject*>> seen;
        for (GameObject* o : objects_) {
            auto* animator = o->getComponent<Animator>();
            if (!animator) continue;
            for (const auto& [state, clip] : animator->states().clips) {
                if (!clip || !seen.insert({clip.get(), o}).second) continue;
                for (std::size_t i = 0; i < clip->events.size(); ++i) {
                    if (reported_.count({clip.get(), i})) continue;
                    const AnimationEvent& e = clip->events[i];
                    // Hold type names, so that an event with no taker can be told from one whose
                    // argument does not fit. One component that fits is enough; misfits beside it
                    // are not reported.
                    std::string fits, misfits;
                    for (auto& c : o->components()) {
                        const ComponentType* type = types.typeOf(*c);
                        const MethodInfo* method = type ? type->findMethod(e.function) : nullptr;
                        if (!method) continue;
                        CallArg fitted;
                        (fitEventArgument(*method, e.arg, types, fitted) ? fits : misfits) = type->name;
                    }
                    if (!fits.empty()) continue;
                    const std::string where = "animator state \"" + state + "\" (clip '" + clip->name + "'): the event " +
                                              e.function + " at " + seconds(e.time);
                    if (misfits.empty())
                        add(o, where + " reaches no component with that operation on this object");
                    else
                        add(o, where + " passes " + describeArg(e.arg) + ", which does not fit " + misfits + "." +
                                   e.function);
                }
            }
        }
    }

    // The pictures the game loads by names it derives: each item's icon (taken, handed
    // over, combined or asked for), and each close-up view's picture, which the game
    // picks by the view's name ("_After" appended once changed) from the pictures it
    // loaded at the start (roomSprites_name).
    void derivedPictures() {
        GameManager* gm = nullptr;
        for (GameObject* o : objects_)
            if ((gm = o->getComponent<GameManager>())) break;
        if (!gm) return;
        std::map<std::string, SpritePtr> icons;
        // Loads each icon once and remembers failures too. A missing icon is reported at each
        // object that needs it, while decoding is tried just on the first load.
        auto icon = [&](GameObject* o, const std::string& item, const std::string& how) {
            if (item.empty()) return;
            auto [it, fresh] = icons.try_emplace(item);
            const std::string address = SpriteStore::Address(gm->title, item, SpritePackage::ItemIcon);
            if (fresh) it->second = engine_.assets().loadSpriteNow(address);
            if (!it->second)
                add(o, "item \"" + item + "\" (" + how + "): its icon \"" + address +
                           "\" is not shipped, so the item cannot be shown in the inventory");
            else if (fresh)
                decodes(o, it->second, "item icon");
        };
        // Filled completely by the first loop before the second one reads it, because a gimmick
        // may stand later in the tree than the object that opens the view.
        std::set<std::string> changed;  // the keys an after-change records: its parent's name
        for (GameObject* o : objects_) {
            // A shared item names its icon in a field; otherwise the icon follows the object's own
            // name with the prefix taken off. A name without the prefix becomes empty, and icon()
            // ignores that.
            if (auto* get = o->getComponent<ItemGet>())
                icon(o, get->itemShare ? get->itemShareName : Item::withoutPrefix(o->name()).value_or(""), "taken here");
            if (auto* a = o->getComponent<AfterChange_Clear>()) {
                icon(o, a->getItemName, "handed over after the change");
                if (o->parent()) changed.insert(o->parent()->name());
            }
            if (auto* ch = o->getComponent<Character_ItemRequest>()) {
                icon(o, ch->getItemName, "handed over by the character");
                if (ch->useItem) icon(o, ch->useItem->gameObject().name(), "asked for in the bubble");
            }
            if (auto* items = o->getComponent<ItemManager>())
                for (const auto& row : items->itemMatching)
                    icon(o, row.newItem, "made from " + row.item_1 + " and " + row.item_2);
        }
        const std::set<std::string> listed(gm->roomSprites_name.begin(), gm->roomSprites_name.end());
        for (GameObject* o : objects_) {
            auto* call = o->getComponent<::ObjectCall>();
            // A view that already has a sprite in the scene does not depend on the list, so it is
            // passed over.
            if (!call || !call->target || call->target->sprite()) continue;
            const std::string view = call->targetName();
            const std::string list = gm->gameObject().path() + "'s roomSprites_name";
            if (!listed.count(view))
                add(o, "opens the view " + call->target->gameObject().path() + ", whose picture \"" + view +
                           "\" is not in " + list + ": the view opens with no picture");
            // Matches by name: if an after-change sits under an object called "Box", the
            // ObjectCall on "Box" that opens a view "BoxView" needs both "BoxView" and
            // "BoxView_After" in the list.
            if (changed.count(o->name()) && !listed.count(view + "_After"))
                add(o, "opens the view " + call->target->gameObject().path() + ", changed by an after-change gimmick, whose picture \"" +
                           view + "_After\" is not in " + list + ": reopened after the change, the view shows no picture");
        }
    }

    // The light picture a lamp loads by its own name when first lit, unless the scene
    // gave the light one already.
    void lampLights() {
        GameManager* gm = nullptr;
        for (GameObject* o : objects_)
            if ((gm = o->getComponent<GameManager>())) break;
        if (!gm) return;
        for (GameObject* o : objects_) {
            auto* lamp = o->getComponent<Stand>();
            // Without a renderer, or with a sprite already set, there is no name to derive. A lamp
            // called "Lamp_1" otherwise needs the picture "Lamp_1_LightON" among the room
            // pictures.
            if (!lamp || !lamp->spriteRenderer || lamp->spriteRenderer->sprite()) continue;
            const std::string name = o->name() + "_LightON";
            const std::string address = SpriteStore::Address(gm->title, name, SpritePackage::Room);
            SpritePtr light = engine_.assets().loadSpriteNow(address);
            if (!light)
                add(o, "lamp: its light picture \"" + address + "\" (the lamp's name followed by _LightON) is missing, so the light never comes on");
            else
                decodes(o, light, "lamp light");
        }
    }

    // Each character of a shown text is one the font draws: a character it has no glyph
    // for is drawn as an empty box, a NUL or a noncharacter is not drawn as written,
    // and marks heaped on one letter are drawn far past its line.
    void glyphs(const Shown& s, TTF_Font* font) {
        constexpr int kMarksOnALetter = 2;  // a letter with two accents is still text
        constexpr int kNamed = 5;           // characters named per text; the rest counted
        GameObject& o = s.box->gameObject();
        const std::string what = "text " + quoted(s.text) + (s.source.empty() ? "" : " (" + s.source + ")");
        const std::string fontName = std::filesystem::path(fonts_.path()).filename().string();
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        std::set<char32_t> named;
        int more = 0, marks = 0, most = 0;
        for (char32_t cp : codePoints(s.text)) {
            const hb_unicode_general_category_t gc = hb_unicode_general_category(unicode, cp);
            const bool mark = gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                              gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
                              gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
            // Invisible characters neither extend nor end a run of marks, so a joiner cannot hide
            // a heap: a letter followed by U+0301, U+200D, U+0301 and U+0301 counts 1, 2, 3 and is
            // reported.
            if (!drawnAsNothing(cp)) {
                marks = mark ? marks + 1 : 0;
                most = std::max(most, marks);
            }
            std::string why;
            // The order matters: a NUL and the line breaks are also control characters, and
            // noncharacters also count as unassigned, so the special cases must come before the
            // general categories to get the right reason or to be let through.
            if (cp == 0)
                why = "a NUL, which the game leaves out (the font library would end the text there)";
            else if (noncharacter(cp))
                why = "a noncharacter, drawn as U+FFFD";
            else if (lineBreakChar(cp) || drawnAsNothing(cp))
                continue;
            else if (gc == HB_UNICODE_GENERAL_CATEGORY_CONTROL)
                why = "a control character, which no font draws";
            else if (gc == HB_UNICODE_GENERAL_CATEGORY_SURROGATE || gc == HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED ||
                     gc == HB_UNICODE_GENERAL_CATEGORY_PRIVATE_USE || !TTF_GlyphIsProvided32(font, cp))
                why = "which the font " + fontName + " has no glyph for: drawn as an empty box";
            else
                continue;
            // Tested before the limit, so repeats of the characters already named add nothing to
            // `more`.
            if (named.count(cp)) continue;
            if (static_cast<int>(named.size()) == kNamed) {
                ++more;
                continue;
            }
            named.insert(cp);
            add(&o, what + ": " + codePoint(cp) + ", " + why);
        }
        if (more > 0) add(&o, what + ": " + std::to_string(more) + " more characters the font cannot draw");
        if (most > kMarksOnALetter)
            add(&o, what + ": a letter carries " + std::to_string(most) + " combining marks, heaped far past its line (" +
                        std::to_string(kMarksOnALetter) + " at most)");
    }

    // Every text the content can show, set in its label's box at 540 x 960 with the
    // game's font as the front end sets it: wider or taller than the box, or broken
    // against the line-breaking rules, is a finding.
    void texts() {
        // Gathers the texts first, those of inactive objects included, so that one missing font
        // gives one finding instead of one per text. Hint texts share a label, and each is tried
        // in it separately.
        std::vector<Shown> shown;
        for (GameObject* o : objects_) {
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->text().empty()) shown.push_back({t, t->text(), ""});
            if (auto* hints = o->getComponent<HintManager>()) {
                if (Text* box = hints->text.get())
                    for (const HintData& d : hints->datas)
                        for (auto [field, value] : {std::pair{"hint1text", &d.hint1text}, std::pair{"hint2text", &d.hint2text},
                                                    std::pair{"answerText", &d.answerText}})
                            if (!value->empty()) shown.push_back({box, *value, "hint set " + d.name + " " + field});
                if (Text* box = hints->errorText.get())
                    for (const char* e : GoogleAdMobController::kErrorTexts)
                        shown.push_back({box, e, "the ad controller's error text"});
            }
        }
        if (shown.empty()) return;
        // Opens the font at a sample size as a test. The same size serves glyphs() below, because
        // which characters a scalable font has does not depend on its size.
        if (!fonts_.at(12)) {
            add(nullptr, "texts not checked: cannot open the font " + fonts_.path() + ": " + TTF_GetError());
            return;
        }
        // Set here so that this pass does not rely on the shape an earlier one left behind.
        fit(kDesign);
        for (const Shown& s : shown) {
            glyphs(s, fonts_.at(12));
            fitText(s);
        }
    }

    void fitText(const Shown& s) {
        GameObject& o = s.box->gameObject();
        auto* rect = o.getComponent<RectTransform>();
        Canvas* canvas = rootCanvasOf(o);
        std::array<Vec2, 4> q{};
        if (!rect || !canvas || !uiScreenCorners(*rect, kDesign, q)) return;
        const Box box = boxOf(q);
        // The label's size times the canvas scale, rounded to whole pixels: 24 at a scale of 1.5
        // opens the font at 36. The clamp keeps a zero or huge size within what is asked of the
        // font library.
        const int pixelSize = std::clamp(
            static_cast<int>(std::lround(static_cast<float>(s.box->fontSize()) * canvas->scaleFactor(kDesign))), 1, 512);
        TTF_Font* font = fonts_.at(pixelSize);
        if (!font) return;
        const float innerW = box.width() - 2.0f * TextMetrics::insetX(box.width());
        const float innerH = box.height() - 2.0f * TextMetrics::insetY(box.height());
        // The lines are set to a whole number of pixels and later compared with that same number
        // plus kSlack, so rounding the box cannot by itself make a line too wide.
        const auto wrap = static_cast<float>(std::lround(innerW));
        const LineSet set = SdlText::setLinesWith(font, s.text, wrap);
        const float pitch = TextMetrics::linePitch(static_cast<float>(pixelSize), static_cast<float>(TTF_FontLineSkip(font)));
        const float height = TextMetrics::blockHeight(set.lines.size(), pitch, static_cast<float>(TTF_FontHeight(font)));
        const std::string what = "text " + quoted(s.text) + (s.source.empty() ? "" : " (" + s.source + ")");
        std::ostringstream size;
        size << std::lround(innerW) << " x " << std::lround(innerH) << " px at 540x960";
        // Names the bytes that codePoints() passed over without a word.
        if (set.invalidBytes > 0) add(&o, what + ": invalid UTF-8");
        for (const SetLine& l : set.lines)
            if (l.width > wrap + kSlack) {
                add(&o, what + ": the line " + quoted(l.text) + " is " + std::to_string(std::lround(l.width)) +
                            " px wide, wider than its box (" + size.str() + ")");
                break;
            }
        if (height > innerH + kSlack) {
            // The first line takes the font's height and each further one a pitch. An inner height
            // of 100 with a font height of 30 and a pitch of 25 gives floor(70 / 25) + 1 = 3
            // lines. A box lower than one line gives zero or less, which the message shows as 0.
            const auto fit = static_cast<long>(std::floor((innerH - static_cast<float>(TTF_FontHeight(font))) / pitch)) + 1;
            add(&o, what + ": needs " + std::to_string(set.lines.size()) + " lines, its box (" + size.str() + ") holds " +
                        std::to_string(std::max(fit, 0L)));
        }
        // A negative result means that no line breaks a rule. The forced cut is reported just in
        // that case, so a text gets one finding about its breaks.
        if (const int bad = ruleBreakingLine(set); bad >= 0)
            add(&o, what + ": the line " + quoted(set.lines[static_cast<std::size_t>(bad)].text) +
                        " breaks against the line-breaking rules");
        else if (set.forced())
            add(&o, what + ": a run too long for its box (" + size.str() + ") is cut where no break is allowed");
    }

    // The order of these members is needed: the engine is built on the platform and the scene is
    // loaded through the engine, and as members are destroyed in reverse, the scene goes first and
    // the platform last.
    HeadlessPlatform platform_;
    Engine engine_;
    std::filesystem::path file_;
    std::unique_ptr<Scene> scene_;
    std::vector<GameObject*> objects_;
    std::set<const Texture*> decoded_;  // pictures decoded by the check
    std::vector<Camera*> cameras_;
    std::vector<Finding> findings_;
    std::set<std::pair<const AnimationClip*, std::size_t>> reported_;  // events a wait has named
    // Borrowed, so the Fonts object must outlive the check; checkSceneFile declares it first for
    // that reason.
    Fonts& fonts_;
};

}  // namespace

// The names end up in findings. The short side is 540 pixels except at 3:4, and the long side
// follows from the ratio: 540 * 19.5 / 9 = 1170. The list is built once, so the returned reference
// stays valid.
const std::vector<Shape>& checkedShapes() {
    static const std::vector<Shape> shapes = {
        {"3:4", {720, 960}}, {"9:16", {540, 960}}, {"9:19.5", {540, 1170}}, {"9:21", {540, 1260}}, {"16:9", {960, 540}}};
    return shapes;
}

std::vector<Finding> checkSceneFile(const std::filesystem::path& contentRoot, const std::filesystem::path& file,
                                    const std::string& fontPath) {
    Fonts fonts(fontPath);
    return SceneCheck(contentRoot, file, fonts).run();
}

std::vector<Finding> checkContent(const std::filesystem::path& contentRoot, const std::string& fontPath) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(contentRoot / "Scenes", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // 11 is the length of ".scene.json"; the strict comparison leaves out a file that has
        // nothing before it.
        if (n.size() > 11 && n.compare(n.size() - 11, 11, ".scene.json") == 0) files.push_back(it->path());
    }
    // Directory order is not specified, so sorting keeps the findings in the same order on each
    // run and machine.
    std::sort(files.begin(), files.end());
    std::vector<Finding> out;
    for (const auto& f : files) {
        auto found = checkSceneFile(contentRoot, f, fontPath);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

// Gives "file: path: reason", or "file: reason" when the finding concerns the whole file and has
// no object path.
std::string formatFinding(const Finding& f) {
    return f.file + ": " + (f.path.empty() ? std::string() : f.path + ": ") + f.reason;
}
