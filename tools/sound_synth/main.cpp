// sound_synth: writes the demo game's sounds, synthesised from code, as 16-bit mono
// WAV files at 44.1 kHz: OUT_DIR/Assets/Atelier/Sounds/<Name>.wav for the sound
// effects and OUT_DIR/Assets/Atelier/BGM.wav for the music loop. The output depends on
// nothing but this code, so every build writes the same bytes. Each file is read back
// and checked (length, peak, loudness, silent ends, loop seam; a solved lock at least
// as loud as a button's click); --verbose prints what was found.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/files.h"
#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/score.h"
#include "tools/sound_synth/wav_file.h"

namespace fs = std::filesystem;
using namespace sound_synth;

namespace {

constexpr std::size_t kMaxReadBack = 64u << 20;

void usage() { std::fprintf(stderr, "usage: sound_synth OUT_DIR [--verbose]\n"); }

double toDbfs(double level) { return level > 0.0 ? 20.0 * std::log10(level / 32767.0) : -120.0; }

struct Stats {
    double seconds = 0;
    double peakDb = -120;
    double rmsDb = -120;
    int first = 0;
    int last = 0;
};

Stats measure(std::span<const std::int16_t> s) {
    Stats st;
    st.seconds = static_cast<double>(s.size()) / kSampleRate;
    if (s.empty()) return st;
    double peak = 0, sumSquares = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<double>(v)));
        sumSquares += static_cast<double>(v) * v;
    }
    st.peakDb = toDbfs(peak);
    st.rmsDb = toDbfs(std::sqrt(sumSquares / static_cast<double>(s.size())));
    st.first = s.front();
    st.last = s.back();
    return st;
}

// loudestRms of the file as read back, in dBFS.
double loudnessDb(std::span<const std::int16_t> s) {
    std::vector<double> x(s.begin(), s.end());
    return toDbfs(loudestRms(x, kLoudnessWindowSeconds));
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto k = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// How the loop's end joins its start, measured the same way as every other pair of
// neighbouring samples: the step between them and the change of slope (a click shows
// as a second difference far above the music's own).
struct Seam {
    double step, stepP99, curvature, curvatureP999;
};

Seam measureSeam(std::span<const std::int16_t> s) {
    const std::size_t n = s.size();
    auto at = [&](std::size_t i) { return static_cast<double>(s[i % n]); };
    std::vector<double> steps, curvatures;
    steps.reserve(n);
    curvatures.reserve(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        steps.push_back(std::abs(at(i) - at(i - 1)));
        curvatures.push_back(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
    }
    return Seam{std::abs(at(0) - at(n - 1)), percentile(steps, 0.99),
                std::max(std::abs(at(0) - 2 * at(n - 1) + at(n - 2)), std::abs(at(1) - 2 * at(0) + at(n - 1))),
                percentile(curvatures, 0.999)};
}

// Writes the file, reads it back and decodes it: what the checks see is what the game
// will load.
bool writeAndReadBack(const fs::path& path, std::span<const std::int16_t> samples, std::vector<std::int16_t>& back) {
    std::string error;
    if (!writeWav(path, samples, kSampleRate, error)) {
        std::fprintf(stderr, "sound_synth: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    auto bytes = engine::files::readText(path, kMaxReadBack, error);
    int rate = 0;
    auto decoded = bytes ? decodeWav(*bytes, rate, error) : std::nullopt;
    if (!decoded || rate != kSampleRate || *decoded != std::vector<std::int16_t>(samples.begin(), samples.end())) {
        std::fprintf(stderr, "sound_synth: %s does not read back as written%s%s\n", path.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    back = std::move(*decoded);
    return true;
}

bool fail(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "sound_synth: check failed for %s: %s\n", file.c_str(), what.c_str());
    return false;
}

bool checkEffect(const std::string& file, std::span<const std::int16_t> s, bool silent, double liftDb, bool verbose) {
    const Stats st = measure(s);
    const double loudness = loudnessDb(s);
    if (verbose)
        std::printf("%-34s %6.3f s %6zu samples  peak %6.1f dBFS  rms %6.1f dBFS  loudest 100 ms %6.1f dBFS  ends %d / %d\n",
                    file.c_str(), st.seconds, s.size(), st.peakDb, st.rmsDb, loudness, st.first, st.last);
    if (st.seconds < 0.05 - 1e-9 || st.seconds > 1.2 + 1e-9) return fail(file, "length outside 0.05-1.2 s");
    if (silent) return st.peakDb <= -120 ? true : fail(file, "should be silence");
    if (st.peakDb > kEffectCeilingDb + 0.1) return fail(file, "peak above " + std::to_string(kEffectCeilingDb) + " dBFS");
    if (std::abs(loudness - (kEffectLoudnessDb + liftDb)) > 0.3)
        return fail(file, "loudest 100 ms not at " + std::to_string(kEffectLoudnessDb + liftDb) + " dBFS");
    if (std::abs(st.first) > 8 || std::abs(st.last) > 8) return fail(file, "does not start and end at silence");
    return true;
}

bool checkMusic(const std::string& file, std::span<const std::int16_t> s, const MusicLoop& loop, bool verbose) {
    const Stats st = measure(s);
    const Seam seam = measureSeam(s);
    if (verbose) {
        std::printf("%-34s %6.3f s %zu samples = %d bars of %zu at %.0f bpm  peak %.1f dBFS  rms %.1f dBFS\n",
                    file.c_str(), st.seconds, s.size(), loop.bars, loop.barSamples, loop.beatsPerMinute, st.peakDb,
                    st.rmsDb);
        std::printf("%-34s seam: end %d -> start %d, step %.0f (99%% of steps <= %.0f), slope change %.0f "
                    "(99.9%% <= %.0f)\n",
                    "", st.last, st.first, seam.step, seam.stepP99, seam.curvature, seam.curvatureP999);
    }
    if (st.seconds < 16.0 || st.seconds > 24.0) return fail(file, "loop length outside 16-24 s");
    if (s.size() % loop.barSamples != 0) return fail(file, "loop is not made of whole bars");
    if (std::abs(st.peakDb - kMusicPeakDb) > 0.2) return fail(file, "peak not at " + std::to_string(kMusicPeakDb) + " dBFS");
    if (seam.step > seam.stepP99 || seam.curvature > seam.curvatureP999) return fail(file, "audible jump at the loop seam");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--verbose") {
            verbose = true;
        } else if (arg.starts_with("-") || !outDir.empty()) {
            usage();
            return 2;
        } else {
            outDir = arg;
        }
    }
    if (outDir.empty()) {
        usage();
        return 2;
    }

    const fs::path gameDir = outDir / "Assets" / "Atelier";
    const fs::path soundDir = gameDir / "Sounds";
    std::error_code ec;
    fs::create_directories(soundDir, ec);
    if (ec || !fs::is_directory(soundDir)) {
        std::fprintf(stderr, "sound_synth: cannot create the folder %s: %s\n", soundDir.c_str(),
                     ec ? ec.message().c_str() : "a file is in the way");
        return 1;
    }

    bool ok = true;
    std::vector<std::int16_t> back;
    double click = 0, solve = 0;
    for (const SoundEffect& effect : renderSoundEffects()) {
        const auto samples = quantize(effect.samples);
        const fs::path path = soundDir / (effect.name + ".wav");
        if (!writeAndReadBack(path, samples, back)) return 1;
        ok = checkEffect("Sounds/" + effect.name + ".wav", back, effect.name == "none", effect.liftDb, verbose) && ok;
        if (effect.name == "Cursor") click = loudnessDb(back);
        if (effect.name == "Key_Oven") solve = loudnessDb(back);
    }
    // A solved lock must not sound weaker than the click of the button that solved it.
    if (solve < click) ok = fail("Sounds/Key_Oven.wav", "quieter than Sounds/Cursor.wav");

    const MusicLoop music = renderBackgroundMusic();
    const auto samples = quantize(music.samples);
    if (!writeAndReadBack(gameDir / "BGM.wav", samples, back)) return 1;
    ok = checkMusic("BGM.wav", back, music, verbose) && ok;

    return ok ? 0 : 1;
}
