// The audio mixer component: named float parameters that the game sets (the music and
// effect volumes) and groups, each taking its gain from one parameter. Parameters that
// serve as group gains are in decibels: 0 dB is full level, -80 dB or lower is silent,
// and the linear gain is 10^(dB/20). Audio sources name their group; the audio system
// applies the gain. Depends on the scene core only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class TypeRegistry;

struct MixerParameters {
    std::map<std::string, float, std::less<>> values;
};

// Group name -> name of the parameter that is its gain.
struct MixerGroups {
    std::map<std::string, std::string, std::less<>> gainParameter;
};

class AudioMixer : public Component {
public:
    static constexpr float kSilentDb = -80.0f;
    // 10^(dB/20), and 0 at kSilentDb or below.
    static float decibelsToGain(float db);

    // Declares a parameter with its value (the scene declares them; setFloat only changes them).
    void addParameter(std::string name, float value) { parameters_.values[std::move(name)] = value; }
    void setGroup(std::string group, std::string parameter) {
        groups_.gainParameter[std::move(group)] = std::move(parameter);
    }

    // False, with a warning, for a parameter the mixer does not declare (or a value that
    // is not a finite number).
    bool setFloat(std::string_view name, float value);
    bool getFloat(std::string_view name, float& out) const;

    // Linear gain of `group`; false when the group or its parameter is not declared.
    bool groupGain(std::string_view group, float& out) const;

    const MixerParameters& parameters() const { return parameters_; }
    const MixerGroups& groups() const { return groups_; }

private:
    friend void registerAudioTypes(TypeRegistry& types);

    MixerParameters parameters_;
    MixerGroups groups_;
};

}  // namespace engine
