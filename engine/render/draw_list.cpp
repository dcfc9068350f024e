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

std::array<Vec2, 4> rectQuad(Rect r) {
    return {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height), Vec2(r.x, r.y + r.height)};
}

}  // namespace

struct DrawListBuilder::Pass {
    DrawListBuilder& b;
    Scene& scene;
    DrawList& list;

    void build() {
        // The components that can draw are sorted out of the tree once per change of
        // its structure; a build only asks each whether it is on.
        const std::vector<Component*>& order = scene.componentsInTreeOrder();
        if (b.gatheredScene_ != &scene || b.gatheredStructure_ != scene.structureCount()) {
            b.allCameras_.clear();
            b.allSprites_.clear();
            b.allCanvases_.clear();
            for (Component* c : order) {
                if (auto* cam = dynamic_cast<Camera*>(c))
                    b.allCameras_.push_back(cam);
                else if (auto* sr = dynamic_cast<SpriteRenderer*>(c))
                    b.allSprites_.push_back(sr);
                else if (auto* cv = dynamic_cast<Canvas*>(c))
                    b.allCanvases_.push_back(cv);
            }
            b.gatheredScene_ = &scene;
            b.gatheredStructure_ = scene.structureCount();
        }
        auto on = [](const Component* c) { return c->alive() && c->isActiveAndEnabled(); };
        for (Camera* cam : b.allCameras_)
            if (on(cam)) b.cameras_.push_back(cam);
        for (SpriteRenderer* sr : b.allSprites_) {
            if (!on(sr)) continue;
            SpriteEntry& e = b.sprites_.emplace_back();
            e.renderer = sr;
            e.order = sr->sortingOrder();
            e.layer = sr->gameObject().layer();
            e.tree = sr->treeIndex();
            e.placed = sr->worldCorners(e.world);
        }
        for (Canvas* cv : b.allCanvases_)
            if (on(cv) && cv->isRoot() && cv->visible()) b.canvases_.push_back(cv);
        // Gathered in tree order, so ties stay in tree order. Mostly already in order;
        // otherwise std::sort with the tree index as the tie-break, since a stable sort
        // takes a temporary buffer every frame.
        auto sortKeepingTreeOrder = [](auto& items, auto key) {
            auto keyLess = [key](const auto* x, const auto* y) { return key(x) < key(y); };
            if (std::is_sorted(items.begin(), items.end(), keyLess)) return;
            std::sort(items.begin(), items.end(), [key](const auto* x, const auto* y) {
                const auto kx = key(x), ky = key(y);
                return kx < ky || (kx == ky && x->treeIndex() < y->treeIndex());
            });
        };
        sortKeepingTreeOrder(b.cameras_, [](const Camera* c) { return c->depth(); });
        auto entryLess = [](const SpriteEntry& x, const SpriteEntry& y) { return x.order < y.order; };
        if (!std::is_sorted(b.sprites_.begin(), b.sprites_.end(), entryLess))
            std::sort(b.sprites_.begin(), b.sprites_.end(), [](const SpriteEntry& x, const SpriteEntry& y) {
                return x.order < y.order || (x.order == y.order && x.tree < y.tree);
            });
        sortKeepingTreeOrder(b.canvases_, [](const Canvas* c) { return c->sortingOrder(); });

        for (Camera* cam : b.cameras_) drawCamera(*cam);
        Rect full{0.0f, 0.0f, static_cast<float>(list.screen.width), static_cast<float>(list.screen.height)};
        for (Canvas* canvas : b.canvases_)
            if (!canvas->camera.get()) drawCanvas(*canvas, full);
    }

    void drawCamera(Camera& cam) {
        ScreenSize screen = list.screen;
        Rect vp = cam.viewportPixels(screen);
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
        for (const SpriteEntry& e : b.sprites_) {
            if (!e.placed || !cam.seesLayer(e.layer)) continue;
            SpriteRenderer* sr = e.renderer;
            DrawItem& item = list.items.emplace_back();
            item.kind = DrawKind::Sprite;
            for (std::size_t k = 0; k < 4; ++k) item.quad[k] = project(e.world[k]);
            item.sprite = sr->sprite();
            item.texture = item.sprite->texture().get();
            item.textureRect = item.sprite->rect();
            item.color = sr->drawnColor();
            item.clip = vp;
            item.pixelScale = ppu;
            item.source = sr;
            item.camera = &cam;
        }
        for (Canvas* canvas : b.canvases_)
            if (canvas->camera.get() == &cam) drawCanvas(*canvas, vp);
    }

    void drawCanvas(Canvas& canvas, Rect clip) {
        float scale = canvas.scaleFactor(list.screen);
        walk(canvas.gameObject(), canvas, clip, scale);
    }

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
                if (!uiScreenCorners(*rt, list.screen, quad)) continue;
                DrawItem& item = list.items.emplace_back();
                item.kind = kind;
                item.quad = quad;
                if (kind == DrawKind::Image && g->sprite()) {
                    item.sprite = g->sprite();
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

const DrawList& DrawListBuilder::build(Scene& scene, ScreenSize screen) {
    // Nothing that is drawn has changed since the last build: the list stands as it
    // is, without reaching into every object again.
    if (kept_ && keptScene_ == &scene && keptStructure_ == scene.structureCount() &&
        keptChange_ == scene.changeCount() && keptActivity_ == scene.activityCount() && list_.screen == screen)
        return list_;
    list_.items.clear();  // keeps the capacity: a warmed-up builder does not allocate
    list_.screen = screen;
    cameras_.clear();
    sprites_.clear();
    canvases_.clear();
    Pass{*this, scene, list_}.build();
    kept_ = true;
    keptScene_ = &scene;
    keptStructure_ = scene.structureCount();
    keptChange_ = scene.changeCount();
    keptActivity_ = scene.activityCount();
    return list_;
}

void DrawListBuilder::release() {
    list_.items.clear();
    kept_ = false;
}

DrawList buildDrawList(Scene& scene, ScreenSize screen) {
    DrawListBuilder builder;
    builder.build(scene, screen);
    return builder.take();
}

}  // namespace engine
