// Registration of the audio module's component types for scene files and bound calls:
//   "AudioSource": {"clip": "Assets/Game/BGM", "loop": true, "mute": false, "volume": 1, "mixer": "Audio/Mixer", "group": "BGM"}
//   "AudioMixer":  {"parameters": {"BGMVol": 0, "SEVol": -10}, "groups": {"BGM": "BGMVol", "SE": "SEVol"}}
// Mixer parameters that serve as group gains are in decibels (see audio_mixer.h).
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_codecs.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

namespace engine {

// Both codecs must be declared before their first use, so they stand ahead of registerAudioTypes.
template <>
struct FieldCodec<MixerParameters> {
    static void read(MixerParameters& v, const Json& j, LoadContext&) {
        if (!j.is_object()) throw ContentError("\"parameters\" must be an object of name -> number, not " + j.dump());
        // Filled aside and moved into v at the end, so an entry that throws halfway leaves v as it
        // was, and a successful read replaces the whole map instead of merging with it.
        MixerParameters read;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it->is_number() || !std::isfinite(it->get<double>()))
                throw ContentError("mixer parameter '" + it.key() + "' must be a number, not " + it->dump());
            read.values[it.key()] = it->get<float>();
        }
        v = std::move(read);
    }
    // The map holds plain values, so the copy is independent: setFloat on one mixer does not
    // change the other.
    static void copy(const MixerParameters& src, MixerParameters& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<MixerGroups> {
    static void read(MixerGroups& v, const Json& j, LoadContext&) {
        if (!j.is_object())
            throw ContentError("\"groups\" must be an object of group -> parameter name, not " + j.dump());
        MixerGroups read;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An empty name is refused, but whether the mixer declares the parameter is not
            // checked here; groupGain finds that out when asked and returns false.
            if (!it->is_string() || it->get<std::string>().empty())
                throw ContentError("mixer group '" + it.key() + "' must name its gain parameter, not " + it->dump());
            read.gainParameter[it.key()] = it->get<std::string>();
        }
        v = std::move(read);
    }
    static void copy(const MixerGroups& src, MixerGroups& dst, CloneContext&) { dst = src; }
};

// Both classes name this function as a friend, which lets it take pointers to their private
// members.
void registerAudioTypes(TypeRegistry& types) {
    // Fields are bound straight to the members, so a loaded volume of 3 is limited to 1 only in
    // effectiveGain.
    types.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("loop", &AudioSource::loop_)
        .field("mute", &AudioSource::mute_)
        .field("volume", &AudioSource::volume_)
        .field("mixer", &AudioSource::mixer_)
        .field("group", &AudioSource::group_)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause);
    types.add<AudioMixer>("AudioMixer")
        .field("parameters", &AudioMixer::parameters_)
        .field("groups", &AudioMixer::groups_);
}

}  // namespace engine
