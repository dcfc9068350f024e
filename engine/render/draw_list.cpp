/*
 * Turns a scene into a flat, back-to-front list of screen quads while redoing as little as it can.
 * The build compares the scene's counters with those it kept and takes one of three ways: it
 * returns the list untouched, patches the corners of what moved, or fills the list anew through a
 * Pass. A Pass draws sprites from the sorted entries rather than from the scene, so those must be
 * gathered or refreshed before it runs. It also leaves each camera's projection and item indices
 * behind, which the next patching uses to find the quads to move; they fit only the list they were
 * made with.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

// Corners go clockwise from the top left, the order DrawItem::quad asks for: a Rect of 10, 20, 30,
// 40 gives (10,20), (40,20), (40,60), (10,60).
std::array<Vec2, 4> rectQuad(Rect r) {
    return {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height), Vec2(r.x, r.y + r.height)};
}

}  // namespace

// One filling of the list, made for a single build and holding nothing but references. It is
// nested in the builder to reach its private storage.
struct DrawListBuilder::Pass {
    DrawListBuilder& b;
    Scene& scene;
    DrawList& list;

    void build() {
        auto on = [](const Component* c) { return c->alive() && c->isActiveAndEnabled(); };
        for (Camera* cam : b.allCameras_)
            if (on(cam)) b.cameras_.push_back(cam);
        for (Canvas* cv : b.allCanvases_)
            if (on(cv) && cv->isRoot() && cv->visible()) b.canvases_.push_back(cv);
        // Gathered in tree order, so ties stay in tree order. Mostly already in order;
        // otherwise std::sort with the tree index as the tie-break, since a stable sort
        // takes a temporary buffer every frame.
        auto sortKeepingTreeOrder = [](auto& items, auto key) {
            auto keyLess = [key](const auto* x, const auto* y) { return key(x) < key(y); };
            // Equal neighbours pass this test, so depths 0, 0, 1 are left alone, while 1, 0, 0
            // goes on to the sort, where the tree index settles the two zeros.
            if (std::is_sorted(items.begin(), items.end(), keyLess)) return;
            std::sort(items.begin(), items.end(), [key](const auto* x, const auto* y) {
                const auto kx = key(x), ky = key(y);
                return kx < ky || (kx == ky && x->treeIndex() < y->treeIndex());
            });
        };
        sortKeepingTreeOrder(b.cameras_, [](const Camera* c) { return c->depth(); });
        sortKeepingTreeOrder(b.canvases_, [](const Canvas* c) { return c->sortingOrder(); });

        // Only the count is reset. The slots in cameraItems_ stay, so their index vectors keep
        // their capacity for the next pass.
        b.camerasDrawn_ = 0;
        for (Camera* cam : b.cameras_) drawCamera(*cam);
        Rect full{0.0f, 0.0f, static_cast<float>(list.screen.width), static_cast<float>(list.screen.height)};
        // A canvas that names a camera is left out here even when that camera drew nothing, so
        // turning a camera off also hides its canvases.
        for (Canvas* canvas : b.canvases_)
            if (!canvas->camera.get()) drawCanvas(*canvas, full);
    }

    void drawCamera(Camera& cam) {
        ScreenSize screen = list.screen;
        Rect vp = cam.viewportPixels(screen);
        // An empty viewport ends the camera here: no clear, no sprites, none of its canvases, and
        // no slot taken in cameraItems_.
        if (vp.width <= 0.0f || vp.height <= 0.0f) return;
        if (cam.clears()) {
            DrawItem& clear = list.items.emplace_back();
            clear.kind = DrawKind::Clear;
            clear.quad = rectQuad(vp);
            clear.color = cam.clearColor();
            clear.clip = vp;
            clear.source = &cam;
            clear.camera = &cam;
        }
        const ScreenProjection project = cam.projection(screen);
        const float ppu = project.ppu;
        if (b.cameraItems_.size() <= b.camerasDrawn_) b.cameraItems_.emplace_back();
        CameraItems& drawn = b.cameraItems_[b.camerasDrawn_++];
        drawn.project = project;
        // One index per entry, so any index into sprites_ is valid here too. Entries skipped below
        // keep kNoItem.
        drawn.itemOf.assign(b.sprites_.size(), kNoItem);
        for (std::size_t i = 0; i < b.sprites_.size(); ++i) {
            const SpriteEntry& e = b.sprites_[i];
            if (!e.placed || !cam.seesLayer(e.layer)) continue;
            // Taken before the item is appended, so it is the new item's index. An index stays
            // right when the vector grows, where a pointer would not.
            drawn.itemOf[i] = list.items.size();
            DrawItem& item = list.items.emplace_back();
            item.kind = DrawKind::Sprite;
            for (std::size_t k = 0; k < 4; ++k) item.quad[k] = project(e.world[k]);
            item.sprite = e.sprite;
            item.texture = e.texture;
            item.textureRect = e.textureRect;
            item.color = e.color;
            item.clip = vp;
            item.pixelScale = ppu;
            item.source = e.renderer;
            item.camera = &cam;
        }
        for (Canvas* canvas : b.canvases_)
            if (canvas->camera.get() == &cam) drawCanvas(*canvas, vp);
    }

    // The scale is worked out once and shared by the whole tree below. Only root canvases get
    // here, and the walk does not switch at a nested one, so items below that carry the root
    // canvas, its clip and its scale.
    void drawCanvas(Canvas& canvas, Rect clip) {
        float scale = canvas.scaleFactor(list.screen);
        walk(canvas.gameObject(), canvas, clip, scale);
    }

    // An object's own pictures are added before its children's, so children lie over their parent
    // and later siblings over earlier ones. An inactive object ends its branch; one without a
    // RectTransform draws nothing itself, but its children are still visited.
    void walk(GameObject& o, Canvas& canvas, Rect clip, float scale) {
        if (!o.activeInHierarchy()) return;
        if (RectTransform* rt = o.getComponent<RectTransform>()) {
            for (auto& owned : o.components()) {
                Component* c = owned.get();
                if (!c->alive() || !c->isActiveAndEnabled()) continue;
                DrawKind kind;
                if (dynamic_cast<Image*>(c))
                    kind = DrawKind::Image;
                else if (dynamic_cast<Text*>(c))
                    kind = DrawKind::Text;
                else
                    continue;
                auto* g = static_cast<Graphic*>(c);
                std::array<Vec2, 4> quad;
                // Asked before the item is appended, so a failure leaves no half-filled item in
                // the list.
                if (!uiScreenCorners(*rt, list.screen, quad)) continue;
                DrawItem& item = list.items.emplace_back();
                item.kind = kind;
                item.quad = quad;
                if (kind == DrawKind::Image && g->sprite()) {
                    item.sprite = g->sprite().get();
                    item.texture = item.sprite->texture().get();
                    item.textureRect = item.sprite->rect();
                }
                item.color = g->drawnColor();
                item.clip = clip;
                item.pixelScale = scale;
                item.source = c;
                item.camera = canvas.camera.get();
                item.canvas = &canvas;
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), canvas, clip, scale);
    }
};

// Leaves sprites_ sorted by sorting order, then tree place: orders 2, 0, 0 at tree places 5, 9, 12
// come out as 9, 12, 5.
void DrawListBuilder::gatherSprites(Scene& scene) {
    // The components that can draw are sorted out of the tree once per change of its
    // structure; a gathering only asks each whether it is on.
    if (gatheredScene_ != &scene || gatheredStructure_ != scene.structureCount()) {
        allCameras_.clear();
        allSprites_.clear();
        allCanvases_.clear();
        for (Component* c : scene.componentsInTreeOrder()) {
            if (auto* cam = dynamic_cast<Camera*>(c))
                allCameras_.push_back(cam);
            else if (auto* sr = dynamic_cast<SpriteRenderer*>(c))
                allSprites_.push_back(sr);
            else if (auto* cv = dynamic_cast<Canvas*>(c))
                allCanvases_.push_back(cv);
        }
        gatheredScene_ = &scene;
        gatheredStructure_ = scene.structureCount();
    }
    sprites_.clear();
    for (SpriteRenderer* sr : allSprites_) {
        if (!sr->alive() || !sr->isActiveAndEnabled()) continue;
        SpriteEntry& e = sprites_.emplace_back();
        e.renderer = sr;
        e.order = sr->sortingOrder();
        e.layer = sr->gameObject().layer();
        e.tree = sr->treeIndex();
        e.placed = sr->worldCorners(e.world);
        if (const SpritePtr& sprite = sr->sprite()) {
            e.sprite = sprite.get();
            e.texture = sprite->texture().get();
            e.textureRect = sprite->rect();
        }
        e.color = sr->drawnColor();
    }
    auto entryLess = [](const SpriteEntry& x, const SpriteEntry& y) { return x.order < y.order; };
    if (!std::is_sorted(sprites_.begin(), sprites_.end(), entryLess))
        std::sort(sprites_.begin(), sprites_.end(), [](const SpriteEntry& x, const SpriteEntry& y) {
            return x.order < y.order || (x.order == y.order && x.tree < y.tree);
        });
    // byTransform_ holds indices into sprites_, which has just been refilled, so it must be made
    // again before its next use.
    byTransformMade_ = false;
}

// Replays the moves logged since the last build. Only entries at a logged transform itself are
// read again, so this relies on the log also naming descendants that move with a parent.
DrawListBuilder::Moves DrawListBuilder::followMoves(Scene& scene) {
    const std::uint64_t end = scene.movedLogEnd();
    if (end - keptLogEnd_ > Scene::kMovedLogSize) return Moves::Lost;  // more moves than the log keeps
    if (!byTransformMade_) {
        byTransform_.clear();
        for (std::size_t i = 0; i < sprites_.size(); ++i)
            byTransform_.emplace_back(&sprites_[i].renderer->transform(), i);
        std::sort(byTransform_.begin(), byTransform_.end());
        byTransformMade_ = true;
    }
    Moves result = Moves::Followed;
    // With a kept end of 100 and a new end of 103, this reads log places 100, 101 and 102.
    for (std::uint64_t n = keptLogEnd_; n < end; ++n) {
        const Transform* moved = scene.movedAt(n);
        // Logged since the last build, so alive: the tree has not changed since.
        const GameObject& o = moved->gameObject();
        // A moved camera shifts every sprite it draws, and moved UI can shift other UI, so
        // patching single quads is not enough. The loop still goes on, because the coming Pass
        // reads the corners refreshed here.
        if (o.getComponent<Camera>() || o.getComponent<RectTransform>() || o.getComponent<Canvas>())
            result = Moves::ItemsAnew;
        // Pairs sort by transform, then index, so searching with index 0 lands on the first entry
        // of this transform. Several renderers on one object follow each other there.
        auto at = std::lower_bound(byTransform_.begin(), byTransform_.end(), std::make_pair(moved, std::size_t{0}));
        for (; at != byTransform_.end() && at->first == moved; ++at) {
            SpriteEntry& e = sprites_[at->second];
            e.placed = e.renderer->worldCorners(e.world);
            if (result != Moves::Followed) continue;
            // Its items, one per camera that draws it, move with it.
            for (std::size_t c = 0; c < camerasDrawn_; ++c) {
                const CameraItems& drawn = cameraItems_[c];
                const std::size_t item = drawn.itemOf[at->second];
                if (item == kNoItem) continue;
                // Only the corners are written: colour, texture and clip do not depend on the
                // sprite's transform.
                for (std::size_t k = 0; k < 4; ++k) list_.items[item].quad[k] = drawn.project(e.world[k]);
            }
        }
    }
    return result;
}

const DrawList& DrawListBuilder::build(Scene& scene, ScreenSize screen) {
    const bool same = kept_ && keptScene_ == &scene && keptStructure_ == scene.structureCount() &&
                      keptActivity_ == scene.activityCount() && keptScreen_ == screen;
    // Nothing that is drawn has changed since the last build: the list stands as it
    // is, without reaching into every object again.
    if (same && keptChange_ == scene.changeCount()) return list_;
    // Only transforms moved: the entries stand but for the corners of what moved, and
    // the items too unless a camera or a piece of UI moved.
    const bool onlyMoves = same && scene.changeCount() - keptChange_ == scene.moveCount() - keptMoves_;
    // If the change count went from 40 to 43 and the move count from 10 to 13, every change was a
    // move. Had the change count reached 44, something else changed too and everything is gathered
    // again.
    const Moves moves = onlyMoves ? followMoves(scene) : Moves::Lost;
    if (moves == Moves::Lost) gatherSprites(scene);
    if (moves != Moves::Followed) {
        list_.items.clear();  // keeps the capacity: a warmed-up builder does not allocate
        list_.screen = screen;
        // The Pass appends to both vectors, so they must be empty before it starts.
        cameras_.clear();
        canvases_.clear();
        Pass{*this, scene, list_}.build();
    }
    kept_ = true;
    keptScene_ = &scene;
    keptScreen_ = screen;
    // The counters are read after the building, so anything the building itself raised counts as
    // already seen and does not force another one.
    keptStructure_ = scene.structureCount();
    keptChange_ = scene.changeCount();
    keptActivity_ = scene.activityCount();
    keptMoves_ = scene.moveCount();
    keptLogEnd_ = scene.movedLogEnd();
    return list_;
}

// With kept_ false, the next build cannot match the old state and gathers the sprites again.
void DrawListBuilder::release() {
    list_.items.clear();
    sprites_.clear();
    kept_ = false;
}

// The items point into the scene, not into the builder, so the list outlives the local builder it
// is moved out of.
DrawList buildDrawList(Scene& scene, ScreenSize screen) {
    DrawListBuilder builder;
    builder.build(scene, screen);
    return builder.take();
}

}  // namespace engine
