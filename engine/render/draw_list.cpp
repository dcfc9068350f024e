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

template <class T>
struct Ordered {
    T* item;
    std::size_t index;  // tree order
};

std::array<Vec2, 4> rectQuad(Rect r) {
    return {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height), Vec2(r.x, r.y + r.height)};
}

class Builder {
public:
    Builder(Scene& scene, ScreenSize screen) : scene_(scene) { list_.screen = screen; }

    DrawList build() {
        const std::vector<Component*>& order = scene_.componentsInTreeOrder();
        for (std::size_t i = 0; i < order.size(); ++i) {
            Component* c = order[i];
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c))
                cameras_.push_back({cam, i});
            else if (auto* sr = dynamic_cast<SpriteRenderer*>(c))
                sprites_.push_back({sr, i});
            else if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->isRoot() && cv->visible())
                canvases_.push_back({cv, i});
        }
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](auto& a, auto& b) { return a.item->depth() < b.item->depth(); });
        std::stable_sort(sprites_.begin(), sprites_.end(),
                         [](auto& a, auto& b) { return a.item->sortingOrder() < b.item->sortingOrder(); });
        std::stable_sort(canvases_.begin(), canvases_.end(),
                         [](auto& a, auto& b) { return a.item->sortingOrder() < b.item->sortingOrder(); });

        for (auto& [cam, index] : cameras_) drawCamera(*cam);
        Rect full{0.0f, 0.0f, static_cast<float>(list_.screen.width), static_cast<float>(list_.screen.height)};
        for (auto& [canvas, index] : canvases_)
            if (!canvas->camera.get()) drawCanvas(*canvas, full);
        return std::move(list_);
    }

private:
    void drawCamera(Camera& cam) {
        ScreenSize screen = list_.screen;
        Rect vp = cam.viewportPixels(screen);
        if (vp.width <= 0.0f || vp.height <= 0.0f) return;
        if (cam.clears()) {
            DrawItem clear;
            clear.kind = DrawKind::Clear;
            clear.quad = rectQuad(vp);
            clear.color = cam.clearColor();
            clear.clip = vp;
            clear.source = &cam;
            clear.camera = &cam;
            list_.items.push_back(std::move(clear));
        }
        float ppu = cam.pixelsPerUnit(screen);
        for (auto& [sr, index] : sprites_) {
            if (!cam.sees(sr->gameObject())) continue;
            std::array<Vec3, 4> world;
            if (!sr->worldCorners(world)) continue;
            DrawItem item;
            item.kind = DrawKind::Sprite;
            for (std::size_t k = 0; k < 4; ++k) item.quad[k] = cam.worldToScreen(world[k], screen);
            item.sprite = sr->sprite();
            item.textureRect = sr->sprite()->rect();
            item.color = sr->drawnColor();
            item.clip = vp;
            item.pixelScale = ppu;
            item.source = sr;
            item.camera = &cam;
            list_.items.push_back(std::move(item));
        }
        for (auto& [canvas, index] : canvases_)
            if (canvas->camera.get() == &cam) drawCanvas(*canvas, vp);
    }

    void drawCanvas(Canvas& canvas, Rect clip) {
        float scale = canvas.scaleFactor(list_.screen);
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
                DrawItem item;
                item.kind = kind;
                if (!uiScreenCorners(*rt, list_.screen, item.quad)) continue;
                if (kind == DrawKind::Image && g->sprite()) {
                    item.sprite = g->sprite();
                    item.textureRect = g->sprite()->rect();
                }
                item.color = g->drawnColor();
                item.clip = clip;
                item.pixelScale = scale;
                item.source = c;
                item.camera = canvas.camera.get();
                item.canvas = &canvas;
                list_.items.push_back(std::move(item));
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), canvas, clip, scale);
    }

    Scene& scene_;
    DrawList list_;
    std::vector<Ordered<Camera>> cameras_;
    std::vector<Ordered<SpriteRenderer>> sprites_;
    std::vector<Ordered<Canvas>> canvases_;
};

}  // namespace

DrawList buildDrawList(Scene& scene, ScreenSize screen) { return Builder(scene, screen).build(); }

}  // namespace engine
