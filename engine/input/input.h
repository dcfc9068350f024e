// Pointer and keyboard input. The platform (or a test) queues events at any time;
// Engine::step calls beginFrame, which makes the queued key presses this frame's
// key-downs, and then dispatch, which delivers the queued pointer events in order.
//
// Pointer dispatch: each down hits the top-most element at its position (see
// hitTest) and goes to the PointerHandler components of the hit object or, when it
// has none, of its nearest ancestor with one. The hit stops at the top-most element
// even when nothing there handles it (how a blocking panel swallows taps). Up goes
// to the handler object that received the down; click follows the up when the up
// hits that same handler object. Moves while pressed go to it as drags. With
// multi-touch off (Platform::multiTouchEnabled) only pointer 0 counts. Exceptions
// from handlers are logged and end only that call.
#pragma once

#include <bitset>
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/key.h"
#include "engine/input/pointer.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;

struct HitResult {
    GameObject* object = nullptr;
    // The Image or Text (UI), or the Collider2D (world), that was hit.
    Component* element = nullptr;
    Camera* camera = nullptr;
    Vec3 world{0.0f};
    explicit operator bool() const { return object != nullptr; }
};

class Input {
public:
    explicit Input(Engine& engine);

    // Queued; positions in screen pixels, origin top-left, y down.
    void pointerDown(Vec2 pixel, int pointerId = 0);
    void pointerUp(Vec2 pixel, int pointerId = 0);
    void pointerMove(Vec2 pixel, int pointerId = 0);
    void keyPressed(Key key);
    void keyReleased(Key key);

    // True only during the frame in which the press was delivered.
    bool keyDown(Key key) const { return down_.test(index(key)); }
    bool keyUp(Key key) const { return up_.test(index(key)); }
    bool keyHeld(Key key) const { return held_.test(index(key)); }
    bool pointerHeld(int pointerId = 0) const;

    // The top-most element at a screen point: UI elements that take taps (enabled,
    // active, raycastTarget) in reverse drawing order; then touch areas in the world
    // through the rendering cameras, highest depth first, whose viewport holds the
    // point and whose culling mask holds the object's layer; among touch areas, the
    // one drawn on top (its object's SpriteRenderer sortingOrder, then tree order).
    HitResult hitTest(Scene& scene, Vec2 pixel);
    // The object that handles pointer events for `hit`: itself or its nearest
    // ancestor with an enabled PointerHandler.
    static GameObject* handlerObjectFor(GameObject* hit);

    // Frame passes, called by Engine::step.
    void beginFrame();
    void dispatch(Scene& scene);

private:
    enum class PointerKind { Down, Up, Move };
    struct PointerQueued {
        PointerKind kind;
        Vec2 pixel;
        int id;
    };
    struct Press {
        bool active = false;
        Ref<GameObject> handler;
    };
    enum class Delivery { Down, Up, Click, Drag };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    void deliver(GameObject& handler, Delivery what, const PointerEvent& e);
    PointerEvent eventFor(const HitResult& hit, Vec2 pixel, int id) const;
    void release(Scene& scene, Press& press, Vec2 pixel, int id, bool allowClick);

    Engine& engine_;
    std::vector<PointerQueued> pointerQueue_;
    std::vector<std::pair<Key, bool>> keyQueue_;
    std::bitset<kKeyCount> down_, up_, held_;
    std::map<int, Press> presses_;
};

}  // namespace engine
