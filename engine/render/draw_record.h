// What the last frame drew, kept so that tests and scripts can ask what the player
// sees. A runner records the draw list of every frame it draws (the SDL runner) or
// would draw (the headless runner: a frame whose scene, change count or screen
// differs from the last recorded one); the record copies what it needs, into
// storage kept from frame to frame, so a warmed-up record allocates nothing.
//
// An object is visible when one of its pictures (SpriteRenderer, Image or Text) was
// drawn in the recorded frame by a camera that shows its layer (for UI, its canvas's
// layer), lies mostly (more than half of its area) inside that camera's viewport on
// the window, has an alpha above zero as drawn (8 bits), and is not covered entirely
// by a single opaque picture drawn after it. An object with no picture of its own is
// visible when a picture below it is (a panel, a room). When it is not, the answer
// says why, naming the cover's path when it is covered.
//
// Pointers in the record are valid until the scene changes; the queries compare them
// with the live scene and never follow a recorded pointer the scene no longer has.
// Depends on the draw list, the scene tree and the UI geometry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Scene;

// One picture of the frame; the record lists them back to front, as drawn.
struct DrawnPicture {
    DrawKind kind = DrawKind::Sprite;
    const Component* source = nullptr;  // the SpriteRenderer, Image or Text; the Camera of a clear
    const GameObject* object = nullptr;
    const Camera* camera = nullptr;  // empty for a screen-overlay canvas
    std::array<Vec2, 4> quad{};      // as in DrawItem
    Rect bounds{};                   // the quad's bounding box on screen, pixels
    Rect clip{};                     // the camera's viewport on the window (the screen for an overlay)
    float alpha = 1.0f;              // as drawn, 0..1
    bool opaque = false;             // hides everything below it inside its quad
    bool shows = true;               // puts pixels on screen at all (a sprite with pixels, a text with letters)
};

// Ordered from the farthest from visible to visible, so that the best of several
// answers is the largest.
enum class Sight { NoFrame, NotDrawn, LayerNotShown, Empty, OutsideViewport, Transparent, Covered, Visible };

struct Visibility {
    Sight sight = Sight::NoFrame;
    std::string reason;  // empty when visible; "covered by FadeUI/FadePanel"
    bool visible() const { return sight == Sight::Visible; }
};

class DrawRecord {
public:
    // Replaces the record with the frame's list, drawn of `scene`.
    void record(const DrawList& list, const Scene& scene);
    void clear();

    const std::vector<DrawnPicture>& pictures() const { return pictures_; }
    ScreenSize screen() const { return screen_; }
    std::uint64_t framesRecorded() const { return frames_; }
    // Whether the record holds a frame of this scene.
    bool holds(const Scene& scene) const { return frames_ > 0 && scene_ == &scene; }

    Visibility visibility(GameObject& object) const;
    bool visible(GameObject& object) const { return visibility(object).visible(); }

private:
    // The answer for one drawn picture.
    Visibility judge(std::size_t index, Scene& scene) const;
    // The answer for an object from its own pictures; Sight::NoFrame when it has none
    // recorded and no reason of its own not to be drawn was found.
    Visibility own(GameObject& object, bool& hasPictures) const;

    std::vector<DrawnPicture> pictures_;
    ScreenSize screen_;
    const Scene* scene_ = nullptr;
    std::uint64_t frames_ = 0;
};

// "Sight" names for messages: "visible", "not drawn", "covered", ...
const char* sightName(Sight sight);

}  // namespace engine
