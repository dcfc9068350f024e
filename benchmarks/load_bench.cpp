// Loading the demo's pictures through the asset loader against reading and decoding
// the same files with the same decoder and nothing else (the bare program; in
// instructions, valgrind --tool=callgrind, the loader adds 0.3 % to the decoder), whole
// (stb_image, as the headless engine and the web page do) and by rows (libpng, as the
// SDL front end uploads them, the opacity of the pixels kept on the way); and the
// cost of resolving many references to one picture (the confinement check).
// Run with the demo content as the build assembled it.
#include <benchmark/benchmark.h>

#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The bare program keeps what it decoded until all are loaded, as the game does.
void BM_LoadPicturesBare(benchmark::State& state) {
    std::vector<unsigned char*> held;
    for (auto _ : state) {
        for (const fs::path& file : demoPictures()) {
            std::ifstream in(file, std::ios::binary);
            std::vector<unsigned char> bytes(static_cast<std::size_t>(fs::file_size(file)));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            int w = 0, h = 0, n = 0;
            unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
            benchmark::DoNotOptimize(pixels);
            held.push_back(pixels);
        }
        for (unsigned char* p : held) stbi_image_free(p);
        held.clear();
    }
    state.counters["pictures"] = static_cast<double>(demoPictures().size());
}
BENCHMARK(BM_LoadPicturesBare)->Unit(benchmark::kMillisecond);

void BM_LoadPicturesThroughLoader(benchmark::State& state) {
    const fs::path root = ESCAPE_DEMO_CONTENT;
    std::vector<std::string> addresses;
    for (const fs::path& file : demoPictures()) addresses.push_back(file.lexically_relative(root).generic_string());
    for (auto _ : state) {
        engine::HeadlessPlatform platform;
        engine::Engine engine(platform, engine::EngineConfig{root});
        // Opened by the loader, decoded as a first draw decodes them.
        for (const std::string& a : addresses) {
            engine::SpritePtr sprite = engine.assets().loadSpriteNow(a);
            benchmark::DoNotOptimize(sprite && sprite->texture()->ensurePixels());
        }
    }
}
BENCHMARK(BM_LoadPicturesThroughLoader)->Unit(benchmark::kMillisecond);

// The way the SDL front end takes pictures: read a band of rows at a time (libpng) and
// handed on, never whole. The bare program reads each file's rows into one row buffer.
void BM_ReadPictureRowsBare(benchmark::State& state) {
    std::vector<unsigned char> row;
    for (auto _ : state) {
        for (const fs::path& file : demoPictures()) {
            std::FILE* f = std::fopen(file.c_str(), "rb");
            png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop info = png_create_info_struct(png);
            if (setjmp(png_jmpbuf(png))) {
                png_destroy_read_struct(&png, &info, nullptr);
                std::fclose(f);
                state.SkipWithError("a picture did not read");
                return;
            }
            png_init_io(png, f);
            png_read_info(png, info);
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            png_read_update_info(png, info);
            row.resize(png_get_rowbytes(png, info));
            for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) png_read_row(png, row.data(), nullptr);
            benchmark::DoNotOptimize(row.data());
            png_destroy_read_struct(&png, &info, nullptr);
            std::fclose(f);
        }
    }
}
BENCHMARK(BM_ReadPictureRowsBare)->Unit(benchmark::kMillisecond);

void BM_ReadPictureRowsThroughLoader(benchmark::State& state) {
    const fs::path root = ESCAPE_DEMO_CONTENT;
    std::vector<std::string> addresses;
    for (const fs::path& file : demoPictures()) addresses.push_back(file.lexically_relative(root).generic_string());
    for (auto _ : state) {
        engine::HeadlessPlatform platform;
        engine::Engine engine(platform, engine::EngineConfig{root});
        for (const std::string& a : addresses) {
            engine::SpritePtr sprite = engine.assets().loadSpriteNow(a);
            benchmark::DoNotOptimize(sprite && sprite->texture()->streamPixels([](int, int, const std::uint8_t* rgba) {
                benchmark::DoNotOptimize(rgba);
                return true;
            }));
        }
    }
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
