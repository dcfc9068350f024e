// The synthesiser's building blocks: a seeded noise source, a sine of our own, simple
// filters and envelopes, buffer helpers (mixing, fades, peak normalisation) and the
// three pitched instruments of the music (music box, electric piano, soft bass).
// Everything is plain double arithmetic, so a given seed and score give the same
// samples on every machine: the noise is our own xorshift (no std::random
// distributions) and oscillators and filters use our own polynomial sine. Envelopes use
// std::exp / std::pow, whose last-bit differences between libm versions lie far below
// the 16-bit step.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sound_synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

std::size_t samplesFor(double seconds);
double midiToHz(double midi);
double dbToGain(double db);

// sin(2 pi * cycles), accurate to about 1e-7.
double sineCycles(double cycles);

// xorshift64*: the noise generator. Same seed, same sequence, everywhere.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed == 0 ? 0x9e3779b97f4a7c15ull : seed) {}
    std::uint64_t next();
    double uniform();  // [0, 1)
    double white();    // [-1, 1)

private:
    std::uint64_t state_;
};

// One-pole filters; cutoff may change every sample.
class OnePole {
public:
    double lowpass(double x, double cutoffHz);
    double highpass(double x, double cutoffHz);

private:
    double state_ = 0.0;
};

// A second-order section (bilinear, constant peak gain bandpass or lowpass). The
// coefficients are recomputed only when asked, so sweeps call set*() every few samples.
class Biquad {
public:
    void setBandpass(double centreHz, double q);
    void setLowpass(double cutoffHz, double q);
    double process(double x);

private:
    void setFromAngles(double w0, double q, bool bandpass);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes as functions of time in seconds.
// Linear attack, then exponential decay with the given time constant.
double attackDecay(double t, double attack, double decay);
// 0 -> 1 over `attack`, hold, then a linear release to 0 ending at `total`.
double attackHoldRelease(double t, double attack, double total, double release);

// Adds `part` into `mix` starting at sample `at`; the part is cut at the end of `mix`.
void mixAt(Signal& mix, const Signal& part, std::size_t at, double gain = 1.0);
// Adds `part` into a loop of length mix.size(), wrapping past the end to the start, so
// tails of notes late in the loop sound at its beginning.
void mixWrapped(Signal& mix, const Signal& part, std::size_t at, double gain = 1.0);
// Raised-cosine fades at both ends, so the file starts and ends at silence.
void fadeEnds(Signal& signal, double fadeInSeconds, double fadeOutSeconds);
// Scales so that the largest magnitude is `peakDb` dBFS; silence stays silence.
void normalisePeak(Signal& signal, double peakDb);
double peakOf(std::span<const double> signal);
// The RMS of the signal's loudest stretch of `windowSeconds` (all of it when shorter):
// how loud a short effect sounds, whatever silence its tail holds.
double loudestRms(std::span<const double> signal, double windowSeconds);
// Scales so that loudestRms over `windowSeconds` is `loudnessDb` dBFS, with a soft
// limiter holding every peak below `ceilingDb` (a peaky sound brought up to the
// level of a dense one would clip otherwise); silence stays silence.
void levelLoudness(Signal& signal, double loudnessDb, double ceilingDb, double windowSeconds);

// A small mono reverb (parallel combs into allpasses) for the music. Applied to a loop
// it runs twice round the loop and keeps the second pass, so the reverb tail of the
// end carries into the start and the loop stays seamless.
void loopReverb(Signal& loop, double wet);

// Instruments. Each returns its note from its start until it has died away.
// A music-box tine: bright attack, slightly inharmonic overtones, long free decay.
Signal musicBox(double hz, double velocity);
// A soft FM electric piano held for `seconds`, then released.
Signal electricPiano(double hz, double seconds, double velocity);
// A round bass: sine with a little second and third harmonic, held then released.
Signal softBass(double hz, double seconds, double velocity);

}  // namespace sound_synth
