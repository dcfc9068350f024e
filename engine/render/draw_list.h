// The single definition of drawing order. For the current scene and screen size it
// lists what to draw, back to front:
//   for each rendering camera, by depth (ties in tree order):
//     its clear, if it clears;
//     the world sprites on layers it sees, by sortingOrder, ties in tree order;
//     the canvases drawn through it, by sortingOrder, ties in tree order, each
//     canvas's images and texts in tree order;
//   then the screen-overlay canvases (no camera) over the full screen, ordered the
//   same way.
// The front end only consumes this list, and the pointer dispatch hit-tests the
// same list in reverse, so what is on top is also what takes the tap.
//
// Positions are screen pixels, origin top-left, y down. Building resolves the UI
// layout (RectTransform::resolve) of everything it visits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Scene;
class SpriteRenderer;

enum class DrawKind { Clear, Sprite, Image, Text };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    // Top-left, top-right, bottom-right, bottom-left of the picture as it would
    // stand unrotated; the texture's top-left corner maps to quad[0].
    std::array<Vec2, 4> quad{};
    SpritePtr sprite;  // empty: a plain colour rectangle (and always for Clear and Text)
    const Texture* texture = nullptr;  // the sprite's texture, read once at the build
    Rect textureRect{};  // the sprite's rectangle in texture pixels
    Color color{};       // tint (with any button state tint), or the clear colour
    Rect clip{};         // drawing is limited to this pixel rectangle
    // Pixels per canvas unit for UI items (a text's font size scales by it), per
    // world unit for sprites.
    float pixelScale = 1.0f;
    // The SpriteRenderer, Image or Text drawn; the Camera for a clear. Valid until
    // the scene changes.
    const Component* source = nullptr;
    const Camera* camera = nullptr;  // empty for screen-overlay canvases
    const Canvas* canvas = nullptr;  // empty for world sprites and clears
};

struct DrawList {
    ScreenSize screen;
    std::vector<DrawItem> items;
};

DrawList buildDrawList(Scene& scene, ScreenSize screen);

// The same list, built into storage that is kept from one build to the next: once
// the lists have grown to the scene's size, building allocates nothing. A build of
// the same scene at the same screen size, with nothing drawn changed since (its
// structure, change and activity counts), gives the list kept from the last one
// as it is. The list returned stays valid until the next build.
class DrawListBuilder {
public:
    const DrawList& build(Scene& scene, ScreenSize screen);
    DrawList take() {
        kept_ = false;
        return std::move(list_);
    }
    // Empties the list, keeping its storage: the items hold the sprites they draw,
    // which must not stay alive (and keep their textures) once their scene is gone.
    void release();

private:
    struct Pass;
    // A sprite view that is on, with what drawing it needs, read in one visit: the
    // drawing then goes through these, not back to the scattered objects.
    struct SpriteEntry {
        SpriteRenderer* renderer = nullptr;
        std::array<Vec3, 4> world{};  // corners, as SpriteRenderer::worldCorners
        int order = 0;                // sortingOrder
        int layer = 0;
        std::size_t tree = 0;  // place in tree order, the tie-break
        bool placed = false;   // it has a sprite, so corners
    };
    DrawList list_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteEntry> sprites_;
    std::vector<Canvas*> canvases_;
    // Every camera, sprite view and canvas of the scene in tree order, on or not, as
    // of the scene's structure count below.
    std::vector<Camera*> allCameras_;
    std::vector<SpriteRenderer*> allSprites_;
    std::vector<Canvas*> allCanvases_;
    const Scene* gatheredScene_ = nullptr;
    std::uint64_t gatheredStructure_ = 0;
    // What the kept list was built from.
    bool kept_ = false;
    const Scene* keptScene_ = nullptr;
    std::uint64_t keptStructure_ = 0, keptChange_ = 0, keptActivity_ = 0;
};

}  // namespace engine
