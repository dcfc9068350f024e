/*
 * Samples keyed animation tracks at a given time and maps property names to their enum values and
 * back. Numeric and sprite sampling both rest on one key search, so they agree on which key is in
 * force. Events get a stable time sort and a matching check, which lets a caller skip the sort
 * when the order is already right.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {
// Both lookups scan this table, so a new property needs an entry here to be found by name and to
// print as more than "?".
constexpr std::array<std::pair<AnimProperty, std::string_view>, 11> kPropertyNames{{
    {AnimProperty::Position, "position"},
    {AnimProperty::PositionX, "position.x"},
    {AnimProperty::PositionY, "position.y"},
    {AnimProperty::PositionZ, "position.z"},
    {AnimProperty::Scale, "scale"},
    {AnimProperty::Rotation, "rotation"},
    {AnimProperty::Color, "color"},
    {AnimProperty::Alpha, "alpha"},
    {AnimProperty::Sprite, "sprite"},
    {AnimProperty::Active, "active"},
    {AnimProperty::GraphicEnabled, "enabled"},
}};
}  // namespace

std::string_view animPropertyName(AnimProperty p) {
    for (auto& [prop, name] : kPropertyNames)
        if (prop == p) return name;
    return "?";
}

bool animPropertyFromName(std::string_view name, AnimProperty& out) {
    for (auto& [prop, n] : kPropertyNames)
        if (n == name) {
            out = prop;
            return true;
        }
    return false;
}

bool isPositionProperty(AnimProperty p) {
    return p == AnimProperty::Position || p == AnimProperty::PositionX || p == AnimProperty::PositionY ||
           p == AnimProperty::PositionZ;
}

bool isStepProperty(AnimProperty p) {
    return p == AnimProperty::Sprite || p == AnimProperty::Active || p == AnimProperty::GraphicEnabled;
}

std::size_t AnimationTrack::keyIndexAt(float t) const {
    // The last key whose time is <= t; keys at equal times resolve to the later one,
    // which lets content place a jump as two keys at one time.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    // Before the first key there is nothing earlier to hold, and stepping back from begin() would
    // wrap the unsigned index.
    if (it == times.begin()) return 0;
    return static_cast<std::size_t>(it - times.begin()) - 1;
}

Vec4 AnimationTrack::valueAt(float t) const {
    std::size_t i = keyIndexAt(t);
    // Holds the key for step tracks, past the last key and before the first one; the size test
    // also keeps i + 1 in range below.
    if (isStepProperty(property) || i + 1 >= times.size() || t <= times[i]) return values[i];
    float span = times[i + 1] - times[i];
    // With keys 10 at 1 s and 20 at 3 s, t = 1.5 gives f = 0.25 and a value of 12.5.
    float f = span > 0.0f ? (t - times[i]) / span : 1.0f;
    return values[i] + (values[i + 1] - values[i]) * f;
}

SpritePtr AnimationTrack::spriteAt(float t) const {
    if (sprites.empty()) return nullptr;
    // The clamp keeps the index valid when there are fewer sprites than key times.
    return sprites[std::min(keyIndexAt(t), sprites.size() - 1)];
}

void AnimationClip::sortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

bool AnimationClip::eventsSorted() const {
    return std::is_sorted(events.begin(), events.end(),
                          [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
