// atlas_packer: packs a folder of PNG pictures into one sprite atlas (an image and a
// ".spriteatlas" index beside it) for the asset loader. The packing itself is
// tools/atlas_pack; this is the command line around it.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/atlas_pack/atlas_pack.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: atlas_packer <input folder of PNGs> <output .spriteatlas path> "
                 "[--max-size N] [--padding P] [--ppu N]\n");
}

// Accepts decimal digits with an optional minus and nothing else: empty text, "12x", "+5" and
// values beyond int all fail.
bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// std::stof throws when there is no number or it is out of range, and stops quietly at trailing
// text, so "100px" is caught by comparing the used length. `out` may already have changed when
// this returns false.
bool parseFloat(std::string_view text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(std::string(text), &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Exits with 0 on success or help, 2 for a bad command line and 1 when packing or writing fails.
int main(int argc, char** argv) {
    std::string input, output;
    engine::PackOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (arg == "--max-size" || arg == "--padding" || arg == "--ppu") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "atlas_packer: %s needs a value\n", argv[i]);
                return 2;
            }
            // The next argument is taken as the value whatever it looks like, so "--padding -1"
            // parses here and is refused later by the range check in packAtlas.
            const std::string_view value = argv[++i];
            const bool ok = arg == "--max-size" ? parseInt(value, options.maxSize)
                            : arg == "--padding" ? parseInt(value, options.padding)
                                                 : parseFloat(value, options.pixelsPerUnit);
            if (!ok) {
                // i already points at the value, so the option's name is one place back.
                std::fprintf(stderr, "atlas_packer: %s: not a number: %s\n", argv[i - 1], argv[i]);
                return 2;
            }
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "atlas_packer: unknown option %s\n", argv[i]);
            usage();
            return 2;
        } else if (input.empty()) {
            // Arguments that are not options fill the input first and the output second; options
            // may stand before, between or after them.
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            std::fprintf(stderr, "atlas_packer: unexpected argument %s\n", argv[i]);
            usage();
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        usage();
        return 2;
    }

    std::string error;
    auto packed = engine::packFolder(input, output, options, error);
    if (!packed) {
        std::fprintf(stderr, "atlas_packer: %s\n", error.c_str());
        return 1;
    }
    std::printf("packed %zu pictures into %dx%d: %s\n", packed->index.sprites.size(), packed->image.width,
                packed->image.height, output.c_str());
    return 0;
}
