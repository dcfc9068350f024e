// What the bare programs do to read a picture as the game's renderer takes it: libpng
// reads the file a band of rows at a time (a quarter of a MiB), expanded to RGBA8, and
// each band is handed on; nothing else.
#pragma once

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

// `start(width, height)` once the header is read, then `band(firstRow, rows, rgba)`
// for each band; either may return false to stop. False when the file does not read
// or a callback stopped.
template <class Start, class Band>
bool readPngBands(const char* file, Start start, Band band) {
    std::FILE* f = std::fopen(file, "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> rows;
    volatile bool ok = false;  // read after a longjmp
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        const int w = static_cast<int>(png_get_image_width(png, info));
        const int h = static_cast<int>(png_get_image_height(png, info));
        const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
        const int perBand = std::max(1, static_cast<int>((std::size_t{256} << 10) / rowBytes));
        rows.resize(static_cast<std::size_t>(perBand) * rowBytes);
        bool going = start(w, h);
        for (int y = 0; going && y < h; y += perBand) {
            const int n = std::min(perBand, h - y);
            for (int k = 0; k < n; ++k) png_read_row(png, rows.data() + static_cast<std::size_t>(k) * rowBytes, nullptr);
            going = band(y, n, rows.data());
        }
        ok = going;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}
