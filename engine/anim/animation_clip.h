// Animation clips: keyed tracks that drive properties of scene objects, and events that
// call operations of components at given times. A clip is an immutable value once
// built; animators share it as ClipPtr. Depends on the core math and sprite types and
// on CallArg of the type registry.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/scene/registry.h"

namespace engine {

// What a track drives on its target object. Colour, alpha, sprite and enabled act on
// the first Graphic of the target (sprite view or UI image).
enum class AnimProperty {
    Position,   // local position, vec3
    PositionX,  // one axis of the local position
    PositionY,
    PositionZ,
    Scale,           // local scale, vec3
    Rotation,        // degrees about z
    Color,           // RGBA of the Graphic
    Alpha,           // only a of the Graphic's colour
    Sprite,          // the Graphic's sprite (step keys)
    Active,          // the target object's own active flag (step keys)
    GraphicEnabled,  // the Graphic's enabled flag (step keys)
};

// The name used in clip files ("position", "position.x", "alpha", ...).
std::string_view animPropertyName(AnimProperty p);
// False when `name` names no property.
bool animPropertyFromName(std::string_view name, AnimProperty& out);
// Step properties hold each key until the next one; the others interpolate linearly.
bool isStepProperty(AnimProperty p);
bool isPositionProperty(AnimProperty p);

struct AnimationTrack {
    // Relative to the animator's object: "" is that object itself, "Child/Grandchild" below it.
    std::string path;
    AnimProperty property = AnimProperty::Position;
    // Key times in seconds, non-decreasing; one value per time.
    std::vector<float> times;
    // Numeric values, one per key: floats in x, vectors in xyz, colours in rgba, flags as 0 or 1.
    std::vector<Vec4> values;
    // Sprite keys, one per time (Sprite tracks only; `values` is then unused).
    std::vector<SpritePtr> sprites;
    // Position tracks only: the keys are offsets from where the target stood when the
    // state started, so a clip can move an object on from wherever it rests (a parent
    // that slides a room in, and stays where the slide left it).
    bool relative = false;

    std::size_t keyCount() const { return times.size(); }
    // At least one key, and one value (or sprite) per key time.
    bool wellFormed() const {
        return !times.empty() && (property == AnimProperty::Sprite ? sprites.size() : values.size()) == times.size();
    }
    // Index of the key in force at time t for step tracks, or of the segment's first key:
    // 0 before the first key, the last index after the last.
    std::size_t keyIndexAt(float t) const;
    // Interpolated (or held) numeric value at t. Requires wellFormed().
    Vec4 valueAt(float t) const;
    SpritePtr spriteAt(float t) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // name of a bindable operation
    CallArg arg;           // none, bool, int, float or string
};

struct AnimationClip {
    std::string name;  // for logs
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    // In time order; equal times keep their listed order. The parser sorts them;
    // clips built in code go through sortEvents (Animator::addState does it).
    std::vector<AnimationEvent> events;

    void sortEvents();
    bool eventsSorted() const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
