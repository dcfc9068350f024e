// The game's sound effects, synthesised from the building blocks in voices.h: short
// UI sounds, clicks and noises, each finished with short fades and levelled to the
// same loudness. Depends on voices.h only.
#pragma once

#include <string>
#include <vector>

#include "tools/sound_synth/voices.h"

namespace sound_synth {

struct SoundEffect {
    std::string name;  // the file name without ".wav", as the game's sound list names it
    Signal samples;
    double liftDb = 0.0;  // over kEffectLoudnessDb
};

// Every effect sounds as loud as every other: the RMS of its loudest 100 ms is
// kEffectLoudnessDb, plus its own lift (a solved lock's sound stands out over a
// button's click), and no peak goes above kEffectCeilingDb.
inline constexpr double kEffectLoudnessDb = -14.0;
inline constexpr double kEffectCeilingDb = -1.0;
inline constexpr double kLoudnessWindowSeconds = 0.1;

// All effects in the game's order (none, Cursor, Key_Oven, ... PaperTear).
std::vector<SoundEffect> renderSoundEffects();

}  // namespace sound_synth
