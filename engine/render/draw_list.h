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
#include <utility>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"

namespace engine {

class Canvas;
class Component;
class Scene;
class SpriteRenderer;
class Transform;

enum class DrawKind { Clear, Sprite, Image, Text };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    // Top-left, top-right, bottom-right, bottom-left of the picture as it would
    // stand unrotated; the texture's top-left corner maps to quad[0].
    std::array<Vec2, 4> quad{};
    // Empty: a plain colour rectangle (and always for Clear and Text). Like the
    // pointers below, valid until the scene changes.
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;  // the sprite's texture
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
// the lists have grown to the scene's size, building allocates nothing. What a
// build reads of the sprite views is kept too, so the next build of the same scene
// at the same size reads again only what changed: nothing at all when nothing drawn
// changed (the list stands as it is), the sprite views under the transforms that
// moved when only transforms moved (a turn), and everything after any other change.
// The list returned stays valid until the next build or a change of the scene.
class DrawListBuilder {
public:
    const DrawList& build(Scene& scene, ScreenSize screen);
    DrawList take() {
        kept_ = false;
        return std::move(list_);
    }
    // Forgets the list and what it was built from (its scene is going), keeping the
    // storage.
    void release();

private:
    struct Pass;
    // A sprite view that is on, with what drawing it needs, read in one visit: the
    // drawing then goes through these, not back to the scattered objects.
    struct SpriteEntry {
        SpriteRenderer* renderer = nullptr;
        std::array<Vec3, 4> world{};  // corners, as SpriteRenderer::worldCorners
        const Sprite* sprite = nullptr;
        const Texture* texture = nullptr;
        Rect textureRect{};
        Color color{};
        int order = 0;  // sortingOrder
        int layer = 0;
        std::size_t tree = 0;  // place in tree order, the tie-break
        bool placed = false;   // it has a sprite, so corners
    };
    // Reads every sprite view that is on into sorted entries.
    void gatherSprites(Scene& scene);
    // After moves only: reads again the corners of the entries whose transforms went
    // stale since the last build.
    enum class Moves {
        Lost,          // the scene's log does not reach back that far: gather anew
        Followed,      // the list's items stand, their quads moved with the entries
        ItemsAnew,     // a camera or a piece of UI moved: the entries stand, the items not
    };
    Moves followMoves(Scene& scene);

    DrawList list_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteEntry> sprites_;
    std::vector<Canvas*> canvases_;
    // The entries by the transform they stand at, for following moves; made on the
    // first move after a gathering.
    std::vector<std::pair<const Transform*, std::size_t>> byTransform_;
    bool byTransformMade_ = false;
    // For each camera drawn (in drawing order), its projection and the item of each
    // entry (kNoItem where it draws none), as of the last time the items were made.
    static constexpr std::size_t kNoItem = ~std::size_t{0};
    struct CameraItems {
        ScreenProjection project;
        std::vector<std::size_t> itemOf;
    };
    std::vector<CameraItems> cameraItems_;
    std::size_t camerasDrawn_ = 0;
    // Every camera, sprite view and canvas of the scene in tree order, on or not, as
    // of the scene's structure count below.
    std::vector<Camera*> allCameras_;
    std::vector<SpriteRenderer*> allSprites_;
    std::vector<Canvas*> allCanvases_;
    const Scene* gatheredScene_ = nullptr;
    std::uint64_t gatheredStructure_ = 0;
    // What the kept list and entries were built from.
    bool kept_ = false;
    const Scene* keptScene_ = nullptr;
    ScreenSize keptScreen_;
    std::uint64_t keptStructure_ = 0, keptChange_ = 0, keptActivity_ = 0, keptMoves_ = 0, keptLogEnd_ = 0;
};

}  // namespace engine
