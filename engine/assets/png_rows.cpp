#include "engine/assets/png_rows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

enum class Want { Size, Whole, Rows };

// The PNG format's bound on a chunk's length.
constexpr std::uint32_t kMaxPngChunkLength = 0x7fffffffu;

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// Every chunk up to IEND lies inside the file: a file cut short or a length that claims
// more than there is is refused before anything is decoded, with a plain reason. The
// reason, or "" when sound.
std::string pngChunkProblem(std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;  // past the signature
    while (true) {
        // A chunk: length, type, data, checksum.
        if (bytes.size() - at < 8) return "the file ends inside a chunk, before IEND";
        const std::uint32_t length = be32(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        if (length > kMaxPngChunkLength || std::uint64_t{length} + 12 > bytes.size() - at)
            return "a chunk claims " + std::to_string(length) + " bytes, more than the file holds";
        if (std::memcmp(type, "IEND", 4) == 0) return {};
        at += 12 + std::size_t{length};
    }
}

// What libpng's callbacks share with the reader. libpng leaves a reading that fails by
// longjmp, so everything that is live while it runs is plain data, and the frames it
// jumps over hold nothing that needs destroying (the whole picture's buffers are freed
// by the caller).
struct Reading {
    Want want = Want::Size;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    int width = 0;  // the size expected (rows) or found (size, whole)
    int height = 0;
    int bandRows = 1;
    std::uint8_t* band = nullptr;
    const PixelRows* sink = nullptr;
    std::uint8_t* whole = nullptr;  // malloc'd, width * height * 4
    png_bytep* rowPointers = nullptr;  // malloc'd, into `whole`
    bool stopped = false;           // the sink said stop
    char message[256] = {};
    char warning[128] = {};  // the first, which often says what an error is about
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    if (n > r->size - r->at) png_error(png, "the file ends inside a chunk");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message ? message : "unknown reason");
    png_longjmp(png, 1);
}

// Kept for the error that may follow it ("Invalid IHDR data" after the reason why).
void onWarning(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    if (!r->warning[0]) std::snprintf(r->warning, sizeof r->warning, "%s", message ? message : "");
}

// How strict the reading is, the same for every way of reading.
void setRules(png_structp png, std::size_t fileBytes) {
    // Only the chunks a picture is made of are read: IHDR, PLTE, tRNS, IDAT, IEND. The
    // others (colour profiles, gamma, texts) the engine has no use for are skipped,
    // though their checksums are still checked; so none is held in memory.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // A wrong checksum in any chunk, critical or not, refuses the file: a picture is
    // never drawn without its transparency, nor from data that is not what was written.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // What libpng would let pass with a warning (a chunk longer than the limits, picture
    // data with a wrong zlib checksum, without its end or with more after it) refuses
    // the file too.
    png_set_benign_errors(png, 0);
    // The engine's picture limits. No chunk can be longer than the file either, which
    // keeps a claimed length from being allocated.
    png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide), static_cast<png_uint_32>(kMaxImageSide));
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(std::min<std::uint64_t>(kMaxImageBytes, fileBytes)));
    // Chunks kept aside for the caller: none are (see above); a small bound should that change.
    png_set_chunk_cache_max(png, 8);
}

// The transformations to RGBA8: palettes and grey expanded, the transparent colour made
// alpha, 16 bits cut to their high byte, opaque filled in.
void toRgba8(png_structp png, png_infop info, int colour, int depth) {
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// The reading proper, between libpng's setjmp and its longjmp on an error.
RowReading readAll(png_structp png, png_infop info, Reading& r) {
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (std::uint64_t{w} * h * 4 > kMaxImageBytes) {
        std::snprintf(r.message, sizeof r.message, "%ux%u is more than %u MiB of pixels", static_cast<unsigned>(w),
                      static_cast<unsigned>(h), static_cast<unsigned>(kMaxImageBytes >> 20));
        return RowReading::Failed;
    }
    if (r.want == Want::Size) {
        r.width = static_cast<int>(w);
        r.height = static_cast<int>(h);
        return RowReading::Done;
    }
    if (r.want == Want::Rows) {
        if (w != static_cast<png_uint_32>(r.width) || h != static_cast<png_uint_32>(r.height)) {
            std::snprintf(r.message, sizeof r.message, "the picture is %ux%u, not %dx%d", static_cast<unsigned>(w),
                          static_cast<unsigned>(h), r.width, r.height);
            return RowReading::Failed;
        }
        // Passes of an interlaced picture each cover the whole picture: no rows to hand on.
        if (interlace != PNG_INTERLACE_NONE) return RowReading::Unsupported;
    }
    toRgba8(png, info, colour, depth);
    if (r.want == Want::Whole) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) {
        std::snprintf(r.message, sizeof r.message, "rows of %zu bytes, not RGBA", png_get_rowbytes(png, info));
        return RowReading::Failed;
    }
    if (r.want == Want::Whole) {
        r.width = static_cast<int>(w);
        r.height = static_cast<int>(h);
        r.whole = static_cast<std::uint8_t*>(std::malloc(rowBytes * h));
        if (!r.whole) png_error(png, "out of memory");
        r.rowPointers = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
        if (!r.rowPointers) png_error(png, "out of memory");
        for (png_uint_32 y = 0; y < h; ++y) r.rowPointers[y] = r.whole + rowBytes * y;
        png_read_image(png, r.rowPointers);
    } else {
        for (int y = 0; y < r.height; y += r.bandRows) {
            const int rows = std::min(r.bandRows, r.height - y);
            for (int k = 0; k < rows; ++k) png_read_row(png, r.band + static_cast<std::size_t>(k) * rowBytes, nullptr);
            if (!(*r.sink)(y, rows, r.band)) {
                r.stopped = true;
                return RowReading::Failed;
            }
        }
    }
    // The end of the picture data (its zlib checksum) and the chunks up to IEND.
    png_read_end(png, nullptr);
    return RowReading::Done;
}

RowReading readGuarded(png_structp png, png_infop info, Reading& r) {
    if (setjmp(png_jmpbuf(png))) return RowReading::Failed;
    return readAll(png, info, r);
}

RowReading readPng(std::span<const std::uint8_t> bytes, const std::string& source, Reading& r, std::string& error) {
    if (bytes.size() >= 8) {
        if (std::string why = pngChunkProblem(bytes); !why.empty()) {
            error = "cannot decode PNG " + source + ": " + why;
            return RowReading::Failed;
        }
    }
    r.data = bytes.data();
    r.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot decode PNG " + source + ": out of memory";
        return RowReading::Failed;
    }
    png_set_read_fn(png, &r, readBytes);
    setRules(png, bytes.size());
    const RowReading result = readGuarded(png, info, r);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result == RowReading::Failed && !r.stopped) {
        error = "cannot decode PNG " + source + ": " + (r.message[0] ? r.message : "unknown reason");
        if (r.warning[0]) error += std::string(" (") + r.warning + ")";
    }
    return result;
}

}  // namespace

bool readPngSize(std::span<const std::uint8_t> bytes, const std::string& source, int& width, int& height,
                 std::string& error) {
    Reading r;
    r.want = Want::Size;
    if (readPng(bytes, source, r, error) != RowReading::Done) return false;
    width = r.width;
    height = r.height;
    return true;
}

bool readPngWhole(std::span<const std::uint8_t> bytes, const std::string& source, int& width, int& height,
                  PixelBuffer& out, std::string& error) {
    Reading r;
    r.want = Want::Whole;
    const RowReading result = readPng(bytes, source, r, error);
    std::free(r.rowPointers);
    if (result != RowReading::Done) {
        std::free(r.whole);
        return false;
    }
    width = r.width;
    height = r.height;
    out = PixelBuffer::adopt(r.whole, static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4,
                             std::free);
    return true;
}

RowReading readPngRows(std::span<const std::uint8_t> bytes, const std::string& source, int width, int height,
                       int bandRows, const PixelRows& sink, std::string& error) {
    if (width <= 0 || height <= 0 || bandRows <= 0) {
        error = "cannot decode PNG " + source + ": no rows to read";
        return RowReading::Failed;
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > kMaxImageBytes) {
        error = "cannot decode PNG " + source + ": larger than a picture may be";
        return RowReading::Failed;
    }
    Reading r;
    r.want = Want::Rows;
    r.width = width;
    r.height = height;
    r.bandRows = std::min(bandRows, height);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(r.bandRows) * static_cast<std::size_t>(width) * 4);
    r.band = band.data();
    r.sink = &sink;
    return readPng(bytes, source, r, error);
}

}  // namespace engine
