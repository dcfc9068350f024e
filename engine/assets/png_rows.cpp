#include "engine/assets/png_rows.h"

#if defined(ESCAPE_HAVE_LIBPNG)

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// What libpng's callbacks share with the reader. libpng leaves a reading that fails by
// longjmp, so everything that is live while it runs is plain data, and the frames it
// jumps over hold nothing that needs destroying.
struct Reading {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    int width = 0;
    int height = 0;
    int bandRows = 1;
    std::uint8_t* band = nullptr;
    const PixelRows* sink = nullptr;
    bool stopped = false;  // the sink said stop
    char message[256] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    if (n > r->size - r->at) png_error(png, "the file ends inside the picture's data");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message ? message : "unknown reason");
    png_longjmp(png, 1);
}

// Trouble in an ancillary chunk: the picture itself is still read.
void onWarning(png_structp, png_const_charp) {}

// The reading proper, between libpng's setjmp and its longjmp on an error.
RowReading readAll(png_structp png, png_infop info, Reading& r) {
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w != static_cast<png_uint_32>(r.width) || h != static_cast<png_uint_32>(r.height)) {
        std::snprintf(r.message, sizeof r.message, "the picture is %ux%u, not %dx%d", static_cast<unsigned>(w),
                      static_cast<unsigned>(h), r.width, r.height);
        return RowReading::Failed;
    }
    // Passes of an interlaced picture each cover the whole picture: no rows to hand on.
    if (interlace != PNG_INTERLACE_NONE) return RowReading::Unsupported;
    // RGBA8, as the whole-picture decoder gives: palettes and grey expanded, the
    // transparent colour made alpha, 16 bits cut to their high byte, opaque filled in.
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(r.width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) {
        std::snprintf(r.message, sizeof r.message, "rows of %zu bytes, not RGBA", png_get_rowbytes(png, info));
        return RowReading::Failed;
    }
    for (int y = 0; y < r.height; y += r.bandRows) {
        const int rows = std::min(r.bandRows, r.height - y);
        for (int k = 0; k < rows; ++k) png_read_row(png, r.band + static_cast<std::size_t>(k) * rowBytes, nullptr);
        if (!(*r.sink)(y, rows, r.band)) {
            r.stopped = true;
            return RowReading::Failed;
        }
    }
    return RowReading::Done;
}

RowReading readGuarded(png_structp png, png_infop info, Reading& r) {
    if (setjmp(png_jmpbuf(png))) return RowReading::Failed;
    return readAll(png, info, r);
}

}  // namespace

RowReading readPngRows(std::span<const std::uint8_t> bytes, const std::string& source, int width, int height,
                       int bandRows, const PixelRows& sink, std::string& error) {
    if (width <= 0 || height <= 0 || bandRows <= 0) {
        error = "cannot decode PNG " + source + ": no rows to read";
        return RowReading::Failed;
    }
    Reading r;
    r.data = bytes.data();
    r.size = bytes.size();
    r.width = width;
    r.height = height;
    r.bandRows = std::min(bandRows, height);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(r.bandRows) * static_cast<std::size_t>(width) * 4);
    r.band = band.data();
    r.sink = &sink;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot decode PNG " + source + ": out of memory";
        return RowReading::Failed;
    }
    png_set_read_fn(png, &r, readBytes);
    const RowReading result = readGuarded(png, info, r);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result == RowReading::Failed && !r.stopped)
        error = "cannot decode PNG " + source + ": " + (r.message[0] ? r.message : "unknown reason");
    return result;
}

}  // namespace engine

#else  // a build without libpng (the web page): pictures are decoded whole

namespace engine {

RowReading readPngRows(std::span<const std::uint8_t>, const std::string&, int, int, int, const PixelRows&,
                       std::string&) {
    return RowReading::Unsupported;
}

}  // namespace engine

#endif
