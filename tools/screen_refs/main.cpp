// screen_refs: the reference screenshots' command line (scripts/references.sh runs it).
//
//   screen_refs compare <references> <shots> <failures> [--scale N] [--levels L] [--tolerance T] [--allow F] [--spread S]
//       shrinks every shot by N (box average) to L levels a channel and compares it with the reference of
//       the same name; for each mismatch, and each shot without a reference, writes
//       <failures>/<name>.png (the new comparison copy) and <name>.diff.png and names
//       them. A reference without a shot fails too. Exit 0 when everything matches.
//   screen_refs rewrite <shots> <references> [--scale N] [--levels L] [--tolerance T] [--allow F] [--spread S]
//       writes the comparison copies as the new references, leaving alone those that
//       still match (so a rewrite on another machine does not churn them), and
//       removes references whose screen is gone.
//   screen_refs sheet <shots> <list> <out.png> <font> [--thumb W] [--columns C] [--title T]
//       the contact sheet of the shots named in <list> (one name a line, in order).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <stb_image_write.h>

#include "engine/assets/image.h"
#include "tools/screen_refs/pictures.h"

namespace fs = std::filesystem;
using screen_refs::Picture;

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: screen_refs compare <references> <shots> <failures> [--scale N] [--levels L] [--tolerance T] [--allow F] [--spread S]\n"
                 "       screen_refs rewrite <shots> <references> [--scale N] [--levels L] [--tolerance T] [--allow F] [--spread S]\n"
                 "       screen_refs sheet <shots> <list> <out.png> <font> [--thumb W] [--columns C] [--title T]\n");
}

struct Args {
    std::vector<std::string> positional;
    int scale = 1;
    int levels = 256;
    int thumb = 108;
    int columns = 10;
    std::string title;
    screen_refs::CompareOptions compare;
};

bool parseInt(std::string_view text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--scale") {
            if (!value(v) || !parseInt(v, a.scale) || a.scale < 1) return false;
        } else if (arg == "--levels") {
            if (!value(v) || !parseInt(v, a.levels) || a.levels < 2 || a.levels > 256) return false;
        } else if (arg == "--tolerance") {
            if (!value(v) || !parseInt(v, a.compare.tolerance) || a.compare.tolerance < 0) return false;
        } else if (arg == "--spread") {
            if (!value(v) || !parseInt(v, a.compare.spread) || a.compare.spread < 0 || a.compare.spread > 4) return false;
        } else if (arg == "--allow") {
            if (!value(v)) return false;
            try {
                a.compare.allowedFraction = std::stod(std::string(v));
            } catch (const std::exception&) {
                return false;
            }
            if (a.compare.allowedFraction < 0 || a.compare.allowedFraction > 1) return false;
        } else if (arg == "--thumb") {
            if (!value(v) || !parseInt(v, a.thumb) || a.thumb < 8) return false;
        } else if (arg == "--columns") {
            if (!value(v) || !parseInt(v, a.columns) || a.columns < 1) return false;
        } else if (arg == "--title") {
            if (!value(v)) return false;
            a.title = v;
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            a.positional.emplace_back(arg);
        }
    }
    return true;
}

bool load(const fs::path& file, Picture& out) {
    std::string error;
    auto texture = engine::loadPng(file, error);
    if (!texture) {
        std::fprintf(stderr, "screen_refs: %s\n", error.c_str());
        return false;
    }
    out.width = texture->width;
    out.height = texture->height;
    out.rgba.assign(texture->rgba.begin(), texture->rgba.end());
    // What the screen shows is opaque, whatever alpha the renderer left in its frame.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

// Screens are opaque: written as RGB at the encoder's strongest setting, since the
// references live in the repository.
bool save(const fs::path& file, const Picture& p) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(p.rgba.size() / 4 * 3);
    bool opaque = true;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
        opaque = opaque && p.rgba[i + 3] == 255;
    }
    stbi_write_png_compression_level = 9;
    const int ok = opaque ? stbi_write_png(file.c_str(), p.width, p.height, 3, rgb.data(), p.width * 3)
                          : stbi_write_png(file.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4);
    if (!ok) {
        std::fprintf(stderr, "screen_refs: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// The PNG files of a folder by name without ".png" (difference images excluded).
std::set<std::string> pngNames(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& p = entry.path();
        if (p.extension() == ".png" && !p.stem().string().ends_with(".diff")) names.insert(p.stem().string());
    }
    return names;
}

int compareAll(const Args& a) {
    const fs::path refs = a.positional.at(0), shots = a.positional.at(1), failures = a.positional.at(2);
    const std::set<std::string> refNames = pngNames(refs), shotNames = pngNames(shots);
    if (shotNames.empty()) {
        std::fprintf(stderr, "screen_refs: no screenshots in %s\n", shots.c_str());
        return 1;
    }
    std::set<std::string> all = refNames;
    all.insert(shotNames.begin(), shotNames.end());
    std::error_code ec;
    fs::create_directories(failures, ec);
    int failed = 0;
    for (const std::string& name : all) {
        if (!shotNames.count(name)) {
            std::printf("MISSING %s: the reference %s has no screenshot\n", name.c_str(), (refs / (name + ".png")).c_str());
            ++failed;
            continue;
        }
        Picture shot;
        if (!load(shots / (name + ".png"), shot)) {
            ++failed;
            continue;
        }
        shot = screen_refs::comparisonCopy(shot, a.scale, a.levels);
        const fs::path fresh = failures / (name + ".png");
        if (!refNames.count(name)) {
            save(fresh, shot);
            std::printf("NEW %s: no reference; the picture: %s\n", name.c_str(), fresh.c_str());
            ++failed;
            continue;
        }
        Picture ref;
        if (!load(refs / (name + ".png"), ref)) {
            ++failed;
            continue;
        }
        const screen_refs::Comparison c = screen_refs::compare(ref, shot, a.compare);
        if (c.matches()) continue;
        ++failed;
        const fs::path diff = failures / (name + ".diff.png");
        save(fresh, shot);
        save(diff, screen_refs::differenceImage(ref, shot, a.compare.tolerance, a.compare.spread));
        if (!c.sameSize)
            std::printf("DIFFERS %s: %dx%d, the reference is %dx%d; new: %s, difference: %s\n", name.c_str(), shot.width,
                        shot.height, ref.width, ref.height, fresh.c_str(), diff.c_str());
        else
            std::printf("DIFFERS %s: %lld pixels beyond the tolerance (%lld allowed), largest difference %d; new: %s, "
                        "difference: %s\n",
                        name.c_str(), c.differing, c.allowed, c.largest, fresh.c_str(), diff.c_str());
    }
    std::printf("%zu screens, %d not matching their reference\n", all.size(), failed);
    return failed == 0 ? 0 : 1;
}

int rewriteAll(const Args& a) {
    const fs::path shots = a.positional.at(0), refs = a.positional.at(1);
    const std::set<std::string> shotNames = pngNames(shots), refNames = pngNames(refs);
    if (shotNames.empty()) {
        std::fprintf(stderr, "screen_refs: no screenshots in %s\n", shots.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(refs, ec);
    int written = 0, removed = 0;
    for (const std::string& name : shotNames) {
        Picture shot;
        if (!load(shots / (name + ".png"), shot)) return 1;
        shot = screen_refs::comparisonCopy(shot, a.scale, a.levels);
        Picture ref;
        if (refNames.count(name) && load(refs / (name + ".png"), ref) &&
            screen_refs::compare(ref, shot, a.compare).matches())
            continue;
        if (!save(refs / (name + ".png"), shot)) return 1;
        ++written;
    }
    for (const std::string& name : refNames) {
        if (shotNames.count(name)) continue;
        fs::remove(refs / (name + ".png"), ec);
        ++removed;
    }
    std::printf("%s: %d written, %d removed, %zu unchanged\n", refs.c_str(), written, removed,
                shotNames.size() - static_cast<std::size_t>(written));
    return 0;
}

int sheet(const Args& a) {
    const fs::path shots = a.positional.at(0);
    std::ifstream list(a.positional.at(1));
    if (!list) {
        std::fprintf(stderr, "screen_refs: cannot read %s\n", a.positional.at(1).c_str());
        return 1;
    }
    screen_refs::Font font;
    std::string error;
    if (!font.load(a.positional.at(3), error)) {
        std::fprintf(stderr, "screen_refs: %s\n", error.c_str());
        return 1;
    }
    std::vector<screen_refs::SheetEntry> entries;
    for (std::string name; std::getline(list, name);) {
        if (name.empty()) continue;
        screen_refs::SheetEntry e;
        e.label = name;
        if (!load(shots / (name + ".png"), e.picture)) return 1;
        entries.push_back(std::move(e));
    }
    screen_refs::SheetOptions options;
    options.thumbWidth = a.thumb;
    options.columns = a.columns;
    options.title = a.title;
    const Picture picture = screen_refs::posterize(screen_refs::contactSheet(entries, options, font), a.levels);
    return save(a.positional.at(2), picture) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (argc < 2 || !parse(argc, argv, a)) {
        usage();
        return 2;
    }
    const std::string_view command = argv[1];
    if (command == "compare" && a.positional.size() == 3) return compareAll(a);
    if (command == "rewrite" && a.positional.size() == 2) return rewriteAll(a);
    if (command == "sheet" && a.positional.size() == 4) return sheet(a);
    usage();
    return 2;
}
