// The game's sound effects, synthesised from the building blocks in voices.h: short
// UI sounds, clicks and noises, each finished with short fades and normalised to the
// same peak. Depends on voices.h only.
#pragma once

#include <string>
#include <vector>

#include "tools/sound_synth/voices.h"

namespace sound_synth {

struct SoundEffect {
    std::string name;  // the file name without ".wav", as the game's sound list names it
    Signal samples;
};

inline constexpr double kEffectPeakDb = -3.0;

// All effects in the game's order (none, Cursor, Key_Oven, ... PaperTear).
std::vector<SoundEffect> renderSoundEffects();

}  // namespace sound_synth
