// The building blocks and instruments; see voices.h.
#include "tools/sound_synth/voices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound_synth {

// Turns times, pitches and decibels into samples at one fixed rate, and offers filters, envelopes,
// mixing, levelling and three instruments on top. An instrument multiplies sineCycles oscillators
// by Decay envelopes and returns a fresh buffer, which mixAt or mixWrapped can add into a longer
// one; loopReverb, normalisePeak and levelLoudness then rework a whole buffer in place. The free
// functions keep nothing between calls, whereas Noise, the filters and the delay lines do, so one
// such object belongs to one stream of samples, fed in order.
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz; fractions of a step work too.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

double sineCycles(double cycles) {
    // Whole cycles drop out, for negative input too. The folds use sin(pi - a) = sin(a): 0.4
    // cycles becomes 0.1, and 0.9 becomes -0.1.
    double p = cycles - std::floor(cycles);  // [0, 1)
    // Fold onto a quarter period either side of zero, where the series converges fast.
    if (p > 0.75)
        p -= 1.0;
    else if (p > 0.25)
        p = 0.5 - p;
    const double x = 2.0 * kPi * p;
    const double x2 = x * x;
    // Taylor series to x^13; the error at pi/2 is below 1e-9.
    double sum = 1.0 / 6227020800.0;
    // Horner's scheme from the highest term down; subtracting at each step produces the
    // alternating signs of the series.
    sum = 1.0 / 39916800.0 - x2 * sum;
    sum = 1.0 / 362880.0 - x2 * sum;
    sum = 1.0 / 5040.0 - x2 * sum;
    sum = 1.0 / 120.0 - x2 * sum;
    sum = 1.0 / 6.0 - x2 * sum;
    sum = 1.0 - x2 * sum;
    return x * sum;
}

// A zero state would stay zero for good, which is why the constructor replaces a zero seed.
std::uint64_t Noise::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
}

// Dropping 11 bits leaves 53, as many as a double holds exactly; dividing by 2^53 keeps the result
// below 1.
double Noise::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Noise::white() { return 2.0 * uniform() - 1.0; }

namespace {

double onePoleCoefficient(double cutoffHz) {
    const double c = std::clamp(cutoffHz, 1.0, 0.45 * kSampleRate);
    // The share of the distance to the input covered in one sample: about 0.133 for a cutoff of
    // 1000 Hz.
    return 1.0 - std::exp(-2.0 * kPi * c / kSampleRate);
}

}  // namespace

double OnePole::lowpass(double x, double cutoffHz) {
    state_ += onePoleCoefficient(cutoffHz) * (x - state_);
    return state_;
}

// Advances the same state as lowpass, so calling both on one object for one sample would step the
// filter twice.
double OnePole::highpass(double x, double cutoffHz) { return x - lowpass(x, cutoffHz); }

void Biquad::setFromAngles(double w0, double q, bool bandpass) {
    const double sinW = sineCycles(w0);
    // A cosine is a sine a quarter cycle ahead, so both come from our own polynomial.
    const double cosW = sineCycles(w0 + 0.25);
    // The floor on q keeps this division finite when q is zero or negative.
    const double alpha = sinW / (2.0 * std::max(q, 0.05));
    const double a0 = 1.0 + alpha;
    // Dividing by a0 lets process() skip that factor. The bandpass then has gain 1 at its centre
    // and the lowpass gain 1 at 0 Hz. The sample history is left alone, so a sweep carries on from
    // the running signal.
    if (bandpass) {
        b0_ = alpha / a0;
        b1_ = 0.0;
        b2_ = -alpha / a0;
    } else {
        b0_ = (1.0 - cosW) / 2.0 / a0;
        b1_ = (1.0 - cosW) / a0;
        b2_ = b0_;
    }
    a1_ = -2.0 * cosW / a0;
    a2_ = (1.0 - alpha) / a0;
}

// w0 is kept in cycles per sample, the unit sineCycles takes.
void Biquad::setBandpass(double centreHz, double q) {
    setFromAngles(std::clamp(centreHz, 10.0, 0.45 * kSampleRate) / kSampleRate, q, true);
}

void Biquad::setLowpass(double cutoffHz, double q) {
    setFromAngles(std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate, q, false);
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot must be filled before the newer one is overwritten, or both would hold the
    // same sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double attackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    // With an attack of zero this branch is not taken for any t from 0 up, so nothing is divided
    // by zero and the decay starts at 1.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double attackHoldRelease(double t, double attack, double total, double release) {
    if (t < 0.0 || t >= total) return 0.0;
    const double up = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double down = release > 0.0 ? std::min(1.0, (total - t) / release) : 1.0;
    // When attack and release overlap, the product stays below 1: attack 0.1, release 0.1 and
    // total 0.15 give 0.75 * 0.75 = 0.5625 at t = 0.075.
    return up * down;
}

void mixAt(Signal& mix, const Signal& part, std::size_t at, double gain) {
    for (std::size_t i = 0; i < part.size() && at + i < mix.size(); ++i) mix[at + i] += gain * part[i];
}

void mixWrapped(Signal& mix, const Signal& part, std::size_t at, double gain) {
    // The modulo below needs a length above zero. A part longer than the loop laps it and adds
    // onto itself.
    if (mix.empty()) return;
    for (std::size_t i = 0; i < part.size(); ++i) mix[(at + i) % mix.size()] += gain * part[i];
}

void fadeEnds(Signal& signal, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = signal.size();
    const std::size_t in = std::min(n, samplesFor(fadeInSeconds));
    const std::size_t out = std::min(n, samplesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        // Runs from weight 0 at i = 0 towards 1, which the first sample after the fade would
        // reach.
        const double shape = 0.5 - 0.5 * sineCycles(0.25 + 0.5 * static_cast<double>(i) / static_cast<double>(in));
        signal[i] *= shape;
    }
    // The last sample gets weight 0, so the file ends exactly at silence.
    const double outSpan = static_cast<double>(out > 1 ? out - 1 : 1);
    for (std::size_t i = 0; i < out; ++i) {
        const double shape = 0.5 - 0.5 * sineCycles(0.25 + 0.5 * static_cast<double>(i) / outSpan);
        signal[n - 1 - i] *= shape;
    }
}

double peakOf(std::span<const double> signal) {
    double peak = 0.0;
    for (double x : signal) peak = std::max(peak, std::abs(x));
    return peak;
}

void normalisePeak(Signal& signal, double peakDb) {
    const double peak = peakOf(signal);
    if (peak <= 0.0) return;
    const double gain = dbToGain(peakDb) / peak;
    for (double& x : signal) x *= gain;
}

double loudestRms(std::span<const double> signal, double windowSeconds) {
    if (signal.empty()) return 0.0;
    // A window of at least one sample avoids dividing by zero, and the empty case has to return
    // first because clamp needs its upper bound to be no less than 1.
    const std::size_t window = std::clamp<std::size_t>(samplesFor(windowSeconds), 1, signal.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += signal[i] * signal[i];
    double best = sum;
    for (std::size_t i = window; i < signal.size(); ++i) {
        // Slides the window by adding the newest square and removing the oldest, so the cost does
        // not grow with the window. For 1, 2, 2, 0 and a window of three, the sum goes from 9 to 8
        // and 9 is kept.
        sum += signal[i] * signal[i] - signal[i - window] * signal[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
}

void levelLoudness(Signal& signal, double loudnessDb, double ceilingDb, double windowSeconds) {
    const double rms = loudestRms(signal, windowSeconds);
    if (rms <= 0.0) return;
    const double target = dbToGain(loudnessDb), ceiling = dbToGain(ceilingDb);
    // Each round limits this untouched copy; working on the previous output would bend the peaks
    // again and again.
    const Signal source = signal;
    // The limiter takes some loudness off the peaks it bends; a few rounds of the
    // gain make up for it.
    double gain = target / rms;
    for (int round = 0; round < 6; ++round) {
        // tanh is almost straight for small values and flattens towards 1, so quiet parts are
        // simply scaled while peaks approach the ceiling.
        for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = ceiling * std::tanh(gain * source[i] / ceiling);
        const double now = loudestRms(signal, windowSeconds);
        if (now <= 0.0 || std::abs(20.0 * std::log10(now / target)) < 0.02) break;
        // If the target is 0.2 and the round gave 0.16, the gain grows by 1.25. A target too loud
        // for the ceiling ends after six rounds, short of its level.
        gain *= target / now;
    }
}

namespace {

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping)
        : line_(length, 0.0), feedback_(feedback), damping_(damping) {}
    double process(double x) {
        const double out = line_[pos_];
        // A one-pole lowpass inside the feedback path, so high frequencies fade sooner with each
        // trip. Its gain does not exceed 1, so a feedback below 1 makes the echoes die away.
        damped_ = out + damping_ * (damped_ - out);
        line_[pos_] = x + feedback_ * damped_;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<double> line_;
    double feedback_, damping_;
    double damped_ = 0.0;
    std::size_t pos_ = 0;
};

class Allpass {
public:
    Allpass(std::size_t length, double gain) : line_(length, 0.0), gain_(gain) {}
    double process(double x) {
        const double delayed = line_[pos_];
        const double out = delayed - gain_ * x;
        // Feeding back the output with the same gain that is subtracted above passes all
        // frequencies equally loud and only smears them in time.
        line_[pos_] = x + gain_ * out;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<double> line_;
    double gain_;
    std::size_t pos_ = 0;
};

}  // namespace

void loopReverb(Signal& loop, double wet) {
    const std::size_t n = loop.size();
    if (n == 0) return;
    // The lengths differ, about 32 to 37 ms, so the echoes of the four combs do not fall together.
    std::array<Comb, 4> combs{Comb{1557, 0.80, 0.35}, Comb{1617, 0.79, 0.35}, Comb{1491, 0.81, 0.35},
                              Comb{1422, 0.78, 0.35}};
    std::array<Allpass, 2> allpasses{Allpass{556, 0.5}, Allpass{225, 0.5}};
    // The first pass only fills the delay lines with the end of the loop; the tail of
    // the reverb after a whole loop is far below the 16-bit step.
    Signal wetPart(n, 0.0);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        const double x = loop[i % n];
        double sum = 0.0;
        for (Comb& comb : combs) sum += comb.process(x);
        double y = 0.25 * sum;
        for (Allpass& ap : allpasses) y = ap.process(y);
        if (i >= n) wetPart[i - n] = y;
    }
    // The dry loop keeps its full level, so the peak can rise here.
    for (std::size_t i = 0; i < n; ++i) loop[i] += wet * wetPart[i];
}

namespace {

// exp(-t / timeConstant) advanced one sample at a time: the instruments' envelopes
// without a call to exp for every sample.
class Decay {
public:
    explicit Decay(double timeConstant) : factor_(std::exp(-1.0 / (timeConstant * kSampleRate))) {}
    double next() {
        // Returns the value before stepping, so the first sample gets 1. Call it once per sample
        // or the decay runs at the wrong speed.
        const double v = value_;
        value_ *= factor_;
        return v;
    }
    double value() const { return value_; }

private:
    double value_ = 1.0;
    double factor_;
};

double rampUp(std::size_t i, double attackSeconds) {
    const double a = attackSeconds * kSampleRate;
    return static_cast<double>(i) < a ? static_cast<double>(i) / a : 1.0;
}

}  // namespace

Signal musicBox(double hz, double velocity) {
    struct Partial {
        double ratio, level, decayScale;
    };
    // Fundamental, a soft octave for body, and the clamped-tine overtone that gives
    // the "ping".
    constexpr std::array<Partial, 4> partials{{{1.0, 1.0, 1.0}, {2.0, 0.22, 0.45}, {3.0, 0.05, 0.25},
                                               {6.27, 0.07, 0.05}}};
    // Higher notes die sooner: 1.1 s at 660 Hz, about 0.86 s at 1320 Hz.
    const double decay = 1.1 * std::pow(660.0 / hz, 0.35);
    Signal out(samplesFor(5.0 * decay), 0.0);
    for (const Partial& p : partials) {
        const double partialHz = p.ratio * hz;
        // Leaves out partials near or above half the sample rate, which would fold back as false
        // tones; the 6.27 partial drops out for notes above about 3165 Hz.
        if (partialHz > 0.45 * kSampleRate) continue;
        Decay env(decay * p.decayScale);
        // The short-lived overtones stop once they are inaudible (-80 dB).
        for (std::size_t i = 0; i < out.size() && env.value() > 1e-4; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += velocity * p.level * rampUp(i, 0.0015) * env.next() * sineCycles(partialHz * t);
        }
    }
    // After five time constants the fundamental still has about 0.7 % of its level, which would
    // click if cut off.
    fadeEnds(out, 0.0, 0.4 * decay);
    return out;
}

Signal electricPiano(double hz, double seconds, double velocity) {
    constexpr double release = 0.35;
    const double total = seconds + release;
    Signal out(samplesFor(total), 0.0);
    Decay strike(0.22), body(2.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The modulation index falls quickly: a brighter strike, a mellow body.
        const double index = velocity * (1.6 * strike.next() + 0.3);
        const double modulator = sineCycles(hz * t);
        // The index is in radians and sineCycles takes cycles, hence the division: 1.9 at a
        // full-velocity strike is about 0.3 cycles. Velocity therefore sets brightness as well as
        // level.
        const double carrier = sineCycles(hz * t + index / (2.0 * kPi) * modulator);
        // rampUp already makes the attack, so the attack here is 0. The release starts at
        // `seconds`, where total - t equals release.
        const double env = rampUp(i, 0.004) * body.next() * attackHoldRelease(t, 0.0, total, release);
        out[i] = velocity * env * carrier;
    }
    return out;
}

Signal softBass(double hz, double seconds, double velocity) {
    constexpr double release = 0.15;
    const double total = seconds + release;
    Signal out(samplesFor(total), 0.0);
    Decay body(1.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The levels add up to 1.37, so a note can exceed its velocity but not 1.37 times it.
        const double tone =
            sineCycles(hz * t) + 0.28 * sineCycles(2.0 * hz * t) + 0.09 * sineCycles(3.0 * hz * t);
        const double env = rampUp(i, 0.008) * body.next() * attackHoldRelease(t, 0.0, total, release);
        out[i] = velocity * env * tone;
    }
    return out;
}

}  // namespace sound_synth
