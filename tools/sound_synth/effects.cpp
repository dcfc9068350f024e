// The sound-effect recipes; see effects.h. Each recipe draws its noise from its own
// fixed seed, so changing one effect never changes another.
#include "tools/sound_synth/effects.h"

#include <algorithm>
#include <cmath>

namespace sound_synth {

namespace {

enum class Band { Lowpass, Bandpass };

double timeOf(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// Filtered noise with a fast attack and exponential decay, starting at `at` seconds.
void addNoiseBurst(Signal& out, Noise& noise, double at, double gain, double decay, Band band, double hz,
                   double q) {
    Biquad filter;
    if (band == Band::Lowpass)
        filter.setLowpass(hz, q);
    else
        filter.setBandpass(hz, q);
    const std::size_t start = samplesFor(at);
    const std::size_t length = samplesFor(8.0 * decay + 0.001);
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i)
        out[start + i] += gain * attackDecay(timeOf(i), 0.0005, decay) * filter.process(noise.white());
}

// A sine gliding from startHz towards endHz (exponentially, time constant `glide`),
// with an attack/decay envelope.
void addGlide(Signal& out, double at, double gain, double startHz, double endHz, double glide, double attack,
              double decay) {
    const std::size_t start = samplesFor(at);
    const std::size_t length = samplesFor(attack + 8.0 * decay);
    double phase = 0.0;
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = timeOf(i);
        out[start + i] += gain * attackDecay(t, attack, decay) * sineCycles(phase);
        phase += (endHz + (startHz - endHz) * std::exp(-t / glide)) / kSampleRate;
    }
}

// A struck piece of metal: a few inharmonic partials dying quickly, with a tick of
// noise on top. pitch scales all partials.
void addMetalClick(Signal& out, Noise& noise, double at, double gain, double pitch) {
    struct Partial {
        double hz, level, decay;
    };
    constexpr Partial partials[] = {{2350, 0.5, 0.030}, {3720, 0.35, 0.020}, {5480, 0.25, 0.014}, {7900, 0.15, 0.009}};
    for (const Partial& p : partials) addGlide(out, at, gain * p.level, p.hz * pitch, p.hz * pitch, 1.0, 0.0003, p.decay);
    addNoiseBurst(out, noise, at, gain * 0.9, 0.003, Band::Bandpass, 5000 * pitch, 0.7);
}

Signal blank(double seconds) { return Signal(samplesFor(seconds), 0.0); }

Signal cursor() {
    Signal out = blank(0.09);
    Noise noise(0xC0501);
    addGlide(out, 0.0, 1.0, 1700, 1150, 0.008, 0.001, 0.016);
    addGlide(out, 0.0, 0.12, 3400, 2300, 0.008, 0.001, 0.008);
    addNoiseBurst(out, noise, 0.0, 0.25, 0.0015, Band::Bandpass, 4000, 0.8);
    return out;
}

Signal keyOven() {
    // Short and dense: it is the reward for a solved lock and must not sound weaker
    // than the click before it.
    Signal out = blank(0.4);
    Noise noise(0x4E7001);
    // The key turning: a grainy metallic scrape, then the bolt's click and its echo.
    Biquad scrape;
    scrape.setBandpass(3600, 3.0);
    OnePole grain;
    const std::size_t scrapeEnd = samplesFor(0.23);
    for (std::size_t i = 0; i < scrapeEnd; ++i) {
        const double t = timeOf(i);
        const double window = sineCycles(0.5 * t / 0.23);
        const double rough = 0.4 + 3.0 * std::abs(grain.lowpass(noise.white(), 60.0));
        out[i] += 2.0 * window * rough * scrape.process(noise.white());
    }
    addMetalClick(out, noise, 0.24, 1.0, 1.0);
    addGlide(out, 0.24, 0.35, 240, 170, 0.01, 0.0005, 0.025);
    addMetalClick(out, noise, 0.305, 0.4, 1.08);
    return out;
}

Signal unPlug() {
    Signal out = blank(0.2);
    Noise noise(0x9106);
    addGlide(out, 0.0, 1.0, 560, 170, 0.022, 0.002, 0.04);
    addNoiseBurst(out, noise, 0.0, 0.5, 0.008, Band::Lowpass, 700, 0.7);
    return out;
}

// A small bell: three harmonic partials and a slightly stretched fourth one.
void addBell(Signal& out, double at, double gain, double hz) {
    addGlide(out, at, gain, hz, hz, 1.0, 0.001, 0.32);
    addGlide(out, at, gain * 0.3, 2.0 * hz, 2.0 * hz, 1.0, 0.001, 0.16);
    addGlide(out, at, gain * 0.1, 3.0 * hz, 3.0 * hz, 1.0, 0.001, 0.08);
    addGlide(out, at, gain * 0.06, 4.2 * hz, 4.2 * hz, 1.0, 0.001, 0.04);
}

Signal plugIn() {
    Signal out = blank(1.0);
    addBell(out, 0.0, 0.8, midiToHz(84));    // C6
    addBell(out, 0.13, 1.0, midiToHz(91));   // G6
    return out;
}

Signal enter() {
    constexpr double length = 0.7;
    Signal out = blank(length);
    Noise noise(0xE27E2);
    Biquad air;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = timeOf(i) / length;
        // A resonant lowpass opens to its brightest a little before the middle and
        // closes again: air moving past.
        if (i % 32 == 0) {
            const double cutoff = u < 0.45 ? 250 + 1950 * (u / 0.45) : 2200 - 1800 * ((u - 0.45) / 0.55);
            air.setLowpass(cutoff, 2.2);
        }
        const double env = std::pow(sineCycles(0.5 * u), 1.5);
        out[i] = env * air.process(noise.white());
    }
    return out;
}

Signal pi() {
    Signal out = blank(0.13);
    const double hz = midiToHz(96);  // C7
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double env = attackHoldRelease(t, 0.003, 0.12, 0.03) * std::exp(-t / 0.09);
        out[i] = env * (sineCycles(hz * t) + 0.18 * sineCycles(3.0 * hz * t));
    }
    return out;
}

Signal door() {
    constexpr double length = 1.2;
    Signal out = blank(length);
    Noise noise(0xD0021);
    // The latch, then the heavy body of the door moving off its frame.
    addMetalClick(out, noise, 0.0, 0.25, 0.6);
    addGlide(out, 0.02, 0.8, 110, 62, 0.04, 0.003, 0.07);
    addNoiseBurst(out, noise, 0.02, 0.9, 0.04, Band::Lowpass, 400, 0.8);
    // The creak: stick-slip pulses exciting two wooden resonances; its rate wanders.
    Biquad low, high;
    double phase = 0.0;
    const std::size_t start = samplesFor(0.15);
    const std::size_t end = samplesFor(1.12);
    for (std::size_t i = start; i < end; ++i) {
        const double t = timeOf(i);
        const double u = (t - 0.15) / (1.12 - 0.15);
        if (i % 64 == 0) {
            low.setBandpass(620 + 80 * sineCycles(0.9 * t), 14.0);
            high.setBandpass(1320 + 150 * sineCycles(0.6 * t + 0.3), 11.0);
        }
        const double rate = 48 + 28 * sineCycles(1.3 * t) + 14 * u;
        phase += rate / kSampleRate;
        double pulse = 0.0;
        if (phase >= 1.0) {
            phase -= 1.0 + 0.15 * noise.uniform();
            pulse = 0.7 + 0.3 * noise.uniform();
        }
        const double env = std::min(1.0, u / 0.25) * std::min(1.0, (1.0 - u) / 0.35) * (0.8 + 0.2 * sineCycles(3.1 * t));
        out[i] += 45.0 * env * (low.process(pulse) + 0.6 * high.process(pulse));
    }
    return out;
}

Signal match() {
    Signal out = blank(0.75);
    Noise noise(0x3A7C4);
    // The head scratching along the box.
    Biquad scratch;
    scratch.setBandpass(3200, 0.8);
    OnePole grain;
    for (std::size_t i = 0; i < samplesFor(0.13); ++i) {
        const double t = timeOf(i);
        const double rough = 0.3 + 4.0 * std::abs(grain.lowpass(noise.white(), 120.0));
        out[i] += 0.7 * attackHoldRelease(t, 0.005, 0.13, 0.04) * rough * scratch.process(noise.white());
    }
    // It catches: a soft pop, then the flame's breath with a few crackles.
    addNoiseBurst(out, noise, 0.085, 0.8, 0.05, Band::Bandpass, 2600, 0.5);
    addNoiseBurst(out, noise, 0.085, 0.6, 0.02, Band::Lowpass, 1200, 0.7);
    OnePole flame1, flame2, crackle;
    const std::size_t flameStart = samplesFor(0.09);
    for (std::size_t i = flameStart; i < out.size(); ++i) {
        const double t = timeOf(i - flameStart);
        const double env = attackDecay(t, 0.04, 0.22);
        const double breath = flame2.lowpass(flame1.lowpass(noise.white(), 900.0), 900.0);
        const double tick = noise.uniform() < 0.0012 * env ? noise.white() : 0.0;
        out[i] += 1.4 * env * breath + 0.6 * crackle.highpass(tick, 2000.0);
    }
    return out;
}

Signal ishiKudakeru() {
    Signal out = blank(0.65);
    Noise noise(0x15412);
    // Two sharp snaps of the stone splitting, its low thud, then falling chips.
    addNoiseBurst(out, noise, 0.0, 1.0, 0.008, Band::Bandpass, 3000, 0.5);
    addNoiseBurst(out, noise, 0.0, 0.6, 0.02, Band::Bandpass, 1400, 1.5);
    addGlide(out, 0.0, 0.35, 150, 90, 0.02, 0.001, 0.035);
    addNoiseBurst(out, noise, 0.0, 0.5, 0.03, Band::Lowpass, 450, 0.8);
    addNoiseBurst(out, noise, 0.035, 0.55, 0.006, Band::Bandpass, 2400, 0.6);
    double at = 0.07;
    for (int chip = 0; chip < 14 && at < 0.55; ++chip) {
        const double gain = 0.45 * std::exp(-(at - 0.07) / 0.18) * (0.5 + 0.5 * noise.uniform());
        addNoiseBurst(out, noise, at, gain, 0.003 + 0.006 * noise.uniform(), Band::Bandpass,
                      1500 + 3500 * noise.uniform(), 4.0);
        at += 0.012 + 0.045 * noise.uniform();
    }
    return out;
}

Signal card() {
    Signal out = blank(0.16);
    Noise noise(0xCA2D);
    addNoiseBurst(out, noise, 0.0, 1.0, 0.005, Band::Bandpass, 4500, 0.6);
    addNoiseBurst(out, noise, 0.0, 0.6, 0.012, Band::Bandpass, 2800, 1.5);
    // The card's flap as it settles.
    Biquad flap;
    flap.setBandpass(1800, 1.0);
    const std::size_t start = samplesFor(0.02);
    for (std::size_t i = start; i < samplesFor(0.13); ++i) {
        const double t = timeOf(i - start);
        const double env = std::exp(-t / 0.03) * (0.5 + 0.5 * sineCycles(90.0 * t));
        out[i] += 0.3 * env * flap.process(noise.white());
    }
    return out;
}

Signal paperTear() {
    constexpr double length = 0.6;
    constexpr double tearEnd = 0.56;
    Signal out = blank(length);
    Noise noise(0x7EA2);
    Biquad fibres, edge;
    fibres.setBandpass(2200, 0.7);
    edge.setBandpass(4600, 1.0);
    OnePole body;
    // The tear is a run of tiny bursts, denser in the middle where it goes fastest.
    double grain = 0.0;
    double nextGrain = 0.0;
    const double grainDecay = std::exp(-1.0 / (0.0015 * kSampleRate));
    for (std::size_t i = 0; i < samplesFor(tearEnd); ++i) {
        const double t = timeOf(i);
        const double u = t / tearEnd;
        if (t >= nextGrain) {
            grain = std::max(grain, 0.3 + 0.7 * noise.uniform());
            nextGrain = t + (0.002 + 0.006 * noise.uniform()) * (1.4 - sineCycles(0.5 * u));
        }
        grain *= grainDecay;
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (tearEnd - t) / 0.1);
        const double n = noise.white();
        out[i] = env * (0.06 + grain) * (fibres.process(n) + 0.6 * edge.process(n) + 0.3 * body.lowpass(n, 600.0));
    }
    return out;
}

}  // namespace

std::vector<SoundEffect> renderSoundEffects() {
    std::vector<SoundEffect> effects{
        {"none", blank(0.05)},
        {"Cursor", cursor()},
        {"Key_Oven", keyOven(), 3.5},  // a lock solved
        {"UnPlug", unPlug()},
        {"PlugIN", plugIn()},
        {"Enter", enter()},
        {"Pi", pi()},
        {"Door", door()},
        {"Match", match()},
        {"IshiKudakeru", ishiKudakeru()},
        {"Card", card()},
        {"PaperTear", paperTear()},
    };
    for (SoundEffect& effect : effects) {
        fadeEnds(effect.samples, 0.002, 0.015);
        levelLoudness(effect.samples, kEffectLoudnessDb + effect.liftDb, kEffectCeilingDb, kLoudnessWindowSeconds);
    }
    return effects;
}

}  // namespace sound_synth
