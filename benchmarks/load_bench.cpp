// Loading the demo's pictures through the asset loader against reading and decoding
// the same files with the same decoder and nothing else (the bare program; in
// instructions, valgrind --tool=callgrind, the loader adds 0.3 % to the decoder), whole
// (as the headless engine and the content check decode them) and by rows (as the
// front end uploads them, the opacity of the pixels kept on the way), both with
// libpng; and the
// cost of resolving many references to one picture (the confinement check).
// Run with the demo content as the build assembled it.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/bare/bare_png.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"

namespace fs = std::filesystem;

namespace {

// Every picture file of the demo (the single pictures and the atlas images).
const std::vector<fs::path>& demoPictures() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(ESCAPE_DEMO_CONTENT))
            if (e.is_regular_file() && e.path().extension() == ".png") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }();
    return files;
}

// The bare program (libpng's simplified reader, RGBA) keeps what it decoded until all
// are loaded, as the game does.
void BM_LoadPicturesBare(benchmark::State& state) {
    std::vector<void*> held;
    for (auto _ : state) {
        for (const fs::path& file : demoPictures()) {
            std::ifstream in(file, std::ios::binary);
            std::vector<unsigned char> bytes(static_cast<std::size_t>(fs::file_size(file)));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            void* pixels = nullptr;
            if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
                image.format = PNG_FORMAT_RGBA;
                pixels = std::malloc(PNG_IMAGE_SIZE(image));
                if (pixels && !png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
                    std::free(pixels);
                    pixels = nullptr;
                }
            }
            png_image_free(&image);
            if (!pixels) {
                state.SkipWithError("a picture did not decode");
                return;
            }
            benchmark::DoNotOptimize(pixels);
            held.push_back(pixels);
        }
        for (void* p : held) std::free(p);
        held.clear();
    }
    state.counters["pictures"] = static_cast<double>(demoPictures().size());
}
BENCHMARK(BM_LoadPicturesBare)->Unit(benchmark::kMillisecond);

// Each picture of the demo opened through a fresh engine's asset loader, its
// texture handed to `use`.
template <class Use>
void throughLoader(benchmark::State& state, Use use) {
    const fs::path root = ESCAPE_DEMO_CONTENT;
    std::vector<std::string> addresses;
    for (const fs::path& file : demoPictures()) addresses.push_back(file.lexically_relative(root).generic_string());
    for (auto _ : state) {
        engine::HeadlessPlatform platform;
        engine::Engine engine(platform, engine::EngineConfig{root});
        for (const std::string& a : addresses) {
            engine::SpritePtr sprite = engine.assets().loadSpriteNow(a);
            benchmark::DoNotOptimize(sprite && use(*sprite->texture()));
        }
    }
}

// Opened by the loader, decoded as a first draw decodes them.
void BM_LoadPicturesThroughLoader(benchmark::State& state) {
    throughLoader(state, [](const engine::Texture& t) { return t.ensurePixels(); });
}
BENCHMARK(BM_LoadPicturesThroughLoader)->Unit(benchmark::kMillisecond);

// The way the SDL front end takes pictures: read a band of rows at a time (libpng) and
// handed on, never whole.
void BM_ReadPictureRowsBare(benchmark::State& state) {
    for (auto _ : state) {
        for (const fs::path& file : demoPictures()) {
            const bool read = readPngBands(
                file.c_str(), [](int, int) { return true; },
                [](int, int, const png_byte* rgba) {
                    benchmark::DoNotOptimize(rgba);
                    return true;
                });
            if (!read) {
                state.SkipWithError("a picture did not read");
                return;
            }
        }
    }
}
BENCHMARK(BM_ReadPictureRowsBare)->Unit(benchmark::kMillisecond);

void BM_ReadPictureRowsThroughLoader(benchmark::State& state) {
    throughLoader(state, [](const engine::Texture& t) {
        return t.streamPixels([](int, int, const std::uint8_t* rgba) {
            benchmark::DoNotOptimize(rgba);
            return true;
        });
    });
}
BENCHMARK(BM_ReadPictureRowsThroughLoader)->Unit(benchmark::kMillisecond);

// A scene of N objects names its pictures N times: every reference after the first
// is a cache hit or a remembered address.
void BM_ResolveAtlasReferences(benchmark::State& state) {
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform, engine::EngineConfig{ESCAPE_DEMO_CONTENT});
    benchmark::DoNotOptimize(engine.assets().loadAtlasNow("ShareSpriteAtlas"));
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(engine.assets().loadAtlasNow("ShareSpriteAtlas"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResolveAtlasReferences)->Arg(1000);

}  // namespace
