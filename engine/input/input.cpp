/*
 * Collects pointer and key events in two queues and turns them into per-frame key state and
 * handler calls. beginFrame() drains the key queue into the down, up and held bits; dispatch()
 * drains the pointer queue in order and keeps one Press per pointer id. A down runs hitTest(),
 * finds the handler object and stores it in the Press, and later moves and the up go to that
 * stored object without searching again. All handler calls pass through deliver(), which contains
 * their exceptions.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {}

void Input::pointerDown(Vec2 pixel, int pointerId) { pointerQueue_.push_back({PointerKind::Down, pixel, pointerId}); }
void Input::pointerUp(Vec2 pixel, int pointerId) { pointerQueue_.push_back({PointerKind::Up, pixel, pointerId}); }
void Input::pointerMove(Vec2 pixel, int pointerId) { pointerQueue_.push_back({PointerKind::Move, pixel, pointerId}); }

void Input::keyPressed(Key key) {
    // Count is not a key and has no bit: letting it through would make the bitset calls in
    // beginFrame() throw.
    if (key >= Key::Count) return;
    keyQueue_.emplace_back(key, true);
}

void Input::keyReleased(Key key) {
    if (key >= Key::Count) return;
    keyQueue_.emplace_back(key, false);
}

bool Input::pointerHeld(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it != presses_.end() && it->second.active;
}

void Input::beginFrame() {
    // The down and up bits last one frame, whereas held_ carries over to the next.
    down_.reset();
    up_.reset();
    // A moved-from vector has unspecified content, so the clear below makes the queue surely
    // empty.
    auto keys = std::move(keyQueue_);
    keyQueue_.clear();
    // Replayed in order, so a tap shorter than a frame is not lost: press then release of a key
    // not held sets both its down and up bits and leaves it not held.
    for (auto [key, pressed] : keys) {
        std::size_t i = index(key);
        if (pressed) {
            if (!held_.test(i)) down_.set(i);  // auto-repeat is not a new press
            held_.set(i);
        } else {
            if (held_.test(i)) up_.set(i);
            held_.reset(i);
        }
    }
}

namespace {

bool takesTaps(const Component* c) {
    if (auto* img = dynamic_cast<const Image*>(c)) return img->raycastTarget();
    if (auto* txt = dynamic_cast<const Text*>(c)) return txt->raycastTarget();
    return false;
}

bool hasEnabledHandler(const GameObject& o) {
    // Only components that are alive and enabled count, so an object whose handlers are all
    // disabled is passed over and the search goes on to its parent.
    for (auto& c : o.components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

}  // namespace

// Works in two stages: UI items from the draw list, walked from the last drawn back to the first,
// then colliders seen through each camera. The first match returns at once, so a UI element that
// takes taps hides all colliders beneath it. The draw list is built anew on each call, which is
// why dispatch() avoids calling this for moves.
HitResult Input::hitTest(Scene& scene, Vec2 pixel) {
    ScreenSize screen = engine_.platform().screenSize();
    DrawList list = buildDrawList(scene, screen);
    for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
        const DrawItem& item = *it;
        if (item.kind != DrawKind::Image && item.kind != DrawKind::Text) continue;
        // The point must lie in the item's clip area as well as its quad, so parts cut off by
        // clipping take no taps.
        if (!takesTaps(item.source) || !item.clip.contains(pixel) || !quadContains(item.quad, pixel)) continue;
        auto* element = const_cast<Component*>(item.source);
        auto* cam = const_cast<Camera*>(item.camera);
        HitResult hit;
        hit.object = &element->gameObject();
        hit.element = element;
        hit.camera = cam;
        // With no camera the item is laid out in pixels, so the pixel itself serves as the world
        // position.
        hit.world = cam ? cam->screenToWorld(pixel, screen) : Vec3(pixel.x, pixel.y, 0.0f);
        return hit;
    }

    struct Entry {
        Component* c;
        std::size_t index;
    };
    std::vector<Entry> cameras, colliders;
    const std::vector<Component*>& order = scene.componentsInTreeOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        Component* c = order[i];
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (dynamic_cast<Camera*>(c))
            cameras.push_back({c, i});
        else if (dynamic_cast<Collider2D*>(c))
            colliders.push_back({c, i});
    }
    // Reverse drawing order: highest depth first, later in the tree first on ties.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Entry& a, const Entry& b) {
        float da = static_cast<Camera*>(a.c)->depth(), db = static_cast<Camera*>(b.c)->depth();
        // The index settles equal depths: cameras with (depth, index) of (1, 3), (0, 9), (1, 7)
        // are tried as (1, 7), (1, 3), (0, 9).
        return da != db ? da > db : a.index > b.index;
    });
    for (const Entry& ce : cameras) {
        auto* cam = static_cast<Camera*>(ce.c);
        // A camera that misses the point, or finds no collider there, passes the search on to the
        // next one.
        if (!cam->containsScreenPoint(pixel, screen)) continue;
        Vec3 world = cam->screenToWorld(pixel, screen);
        Collider2D* best = nullptr;
        int bestOrder = 0;
        std::size_t bestIndex = 0;
        for (const Entry& e : colliders) {
            auto* col = static_cast<Collider2D*>(e.c);
            if (!cam->sees(col->gameObject()) || !col->overlapPoint({world.x, world.y})) continue;
            auto* sr = col->gameObject().getComponent<SpriteRenderer>();
            // A collider without a sprite ranks as sorting order 0, so it loses to sprites with a
            // positive order and beats negative ones.
            int sortingOrder = sr ? sr->sortingOrder() : 0;
            // For (order, index) pairs (0, 8), (2, 3) and (2, 5), the last wins: highest order,
            // then latest in the tree.
            if (!best || sortingOrder > bestOrder || (sortingOrder == bestOrder && e.index > bestIndex)) {
                best = col;
                bestOrder = sortingOrder;
                bestIndex = e.index;
            }
        }
        if (best) {
            HitResult hit;
            hit.object = &best->gameObject();
            hit.element = best;
            hit.camera = cam;
            hit.world = world;
            return hit;
        }
    }
    return {};
}

GameObject* Input::handlerObjectFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (hasEnabledHandler(*o)) return o;
    return nullptr;
}

PointerEvent Input::eventFor(const HitResult& hit, Vec2 pixel, int id) const {
    PointerEvent e;
    e.screenPosition = pixel;
    e.worldPosition = hit ? hit.world : Vec3(pixel.x, pixel.y, 0.0f);
    e.pointerId = id;
    e.target = hit.object;
    e.camera = hit.camera;
    return e;
}

void Input::deliver(GameObject& handler, Delivery what, const PointerEvent& e) {
    // Handlers may add, remove or destroy components while running, so the targets are gathered
    // first and held as references instead of walking the live list.
    std::vector<Ref<Component>> targets;
    for (auto& c : handler.components())
        if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        // Checked just before each call, since an earlier handler in this loop may have destroyed
        // or disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        try {
            switch (what) {
                case Delivery::Down: h->onPointerDown(e); break;
                case Delivery::Up: h->onPointerUp(e); break;
                case Delivery::Click: h->onPointerClick(e); break;
                case Delivery::Drag: h->onPointerDrag(e); break;
            }
        } catch (const std::exception& ex) {
            // Indexed by the value of Delivery, so the names must keep the enum's order.
            static constexpr const char* kNames[] = {"pointer down", "pointer up", "click", "drag"};
            engine_.log().error(std::string(kNames[static_cast<int>(what)]) + " handler " + std::string(c->typeName()) +
                                " on " + handler.path() + " failed: " + ex.what());
        }
    }
}

void Input::release(Scene& scene, Press& press, Vec2 pixel, int id, bool allowClick) {
    GameObject* handler = press.handler.get();
    // The press is ended before any handler runs, so pointerHeld() is already false inside
    // onPointerUp().
    press.active = false;
    press.handler.reset();
    if (!handler) return;
    HitResult hit = hitTest(scene, pixel);
    PointerEvent e = eventFor(hit, pixel, id);
    deliver(*handler, Delivery::Up, e);
    // The up handlers may have destroyed the object, so it is checked again before the click.
    if (!allowClick || !handler->alive()) return;
    // The up handlers may have changed what lies under the pointer; the click is
    // decided by what the up hit.
    if (handlerObjectFor(hit.object) == handler) deliver(*handler, Delivery::Click, e);
}

void Input::dispatch(Scene& scene) {
    // Events queued by handlers wait for the next frame.
    auto events = std::move(pointerQueue_);
    pointerQueue_.clear();
    bool single = !engine_.platform().multiTouchEnabled();
    for (const PointerQueued& ev : events) {
        if (single && ev.id != 0) continue;
        // Creates the entry on first use of an id. Entries are not erased, and map references stay
        // valid on insertion, so press holds through the handler calls.
        Press& press = presses_[ev.id];
        switch (ev.kind) {
            case PointerKind::Down: {
                // A second down without an up closes the first press with an up but no click, so
                // each down is paired with an up before the next begins.
                if (press.active) release(scene, press, ev.pixel, ev.id, false);  // a lost up
                HitResult hit = hitTest(scene, ev.pixel);
                GameObject* handler = handlerObjectFor(hit.object);
                // Set even when nothing handles the hit: pointerHeld() reports the press, while
                // the moves and the up reach no one.
                press.active = true;
                press.handler = Ref<GameObject>(handler);
                if (handler) deliver(*handler, Delivery::Down, eventFor(hit, ev.pixel, ev.id));
                break;
            }
            case PointerKind::Up:
                if (press.active) release(scene, press, ev.pixel, ev.id, true);
                break;
            case PointerKind::Move:
                if (!press.active) break;
                if (GameObject* handler = press.handler.get()) {
                    // No hit test for moves (they come many per frame): only the
                    // screen position is meaningful here.
                    PointerEvent e;
                    e.screenPosition = ev.pixel;
                    e.worldPosition = Vec3(ev.pixel.x, ev.pixel.y, 0.0f);
                    e.pointerId = ev.id;
                    deliver(*handler, Delivery::Drag, e);
                }
                break;
        }
    }
}

}  // namespace engine
