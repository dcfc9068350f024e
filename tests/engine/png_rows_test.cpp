// Pictures read a band of rows at a time on their way to the renderer: every kind of
// PNG gives the same pixels as the whole-picture decoder, a damaged file is refused by
// both alike with an error naming the file, a chunk claiming more than a picture may
// hold allocates nothing of that size, and a texture streamed from its file ends as one
// whose pixels were dropped (the opacity mask made band by band).
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>

#include <array>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/image.h"
#include "engine/assets/png_rows.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds small PNG files in memory with libpng and zlib, reads them with decodePng, with
// readPngRows and through textures that stream their pixels, and compares the results. encode
// makes a sound file from a Kind; chunksOf takes one apart, a test edits a chunk, and fileOf joins
// the chunks with fresh checksums, so that just the intended damage remains. readRows gathers what
// the row reader hands over in a Bands, both the pixels and how they were cut. The last tests use
// a source written in code, and a file replaced between two readings, to check when a texture
// makes its opacity mask, decodes again or refuses.
struct Kind {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_*
    int depth;
    // With a palette it gives the first entries an alpha; with grey or RGB it names one colour
    // that counts as transparent.
    bool transparentColour = false;  // a tRNS chunk
    bool interlaced = false;
};

// A PNG of `kind`, 13 x 11, whose samples run through the depth's range and differ
// from pixel to pixel and channel to channel.
std::vector<std::uint8_t> encode(const Kind& kind, int width = 13, int height = 11) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The structures are freed, the test is marked as failed and an empty file is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "could not write the " << kind.name << " fixture";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            // The callback is a plain C function pointer and cannot capture, so it gets `out` back
            // through the io pointer given above.
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The largest sample of the depth, 15 for 4 bits and 65535 for 16. For a palette it is also
    // the last index, hence max + 1 entries.
    const int max = (1 << kind.depth) - 1;
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(static_cast<std::size_t>(max) + 1);
        // The casts wrap at 256: entry 7 has red 7 * 37 = 259, stored as 3.
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                          static_cast<png_byte>(i * 5)};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparentColour) {
            // Fewer entries than colours: the rest are opaque.
            const png_byte alpha[] = {0, 128, 255};
            // tRNS may not have more entries than the palette: at depth 1 there are two colours,
            // so min(3, 2) writes two.
            png_set_tRNS(png, info, alpha, std::min(3, max + 1), nullptr);
        }
    } else if (kind.transparentColour) {
        png_color_16 colour{};
        // The same value the pixel loop below puts on some diagonals, 85 at depth 8 and 1 at depth
        // 2, so that transparent pixels do occur.
        colour.red = colour.green = colour.blue = colour.gray = static_cast<png_uint_16>(max / 3);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int bits = kind.depth * channels;
    // A row is rounded up to whole bytes: 13 pixels of 1 bit take (13 + 7) / 8 = 2. The bytes
    // start at zero, which the |= for packed samples relies on.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                            std::vector<png_byte>((static_cast<std::size_t>(width) * bits + 7) / 8));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Every so often exactly the transparent colour's value, else spread out.
                int v = max / 3;
                // Where x + y is a multiple of 5, as at (5, 0) or (4, 1), all the channels keep
                // max / 3; a colour matches tRNS only if every channel does.
                if ((x + y) % 5 != 0) {
                    v = (x * 7 + y * 13 + c * 29) % (max + 1);
                    // The plain sum reaches at most 84 + 130 + 87 = 301 in a 13 x 11 picture,
                    // which would leave the high byte of a 16-bit sample at 0 or 1. The product
                    // wraps as an unsigned number, and the shift and remainder spread it over the
                    // depth's whole range.
                    if (kind.depth >= 8)
                        v = static_cast<int>((v * 2654435761u >> 7) % (static_cast<unsigned>(max) + 1));
                }
                // The last channel of these types is alpha. Every third column is made fully
                // opaque, so the later comparison of opaqueAt meets both answers.
                if (c == channels - 1 && (kind.colour & PNG_COLOR_MASK_ALPHA) && x % 3 == 0) v = max;
                const std::size_t bit = static_cast<std::size_t>((x * channels + c) * kind.depth);
                png_byte* row = rows[static_cast<std::size_t>(y)].data();
                if (kind.depth == 16) {
                    // PNG stores 16-bit samples high byte first; the cast on the next line keeps
                    // the low eight bits.
                    row[bit / 8] = static_cast<png_byte>(v >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(v);
                } else {
                    // Samples narrower than a byte are packed from the high bits down. At depth 2,
                    // x = 5 starts at bit 10: byte 1, shifted by 8 - 2 - 2 = 4. At depth 8 the
                    // shift is 0.
                    row[bit / 8] |= static_cast<png_byte>(v << (8 - kind.depth - bit % 8));
                }
            }
    // libpng takes a table of row pointers. They point into `rows`, which must stay unchanged
    // until the image is written.
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Bands {
    // The RGBA bytes of the bands, joined in the order they came.
    std::vector<std::uint8_t> pixels;
    std::vector<std::pair<int, int>> bands;  // first row, rows
};

// Appends to `got`, so callers pass a fresh one for each reading. The sink accepts every band, so
// a Failed result here comes from the reader and not from a stop; the name fixture.png is what the
// tests look for in the error.
RowReading readRows(const std::vector<std::uint8_t>& bytes, int width, int height, int bandRows, Bands& got,
                    std::string& error) {
    return readPngRows(
        bytes, "fixture.png", width, height, bandRows,
        [&](int first, int rows, const std::uint8_t* rgba) {
            got.bands.emplace_back(first, rows);
            got.pixels.insert(got.pixels.end(), rgba, rgba + static_cast<std::size_t>(rows) * width * 4);
            return true;
        },
        error);
}

TEST(PngRows, GiveTheWholeDecodersPixelsForEveryKindOfPng) {
    const Kind kinds[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8},
        {"RGB 8, transparent colour", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGB 16, transparent colour", PNG_COLOR_TYPE_RGB, 16, true},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2, transparent colour", PNG_COLOR_TYPE_GRAY, 2, true},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 8, transparent colour", PNG_COLOR_TYPE_GRAY, 8, true},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"palette 1, transparent entries", PNG_COLOR_TYPE_PALETTE, 1, true},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette 8, transparent entries", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"interlaced RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false, true},
        {"interlaced palette 8", PNG_COLOR_TYPE_PALETTE, 8, true, true},
    };
    const fs::path folder = fs::path(::testing::TempDir()) / "escape-png-rows";
    fs::create_directories(folder);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<std::uint8_t> bytes = encode(kind);
        std::string error;
        std::shared_ptr<Texture> whole = decodePng(bytes, kind.name, error);
        ASSERT_NE(whole, nullptr) << error;
        const std::vector<std::uint8_t> expected(whole->rgba.begin(), whole->rgba.end());

        Bands got;
        const RowReading read = readRows(bytes, 13, 11, 3, got, error);
        // Adam7 spreads a picture over seven passes, so full rows are not ready from top to
        // bottom. The row reader must say so before it hands over a band, while the streamed
        // texture below must still give all the pixels.
        if (kind.interlaced) {
            EXPECT_EQ(read, RowReading::Unsupported);
            EXPECT_TRUE(got.bands.empty());
        } else {
            ASSERT_EQ(read, RowReading::Done) << error;
            EXPECT_EQ(got.pixels, expected);
            // 11 rows in bands of 3 leave a shorter last band of 2.
            const std::vector<std::pair<int, int>> bands = {{0, 3}, {3, 3}, {6, 3}, {9, 2}};
            EXPECT_EQ(got.bands, bands);
        }

        // Through a texture opened from its file, interlaced or not.
        const fs::path file = folder / (std::string(kind.name) + ".png");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before openPng reads the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        std::shared_ptr<Texture> opened = openPng(file, error);
        ASSERT_NE(opened, nullptr) << error;
        std::vector<std::uint8_t> streamed;
        ASSERT_TRUE(opened->streamPixels(
            [&](int, int rows, const std::uint8_t* rgba) {
                streamed.insert(streamed.end(), rgba, rgba + static_cast<std::size_t>(rows) * 13 * 4);
                return true;
            },
            &error))
            << error;
        EXPECT_EQ(streamed, expected);
        EXPECT_TRUE(opened->pixelsDropped()) << "nothing kept but the opacity mask";
        // `opened` answers from its mask and `whole`, which was not streamed, serves as the
        // reference.
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(opened->opaqueAt(x, y), whole->opaqueAt(x, y)) << x << "," << y;
    }
}

TEST(PngRows, BrokenFilesGiveAnErrorNamingTheFile) {
    const std::vector<std::uint8_t> good = encode({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8});
    // The first IDAT's data: past the signature and IHDR (8 + 25 bytes) and its own
    // length and type.
    const std::size_t idat = 8 + 25 + 8;
    // Guards the offset: with another chunk ahead of IDAT, the damage below would land in the
    // wrong place.
    ASSERT_EQ(std::string(good.begin() + idat - 4, good.begin() + idat), "IDAT");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height;
    };
    std::vector<std::uint8_t> flipped = good, cut(good.begin(), good.begin() + idat + 20), noise(200, 0x5a);
    // Inside the compressed data, past the two-byte zlib header. The chunk's stored checksum is
    // left as it was, so it no longer fits either.
    flipped[idat + 10] ^= 0xff;
    // The last case is an undamaged 13 x 11 file asked for as 12 x 11, so nothing but the size
    // check can refuse it.
    const Case cases[] = {{"a changed byte in the picture data", flipped, 13, 11},
                          {"the file cut inside the picture data", cut, 13, 11},
                          {"not a PNG at all", noise, 13, 11},
                          {"another size than expected", good, 12, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bands got;
        std::string error;
        EXPECT_EQ(readRows(c.bytes, c.width, c.height, 4, got, error), RowReading::Failed);
        EXPECT_NE(error.find("fixture.png"), std::string::npos) << error;
    }

    // A sink that stops ends the reading there; that is no fault of the file.
    int bands = 0;
    std::string error;
    // Returns true for the first band and false for the second. Bands of 4 would make three (4, 4
    // and 3 rows), so a count of 2 shows that the third was not handed over.
    EXPECT_EQ(readPngRows(good, "fixture.png", 13, 11, 4, [&](int, int, const std::uint8_t*) { return ++bands < 2; },
                          error),
              RowReading::Failed);
    EXPECT_EQ(bands, 2);
    // The result is Failed, as for a broken file; the empty error is what tells the two apart.
    EXPECT_EQ(error, "");
}

// ---- damaged files: the whole decoder and the reader by rows agree ----

struct Chunk {
    // Must be four characters: fileOf writes the string whole but takes the checksum over four
    // bytes.
    std::string type;
    std::vector<std::uint8_t> data;
    std::uint32_t crcFlip = 0;  // bits flipped in the stored checksum
};

// Reads four bytes, highest first: 00 00 00 0d gives 13. Each is widened to unsigned before the
// shift, since a byte promoted to int could run into the sign bit when shifted by 24.
std::uint32_t be32At(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The inverse of be32At: the cast keeps the low eight bits after each shift, so the highest byte
// goes out first.
void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Splits a file into chunks and leaves out the stored lengths and checksums, which fileOf makes
// again. It takes each length field at its word, so `png` must be a whole file such as encode
// returns.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32At(png.data() + at);
        Chunk c{std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                std::vector<std::uint8_t>(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                          png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
        chunks.push_back(std::move(c));
        // Length, type and checksum take 12 bytes besides the data: IHDR with its 13 bytes runs
        // from 8 to 33.
        at += 12 + length;
    }
    return chunks;
}

// The file of `chunks`, each with its checksum made right (then flipped as it says).
std::vector<std::uint8_t> fileOf(const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& c : chunks) {
        putBe32(out, static_cast<std::uint32_t>(c.data.size()));
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        // A PNG checksum covers the type and the data but not the length; the second call carries
        // on from the first one's value.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.type.data()), 4);
        // crc32 returns its start value when given a null pointer, and an empty vector may have
        // one. Without the test, a chunk with no data, such as IEND, could lose the part already
        // summed over its type.
        if (!c.data.empty()) crc = crc32(crc, c.data.data(), static_cast<uInt>(c.data.size()));
        putBe32(out, static_cast<std::uint32_t>(crc) ^ c.crcFlip);
    }
    return out;
}

// Gives the first chunk of that type, which must be present. The reference points into the vector,
// so inserting or removing chunks makes it invalid.
Chunk& chunkNamed(std::vector<Chunk>& chunks, const char* type) {
    auto it = std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.type == type; });
    EXPECT_NE(it, chunks.end()) << type;
    return *it;
}

// The picture data as one IDAT chunk, compressed from `raw` (filter bytes and rows).
// `finish` false ends the stream at a flush point, without its last block and checksum.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw, bool finish = true) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    // deflateBound covers a stream finished in one call; the extra 64 bytes leave room for what a
    // flush adds.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // There is no loop, so one call has to take all the input: finishing reports Z_STREAM_END, a
    // flush just Z_OK.
    EXPECT_EQ(deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH), finish ? Z_STREAM_END : Z_OK);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Undoes the compression of a complete stream. The 64 KiB buffer is ample for these fixtures: 11
// rows of a filter byte and 13 * 4 sample bytes make 583 bytes. uncompress sets `size` to the real
// length, to which the buffer is then cut.
std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream) {
    std::vector<std::uint8_t> out(1 << 16);
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(size);
    return out;
}

// A picture's signature and header, then a chunk of `type` claiming 2 GB, of which the
// file holds a few bytes: libpng's own crashers are of this kind.
std::vector<std::uint8_t> hugeChunk(const std::vector<std::uint8_t>& png, const char* type) {
    std::vector<std::uint8_t> bytes(png.begin(), png.begin() + 8 + 25);
    // 2147483632, a little below the largest length PNG allows (2^31 - 1), so the field itself is
    // well formed and a reader has to refuse the claim for its size.
    putBe32(bytes, 0x7ffffff0);
    bytes.insert(bytes.end(), type, type + 4);
    bytes.resize(bytes.size() + 24, 'x');
    return bytes;
}

TEST(PngDecoders, AgreeOnEveryDamagedFileAndSayWhy) {
    const std::vector<std::uint8_t> rgba = encode({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8});
    const std::vector<std::uint8_t> keyed = encode({"RGB 8, transparent colour", PNG_COLOR_TYPE_RGB, 8, true});
    const std::vector<Chunk> good = chunksOf(rgba);
    // The cases take good[1] as the whole picture data, which holds only with a single IDAT.
    ASSERT_EQ(good.size(), 3u) << "IHDR, one IDAT, IEND";
    const std::vector<std::uint8_t> raw = inflated(good[1].data);
    std::string error;
    const std::shared_ptr<Texture> undamaged = decodePng(rgba, "good.png", error);
    ASSERT_NE(undamaged, nullptr) << error;
    const std::vector<std::uint8_t> intact(undamaged->rgba.begin(), undamaged->rgba.end());

    // Edits a copy, so that one case's damage does not reach the next.
    auto edited = [&](const std::vector<Chunk>& from, auto edit) {
        std::vector<Chunk> chunks = from;
        edit(chunks);
        return fileOf(chunks);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // a part of the refusal; null: both decode it alike
    };
    // Because fileOf makes the chunk checksums again, damage inside a chunk gets past that check
    // and is met further in. The last byte of IDAT, for instance, belongs to the zlib stream's own
    // checksum, so changing it brings zlib's complaint and not a CRC error.
    const Case cases[] = {
        {"a wrong IHDR checksum", edited(good, [](auto& c) { chunkNamed(c, "IHDR").crcFlip = 1; }), "IHDR: CRC error"},
        {"a wrong IDAT checksum", edited(good, [](auto& c) { chunkNamed(c, "IDAT").crcFlip = 0x100; }),
         "IDAT: CRC error"},
        {"a wrong zlib checksum",
         edited(good, [](auto& c) { chunkNamed(c, "IDAT").data.back() ^= 1; }), "incorrect data check"},
        {"a chunk type that is not letters",
         edited(good, [](auto& c) { c.insert(c.begin() + 1, Chunk{"ab1d", {1, 2, 3}}); }), "invalid chunk type"},
        {"RGB at bit depth 1",
         edited(good,
                [](auto& c) {
                    // Width and height fill the first eight bytes of the header's data, then come
                    // depth and colour type. PNG allows RGB at 8 and 16 bits alone. The picture
                    // data is remade to fit the new row size, so that the combination is the one
                    // thing wrong.
                    Chunk& header = chunkNamed(c, "IHDR");
                    header.data[8] = 1;  // bit depth
                    header.data[9] = 2;  // RGB
                    // 13 pixels of 3 bits: 5 bytes a row and the filter byte.
                    chunkNamed(c, "IDAT").data = deflated(std::vector<std::uint8_t>(6 * 11, 0));
                }),
         "Invalid color type/bit depth combination"},
        {"a zlib stream without its end",
         edited(good, [&](auto& c) { chunkNamed(c, "IDAT").data = deflated(raw, false); }), "Not enough image data"},
        {"a transparent colour with a wrong checksum",
         edited(chunksOf(keyed), [](auto& c) { chunkNamed(c, "tRNS").crcFlip = 1 << 20; }), "tRNS: CRC error"},
        {"a text chunk claiming 2 GB", hugeChunk(rgba, "tEXt"), "a chunk claims 2147483632 bytes"},
        {"an empty IDAT before the data, as the format allows",
         edited(good, [](auto& c) { c.insert(c.begin() + 1, Chunk{"IDAT", {}}); }), nullptr},
        {"an unknown ancillary chunk, intact", edited(good, [](auto& c) { c.insert(c.begin() + 1, Chunk{"prVt", {9}}); }),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string wholeError, rowsError;
        std::shared_ptr<Texture> whole = decodePng(c.bytes, "fixture.png", wholeError);
        Bands got;
        const RowReading read = readRows(c.bytes, 13, 11, 4, got, rowsError);
        if (!c.reason) {
            ASSERT_NE(whole, nullptr) << wholeError;
            ASSERT_EQ(read, RowReading::Done) << rowsError;
            EXPECT_EQ(got.pixels, std::vector<std::uint8_t>(whole->rgba.begin(), whole->rgba.end()));
            // Agreement alone would not show a fault that both decoders share, so the pixels are
            // also held against the undamaged picture.
            EXPECT_EQ(got.pixels, intact) << "the same picture as the file without the oddity";
            continue;
        }
        EXPECT_EQ(whole, nullptr) << "the whole decoder drew it";
        EXPECT_EQ(read, RowReading::Failed) << "the reader by rows drew it";
        // Both messages must name the file in the same words and carry the same reason, whichever
        // decoder refused.
        for (const std::string& why : {wholeError, rowsError}) {
            EXPECT_NE(why.find("cannot decode PNG fixture.png: "), std::string::npos) << why;
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
}

// gcc says AddressSanitizer is on by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define ESCAPE_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test has an #if of its own because a preprocessor without __has_feature could not
// parse the call within a joint condition.
#define ESCAPE_HAS_ASAN 1
#endif
#endif

#if defined(ESCAPE_HAS_ASAN)
// The sanitizer's allocation hooks (its runtime has them; gcc ships no header for them):
// the largest single allocation made while `watching`.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
// Atomic because the hook runs on whichever thread allocates.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};
#endif

TEST(PngDecoders, AChunkClaimingGigabytesAllocatesNothingOfItsSize) {
#if defined(ESCAPE_HAS_ASAN)
    // Static, so that repeating the test in one process does not install the hooks again.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t size) {
            // Must not allocate, since that would call the hook from within itself.
            if (watching && size > largest) largest = size;
        },
        [](const volatile void*) {});
    ASSERT_NE(installed, 0);
    const std::vector<std::uint8_t> good = encode({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8});
    // A chunk of each sort libpng reads into memory, and the picture data.
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "pCAL", "eXIf", "juNK", "IDAT"}) {
        SCOPED_TRACE(type);
        const std::vector<std::uint8_t> bytes = hugeChunk(good, type);
        largest = 0;
        // Covers the reading alone; building the file and gtest's own messages are not measured.
        watching = true;
        Bands got;
        std::string error;
        const RowReading read = readRows(bytes, 13, 11, 4, got, error);
        watching = false;
        EXPECT_EQ(read, RowReading::Failed);
        EXPECT_NE(error.find("fixture.png"), std::string::npos) << error;
        // The limit of 1 MiB lies far above the 13 * 11 * 4 = 572 bytes of the picture and far
        // below the 2147483632 claimed.
        EXPECT_LT(largest.load(), std::size_t{1} << 20) << "bytes allocated at once";
    }
#else
    GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
#endif
}

// Hands a picture over one row at a time, so that mask words span bands; counts its
// decodings and fails when told to.
class RowByRow final : public PixelSource {
public:
    // Streaming is expected to go through decodeRows; a call here fails, and the checks on
    // streamPixels would show it.
    bool decode(int, int, PixelBuffer&, std::string& error) const override {
        error = "not used";
        return false;
    }
    bool decodeRows(int width, int height, const PixelRows& sink, std::string& error) const override {
        // Counted before anything can fail, so failed and stopped decodings are included.
        ++decodings;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
        for (int y = 0; y < height; ++y) {
            // Checked before the row is handed over: with failAtRow at 2, the sink has already had
            // rows 0 and 1.
            if (y == failAtRow) {
                error = "broken at row " + std::to_string(y);
                return false;
            }
            for (int x = 0; x < width; ++x) {
                // 254 is one short of opaque, so the mask must count nothing below 255. Column 65
                // lies past the first 64 pixels, beyond the first mask word of the row.
                row[static_cast<std::size_t>(x) * 4 + 3] = x == 65 && y == 1 ? 254 : 255;
            }
            // A stop by the sink leaves `error` untouched, unlike the failure above.
            if (!sink(y, 1, row.data())) return false;
        }
        return true;
    }
    // Mutable because decodeRows is const.
    mutable int decodings = 0;
    // -1 matches no row, so the source succeeds until a test sets it.
    int failAtRow = -1;
};

TEST(StreamedPixels, MakeTheOpacityMaskBandByBandAndFailOnce) {
    // 70 x 3: more than one mask word a row, opaque but for (65, 1).
    auto source = std::make_shared<RowByRow>();
    auto texture = std::make_shared<Texture>();
    texture->width = 70;
    texture->height = 3;
    texture->source = "rows";
    texture->pixelSource = source;

    // A sink that stops is not the source failing: the next try decodes again.
    int calls = 0;
    // Stops at the second of three rows, so the mask would be incomplete.
    EXPECT_FALSE(texture->streamPixels([&](int, int, const std::uint8_t*) { return ++calls < 2; }));
    EXPECT_TRUE(texture->reloadable());
    EXPECT_FALSE(texture->pixelsDropped()) << "no mask from a part of the picture";
    ASSERT_TRUE(texture->streamPixels([](int, int, const std::uint8_t*) { return true; }));
    EXPECT_TRUE(texture->pixelsDropped());
    struct Case {
        Rect rect;
        bool opaque;
    };
    // A Rect is x, y, width, height. {0, 0, 65, 3} ends at column 64, just before the soft pixel,
    // and {66, 0, 4, 3} begins just after it; {64, 0, 3, 3} covers columns 64 to 66 and so takes
    // it in.
    const Case cases[] = {{{0, 0, 65, 3}, true}, {{64, 0, 3, 3}, false}, {{66, 0, 4, 3}, true},
                          {{65, 1, 1, 1}, false}, {{65, 2, 5, 1}, true}, {{0, 0, 70, 3}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Sprite("part", texture, c.rect).opaque(), c.opaque) << c.rect.x << "," << c.rect.y;

    // A source that fails is not tried again, and says why the first time.
    source->failAtRow = 2;
    std::string error;
    // Though the mask is already made, streaming needs the pixels and so decodes again, which now
    // fails at the last row.
    EXPECT_FALSE(texture->streamPixels([](int, int, const std::uint8_t*) { return true; }, &error));
    EXPECT_EQ(error, "broken at row 2");
    const int decodings = source->decodings;
    EXPECT_FALSE(texture->streamPixels([](int, int, const std::uint8_t*) { return true; }));
    // The count stands still: the second try was refused without asking the source.
    EXPECT_EQ(source->decodings, decodings);
    EXPECT_FALSE(texture->reloadable());
}

TEST(StreamedPixels, APictureFileChangedToAnotherSizeIsRefused) {
    const fs::path file = fs::path(::testing::TempDir()) / "escape-png-rows-changed.png";
    // Replaces the file under the same name with a sound picture of another width, so that nothing
    // but the size differs in kind.
    auto write = [&](int width) {
        const std::vector<std::uint8_t> bytes = encode({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8}, width, 11);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(13);
    std::string error;
    std::shared_ptr<Texture> texture = openPng(file, error);
    ASSERT_NE(texture, nullptr) << error;
    // Accepts every band, so a false result from streamPixels cannot come from the sink.
    auto any = [](int, int, const std::uint8_t*) { return true; };
    ASSERT_TRUE(texture->streamPixels(any, &error)) << error;
    write(14);  // the second decoding reads the file again
    EXPECT_FALSE(texture->streamPixels(any, &error));
    // The message gives the size found first, then the one the texture was opened with.
    EXPECT_NE(error.find("14x11, not 13x11"), std::string::npos) << error;
}

}  // namespace
