// art_render: turns a folder of SVG pictures into PNGs for the content folder.
//   art_render IN_DIR OUT_DIR
// Every *.svg under IN_DIR becomes OUT_DIR/<same relative path>.png, drawn at the
// picture's own width and height in pixels on a transparent background; every *.json
// (sidecars such as "<name>.png.meta.json") is copied to the same relative place.
// Outputs newer than their source are left alone, so re-running is cheap.
// Depends on librsvg (parsing and drawing SVG) and cairo (the RGBA surface and PNG).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace fs = std::filesystem;

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Largest picture side accepted; a broken size would otherwise ask cairo for gigabytes.
constexpr double kMaxSide = 16384.0;

// True when `out` is missing or older than `in`.
bool isStale(const fs::path& in, const fs::path& out) {
    std::error_code ec;
    const auto outTime = fs::last_write_time(out, ec);
    if (ec) return true;
    const auto inTime = fs::last_write_time(in, ec);
    return ec || inTime > outTime;
}

bool makeParent(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "art_render: cannot create folder %s: %s\n",
                     file.parent_path().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Renders one SVG; prints an error naming the file and returns false on any failure.
bool renderSvg(const fs::path& in, const fs::path& out) {
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_file(in.c_str(), &error));
    if (!handle) {
        std::fprintf(stderr, "art_render: broken SVG %s: %s\n", in.c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return false;
    }
    double w = 0.0;
    double h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || !(w >= 1.0) ||
        !(h >= 1.0) || w > kMaxSide || h > kMaxSide) {
        std::fprintf(stderr, "art_render: %s has no usable pixel width/height\n", in.c_str());
        return false;
    }
    const int pw = static_cast<int>(std::lround(w));
    const int ph = static_cast<int>(std::lround(h));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "art_render: cannot make a %dx%d picture for %s\n", pw, ph, in.c_str());
        return false;
    }
    {
        Context cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(pw), static_cast<double>(ph)};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            std::fprintf(stderr, "art_render: cannot draw %s: %s\n", in.c_str(),
                         error ? error->message : "unknown error");
            if (error) g_error_free(error);
            return false;
        }
    }
    cairo_surface_flush(surface.get());
    if (!makeParent(out)) return false;
    const cairo_status_t st = cairo_surface_write_to_png(surface.get(), out.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "art_render: cannot write %s: %s\n", out.c_str(),
                     cairo_status_to_string(st));
        return false;
    }
    return true;
}

bool copyFile(const fs::path& in, const fs::path& out) {
    if (!makeParent(out)) return false;
    std::error_code ec;
    fs::copy_file(in, out, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "art_render: cannot copy %s to %s: %s\n", in.c_str(), out.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

// Under LeakSanitizer: fontconfig and pango keep their caches until the process ends;
// those are not our leaks. Ignored by ordinary builds.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libharfbuzz.so\nleak:libglib-2.0.so\n";
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: art_render <folder of SVG pictures> <output folder>\n");
        return 2;
    }
    const fs::path inDir = argv[1];
    const fs::path outDir = argv[2];
    std::error_code ec;
    if (!fs::is_directory(inDir, ec)) {
        std::fprintf(stderr, "art_render: %s is not a folder\n", inDir.c_str());
        return 1;
    }

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(inDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto ext = it->path().extension();
        if (ext == ".svg" || ext == ".json") files.push_back(it->path());
    }
    if (ec) {
        std::fprintf(stderr, "art_render: cannot list %s: %s\n", inDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    int failed = 0;
    int drawn = 0;
    int copied = 0;
    for (const auto& in : files) {
        const fs::path rel = in.lexically_relative(inDir);
        if (in.extension() == ".svg") {
            fs::path out = outDir / rel;
            out.replace_extension(".png");
            if (!isStale(in, out)) continue;
            if (renderSvg(in, out)) ++drawn;
            else ++failed;
        } else {
            const fs::path out = outDir / rel;
            if (!isStale(in, out)) continue;
            if (copyFile(in, out)) ++copied;
            else ++failed;
        }
    }
    std::printf("art_render: %d drawn, %d copied, %d failed\n", drawn, copied, failed);
    return failed ? 1 : 0;
}
