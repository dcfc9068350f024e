/*
 * Builds an AnimationClip from JSON in one pass that ends at the first fault. parseAnimationClip
 * settles the length before anything else, because parseTrack and parseEvent check their times
 * against it. parseTrack in turn hands each key's value to parseKeyValue, which picks the storage
 * by the track's property. A "where" text travels down with the data and gains a part at each
 * level (clip, track, key), so the ContentError thrown by fail names the exact place. Sprites go
 * through a SpriteResolver supplied by the caller, with sceneSpriteResolver as the default.
 */
#include "engine/anim/clip_json.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"

namespace engine {

namespace {

// Being noreturn lets functions such as eventArg end in a call to fail without returning a value.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ContentError(where + ": " + what); }

std::string show(const Json& j) {
    // Arrays and objects are named, not printed: printing recurses once a level, and a
    // value nested deeply enough would overflow the stack before being cut short.
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    std::string s = j.dump();
    // Text of 41 characters or more keeps its first 37 plus "...", so no message carries more than
    // 40 characters of a value.
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// std::to_string writes six decimals, which are trimmed here: 0.5 gives "0.500000" and then "0.5",
// while 10 gives "10.000000", "10." and then "10". The point stops the trimming, so zeros of the
// whole part survive.
std::string showNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Needs an object, since key() throws on the iterators of other JSON types; the callers test
// is_object() first. An empty object passes.
void rejectUnknownKeys(const Json& obj, std::initializer_list<std::string_view> known, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) fail(where, "unknown key \"" + it.key() + "\"");
    }
}

float number(const Json& j, const std::string& where, const char* what) {
    if (!j.is_number()) fail(where, std::string(what) + " must be a number, not " + show(j));
    // Read as a double so that the range can be tested before narrowing: 1e39 is a valid JSON
    // number but exceeds the largest float (about 3.4e38), and converting it would be undefined.
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        fail(where, std::string(what) + " is out of range: " + show(j));
    return static_cast<float>(v);
}

// Reads a value with the scene file's own codec, so clips write vectors and colours
// exactly as component fields do.
template <class T>
T codecValue(const Json& j, LoadContext& ctx, const std::string& where) {
    T v{};
    try {
        FieldCodec<T>::read(v, j, ctx);
    } catch (const ContentError& e) {
        // The codec does not know which clip or key it is reading, so its message is thrown again
        // with the place in front. Exceptions of other types pass through unchanged.
        fail(where, e.what());
    }
    return v;
}

CallArg eventArg(const Json& j, const std::string& where) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    // Integers come before numbers in general because is_number() is true for both: 3 is stored as
    // an int, 3.0 falls through to number() and becomes a float.
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            fail(where, "\"arg\" " + show(j) + " is out of the integer range");
        return static_cast<int>(v);
    }
    if (j.is_number()) return number(j, where, "\"arg\"");
    if (j.is_string()) return j.get<std::string>();
    fail(where, "\"arg\" must be a number, a string, true/false or null, not " + show(j));
}

// Appends exactly one entry per call, to track.sprites for a sprite track and to track.values for
// the others, so entry k belongs to times[k]. track.property must be set before the first call.
// Properties with fewer than four components fill the rest with 0.
void parseKeyValue(AnimationTrack& track, const Json& value, LoadContext& ctx, const SpriteResolver& resolveSprite,
                   const std::string& where) {
    switch (track.property) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
            track.values.emplace_back(codecValue<Vec3>(value, ctx, where), 0.0f);
            return;
        case AnimProperty::Color: {
            Color c = codecValue<Color>(value, ctx, where);
            track.values.emplace_back(c.r, c.g, c.b, c.a);
            return;
        }
        case AnimProperty::PositionX:
        case AnimProperty::PositionY:
        case AnimProperty::PositionZ:
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
            track.values.emplace_back(number(value, where, "value"), 0.0f, 0.0f, 0.0f);
            return;
        case AnimProperty::Active:
        case AnimProperty::GraphicEnabled:
            if (!value.is_boolean()) fail(where, "value must be true or false, not " + show(value));
            // Switches share the numeric storage: true is kept as 1 and false as 0.
            track.values.emplace_back(value.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
            return;
        case AnimProperty::Sprite:
            try {
                track.sprites.push_back(resolveSprite(value, ctx));
            } catch (const ContentError& e) {
                fail(where, e.what());
            }
            return;
    }
}

// Reads the property before "relative" and "keys", because both depend on it. The length is the
// upper limit for key times; the caller passes the largest float when the clip gives none. The
// returned track has at least one key, and its times never decrease.
AnimationTrack parseTrack(const Json& j, float length, LoadContext& ctx, const SpriteResolver& resolveSprite,
                          const std::string& where) {
    if (!j.is_object()) fail(where, "a track must be an object, not " + show(j));
    rejectUnknownKeys(j, {"path", "property", "keys", "relative"}, where);
    AnimationTrack track;
    if (auto it = j.find("path"); it != j.end()) {
        if (!it->is_string()) fail(where, "\"path\" must be a string, not " + show(*it));
        track.path = it->get<std::string>();
    }
    auto prop = j.find("property");
    if (prop == j.end()) fail(where, "missing \"property\"");
    // animPropertyFromName fills track.property while it tests the name. The is_string() test must
    // stay in front: get<std::string>() on another type would throw the JSON library's own
    // exception instead of a ContentError.
    if (!prop->is_string() || !animPropertyFromName(prop->get<std::string>(), track.property))
        fail(where, "unknown property " + show(*prop) +
                        " (known: position, position.x, position.y, position.z, scale, rotation, color, alpha, "
                        "sprite, active, enabled)");
    // Later messages name the property as well, for example "clip 'A': tracks[0] (alpha): keys[1]:
    // ...".
    std::string at = where + " (" + std::string(animPropertyName(track.property)) + ")";
    if (auto rel = j.find("relative"); rel != j.end()) {
        if (!rel->is_boolean()) fail(at, "\"relative\" must be true or false, not " + show(*rel));
        track.relative = rel->get<bool>();
        if (track.relative && !isPositionProperty(track.property))
            fail(at, "only position tracks can be relative");
    }
    auto keys = j.find("keys");
    if (keys == j.end()) fail(at, "missing \"keys\"");
    // Empty key lists are refused here because parseAnimationClip calls times.back() on each track
    // without a check.
    if (!keys->is_array() || keys->empty()) fail(at, "\"keys\" must be a non-empty array of [time, value]");
    for (std::size_t k = 0; k < keys->size(); ++k) {
        const Json& key = (*keys)[k];
        std::string kw = at + ": keys[" + std::to_string(k) + "]";
        if (!key.is_array() || key.size() != 2) fail(kw, "a key must be [time, value], not " + show(key));
        float t = number(key[0], kw, "the time");
        if (t < 0.0f) fail(kw, "negative time " + showNumber(t));
        if (t > length) fail(kw, "time " + showNumber(t) + " is after the clip's length " + showNumber(length));
        // Equal times are allowed, so 0, 0.5, 0.5 passes while 0.5, 0.25 is refused.
        if (!track.times.empty() && t < track.times.back())
            fail(kw, "time " + showNumber(t) + " comes before the previous key's time " + showNumber(track.times.back()));
        track.times.push_back(t);
        parseKeyValue(track, key[1], ctx, resolveSprite, kw);
    }
    return track;
}

AnimationEvent parseEvent(const Json& j, float length, const std::string& where) {
    if (!j.is_object()) fail(where, "an event must be an object, not " + show(j));
    rejectUnknownKeys(j, {"time", "function", "arg"}, where);
    AnimationEvent ev;
    auto time = j.find("time");
    if (time == j.end()) fail(where, "missing \"time\"");
    ev.time = number(*time, where, "\"time\"");
    auto fn = j.find("function");
    if (fn == j.end()) fail(where, "missing \"function\"");
    if (!fn->is_string() || fn->get<std::string>().empty())
        fail(where, "\"function\" must be a non-empty string, not " + show(*fn));
    ev.function = fn->get<std::string>();
    // The time is range-checked only after the function name is known, so that those messages can
    // include it.
    std::string at = where + " (" + ev.function + ")";
    if (ev.time < 0.0f) fail(at, "negative time " + showNumber(ev.time));
    if (ev.time > length) fail(at, "time " + showNumber(ev.time) + " is after the clip's length " + showNumber(length));
    // Without "arg" the event keeps the default value of its arg field.
    if (auto arg = j.find("arg"); arg != j.end()) ev.arg = eventArg(*arg, at);
    return ev;
}

}  // namespace

// The resolver is created on the first call and lives until the program ends, so the reference
// stays valid for callers and for the default argument of parseAnimationClip.
const SpriteResolver& sceneSpriteResolver() {
    static const SpriteResolver resolver = [](const Json& value, LoadContext& ctx) {
        SpritePtr sprite;
        FieldCodec<SpritePtr>::read(sprite, value, ctx);
        return sprite;
    };
    return resolver;
}

AnimationClip parseAnimationClip(const Json& json, std::string name, LoadContext& ctx,
                                 const SpriteResolver& resolveSprite) {
    // Must be built before name is moved into the clip below.
    std::string where = "clip '" + name + "'";
    if (!json.is_object()) fail(where, "a clip must be an object, not " + show(json));
    rejectUnknownKeys(json, {"length", "loop", "tracks", "events"}, where);

    AnimationClip clip;
    clip.name = std::move(name);
    // Without "length" the clip ends at its last key or event.
    auto length = json.find("length");
    bool hasLength = length != json.end();
    if (hasLength) {
        clip.length = number(*length, where, "\"length\"");
        if (clip.length < 0.0f) fail(where, "negative length " + showNumber(clip.length));
    }
    // With no stated length there is nothing to compare times with yet. The largest float lets
    // through each time that number() accepts, and the real length is worked out once tracks and
    // events are read.
    float limit = hasLength ? clip.length : std::numeric_limits<float>::max();
    if (auto loop = json.find("loop"); loop != json.end()) {
        if (!loop->is_boolean()) fail(where, "\"loop\" must be true or false, not " + show(*loop));
        clip.loop = loop->get<bool>();
    }

    if (auto tracks = json.find("tracks"); tracks != json.end()) {
        if (!tracks->is_array()) fail(where, "\"tracks\" must be an array");
        for (std::size_t i = 0; i < tracks->size(); ++i)
            clip.tracks.push_back(
                parseTrack((*tracks)[i], limit, ctx, resolveSprite, where + ": tracks[" + std::to_string(i) + "]"));
    }
    if (auto events = json.find("events"); events != json.end()) {
        if (!events->is_array()) fail(where, "\"events\" must be an array");
        for (std::size_t i = 0; i < events->size(); ++i)
            clip.events.push_back(parseEvent((*events)[i], limit, where + ": events[" + std::to_string(i) + "]"));
    }
    if (!hasLength) {
        // back() is the latest key, since parseTrack accepts only non-decreasing times. A last key
        // at 0.5 and an event at 0.75 give a length of 0.75.
        for (const AnimationTrack& t : clip.tracks) clip.length = std::max(clip.length, t.times.back());
        for (const AnimationEvent& e : clip.events) clip.length = std::max(clip.length, e.time);
    }
    // Tested after the length is derived, so a looping clip whose only key is at time 0 is refused
    // too.
    if (clip.loop && clip.length <= 0.0f) fail(where, "a looping clip needs a length above 0");
    // Unlike keys, events may be listed in any time order, as parseEvent looks at one event at a
    // time.
    clip.sortEvents();
    return clip;
}

}  // namespace engine
