// The score of the background music and its rendering; see score.h.
#include "tools/sound_synth/score.h"

#include <array>
#include <utility>
#include <vector>

namespace sound_synth {

namespace {

// 84 bpm gives a whole number of samples per beat at 44.1 kHz (31500), so bars and the
// loop fall exactly on sample boundaries.
constexpr double kBeatsPerMinute = 84.0;
constexpr std::size_t kBeatSamples = 31500;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
static_assert(kBeatSamples * kBeatsPerMinute == 60.0 * kSampleRate);

// MIDI note numbers of the pitches used (middle C = C4 = 60).
enum Pitch : int {
    Bb1 = 34, C2 = 36, D2 = 38, F2 = 41, A2 = 45, Bb2 = 46, C3 = 48,
    D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, Bb3 = 58,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, Bb4 = 70,
    C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81,
};

struct Step {
    int pitch;
    double beats;
};

struct Bar {
    std::vector<Step> melody;      // written an octave below where the music box plays it
    std::array<int, 4> arpeggio;   // chord tones, low to high
    std::array<int, 4> chord;      // the electric piano's voicing
    int bass;                      // root
};

// Phrase one (bars 1-4): a question ending on G over C. Phrase two (bars 5-8): the same
// opening, rising to A, then stepping down through C7 so that its last B-flat resolves
// onto the A that starts the loop again.
const std::array<Bar, kBars>& score() {
    static const std::array<Bar, kBars> bars{{
        {{{A4, 1}, {C5, 1}, {F5, 1.5}, {E5, 0.5}}, {C4, F4, A4, C5}, {F3, A3, C4, E4}, F2},               // Fmaj7
        {{{D5, 1.5}, {C5, 0.5}, {A4, 2}}, {D4, F4, A4, D5}, {D3, A3, C4, F4}, D2},                         // Dm7
        {{{Bb4, 1}, {D5, 1}, {F5, 1}, {D5, 1}}, {D4, F4, Bb4, D5}, {F3, Bb3, D4, F4}, Bb1},                // Bb
        {{{C5, 1.5}, {Bb4, 0.5}, {G4, 2}}, {C4, E4, G4, C5}, {E3, G3, C4, E4}, C2},                        // C
        {{{A4, 1}, {C5, 1}, {F5, 1.5}, {G5, 0.5}}, {C4, F4, A4, C5}, {F3, A3, C4, E4}, F2},               // Fmaj7
        {{{A5, 1.5}, {G5, 0.5}, {E5, 2}}, {C4, E4, A4, C5}, {E3, A3, C4, E4}, A2},                         // Am
        {{{D5, 1}, {F5, 1}, {E5, 0.5}, {D5, 0.5}, {Bb4, 1}}, {D4, F4, Bb4, D5}, {F3, Bb3, D4, F4}, Bb2},   // Bb
        {{{C5, 1.5}, {E5, 0.5}, {D5, 1}, {Bb4, 1}}, {C4, E4, G4, Bb4}, {E3, Bb3, C4, E4}, C3},             // C7
    }};
    return bars;
}

std::size_t beatToSample(double beat) { return static_cast<std::size_t>(beat * kBeatSamples + 0.5); }

double beatsToSeconds(double beats) { return beats * 60.0 / kBeatsPerMinute; }

// Gains of the parts in the mix, before the final normalisation.
constexpr double kMelodyGain = 1.0;
constexpr double kArpeggioGain = 0.42;
constexpr double kChordGain = 0.55;
constexpr double kBassGain = 0.6;
constexpr double kReverbWet = 0.28;

}  // namespace

MusicLoop renderBackgroundMusic() {
    const std::size_t barSamples = kBeatSamples * kBeatsPerBar;
    Signal loop(barSamples * kBars, 0.0);
    // An eighth-note figure over the four chord tones: low, high, middle, high ...
    constexpr std::array<int, 8> arpeggioOrder{0, 2, 1, 2, 3, 2, 1, 2};

    for (int barIndex = 0; barIndex < kBars; ++barIndex) {
        const Bar& bar = score()[static_cast<std::size_t>(barIndex)];
        const double barBeat = barIndex * kBeatsPerBar;

        double beat = barBeat;
        for (const Step& step : bar.melody) {
            // Notes on the strong beats a little louder, as a player would.
            const double inBar = beat - barBeat;
            const double velocity = inBar == 0.0 ? 0.8 : inBar == 2.0 ? 0.72 : 0.64;
            mixWrapped(loop, musicBox(midiToHz(step.pitch + 12), velocity), beatToSample(beat), kMelodyGain);
            beat += step.beats;
        }

        for (std::size_t eighth = 0; eighth < arpeggioOrder.size(); ++eighth) {
            const int pitch = bar.arpeggio[static_cast<std::size_t>(arpeggioOrder[eighth])];
            const double velocity = eighth == 0 ? 0.5 : eighth % 2 == 0 ? 0.4 : 0.32;
            mixWrapped(loop, musicBox(midiToHz(pitch), velocity), beatToSample(barBeat + 0.5 * static_cast<double>(eighth)),
                       kArpeggioGain);
        }

        for (int pitch : bar.chord) {
            mixWrapped(loop, electricPiano(midiToHz(pitch), beatsToSeconds(1.9), 0.5), beatToSample(barBeat), kChordGain);
            mixWrapped(loop, electricPiano(midiToHz(pitch), beatsToSeconds(1.9), 0.36), beatToSample(barBeat + 2),
                       kChordGain);
        }

        mixWrapped(loop, softBass(midiToHz(bar.bass), beatsToSeconds(1.8), 0.9), beatToSample(barBeat), kBassGain);
        mixWrapped(loop, softBass(midiToHz(bar.bass + 7), beatsToSeconds(1.3), 0.7), beatToSample(barBeat + 2),
                   kBassGain);
        mixWrapped(loop, softBass(midiToHz(bar.bass), beatsToSeconds(0.4), 0.6), beatToSample(barBeat + 3.5),
                   kBassGain);
    }

    loopReverb(loop, kReverbWet);
    normalisePeak(loop, kMusicPeakDb);
    return MusicLoop{std::move(loop), barSamples, kBars, kBeatsPerMinute};
}

}  // namespace sound_synth
