/*
 * Resolves a group to its parameter's name, then to the decibel value and the linear gain, anew on
 * each call, so a change by setFloat shows at the next query.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

float AudioMixer::decibelsToGain(float db) {
    if (!(db > kSilentDb)) return 0.0f;  // also NaN
    // -20 dB gives 0.1 and +20 dB gives 10; there is no upper limit.
    return std::pow(10.0f, db / 20.0f);
}

bool AudioMixer::setFloat(std::string_view name, float value) {
    auto it = parameters_.values.find(name);
    if (it == parameters_.values.end()) {
        log().warning("AudioMixer on " + gameObject().path() + ": no parameter named '" + std::string(name) + "'");
        return false;
    }
    if (!std::isfinite(value)) {
        log().warning("AudioMixer on " + gameObject().path() + ": parameter '" + std::string(name) +
                      "' cannot take a value that is not a finite number");
        return false;
    }
    it->second = value;
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& out) const {
    auto it = parameters_.values.find(name);
    if (it == parameters_.values.end()) return false;
    out = it->second;
    return true;
}

bool AudioMixer::groupGain(std::string_view group, float& out) const {
    auto g = groups_.gainParameter.find(group);
    if (g == groups_.gainParameter.end()) return false;
    float db = 0.0f;
    // setGroup does not check that the parameter exists, so a group can be known and still have no
    // gain; out is then left untouched.
    if (!getFloat(g->second, db)) return false;
    out = decibelsToGain(db);
    return true;
}

}  // namespace engine
