// The background music: an eight-bar loop in F major at 84 beats per minute, a
// music-box melody of two four-bar phrases (the first ends open on the dominant, the
// second climbs higher and walks down into the start again) over a music-box
// arpeggio, soft electric-piano chords and a round bass. Depends on voices.h.
#pragma once

#include <cstddef>

#include "tools/sound_synth/voices.h"

namespace sound_synth {

inline constexpr double kMusicPeakDb = -6.0;

struct MusicLoop {
    Signal samples;           // exactly bars * barSamples long, normalised to kMusicPeakDb
    std::size_t barSamples;   // one bar; the loop is made of whole bars
    int bars;
    double beatsPerMinute;
};

// Renders the loop. Every note is mixed in circularly, so the tails of the last notes
// (and of the reverb) sound at the start and the end runs on into the beginning.
MusicLoop renderBackgroundMusic();

}  // namespace sound_synth
