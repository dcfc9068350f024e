/*
 * Packs pictures into the smallest power-of-two canvas that takes them all and records where each
 * one landed. packFolder gathers and orders the PNGs, loads each with its sidecar values and hands
 * the list to packAtlas, then writes the image and after it the index. packAtlas checks its input,
 * makes one rectangle per picture and tries sizes from candidateSizes through tryPack until one
 * fits, then copies the pixels. The rectangles are shared state: tryPack leaves the positions in
 * them, and their ids lead back to the input pictures. A failure at any stage returns nullopt with
 * the reason in `error`.
 */
#include "tools/atlas_pack/atlas_pack.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <cctype>
#include <set>
#include <tuple>

#include <stb_rect_pack.h>

#include "engine/assets/image.h"

namespace engine {

namespace {

struct Size {
    int w, h;
};

// Power-of-two sizes that could hold pictures of the given largest extent and total
// area, smallest area first, squares before rectangles of the same area.
std::vector<Size> candidateSizes(int needW, int needH, std::int64_t area, int maxSize) {
    std::vector<Size> sizes;
    // Both loops leave before doubling past maxSize, so the product cannot overflow int however
    // large the bound is.
    for (int w = 1; w <= maxSize; w *= 2) {
        for (int h = 1; h <= maxSize; h *= 2) {
            if (w >= needW && h >= needH && std::int64_t{w} * h >= area) sizes.push_back({w, h});
            if (h > maxSize / 2) break;
        }
        if (w > maxSize / 2) break;
    }
    // Two pictures of 100x60 need 12000 pixels: 128x64 is too small, 128x128 and 256x64 tie at
    // 16384, and the square wins with skew 1 against 4. Next come 256x128 and 128x256, where the
    // negated width puts the wider one first.
    auto key = [](Size s) {
        const std::int64_t a = std::int64_t{s.w} * s.h;
        const int skew = s.w > s.h ? s.w / s.h : s.h / s.w;
        return std::tuple{a, skew, -s.w};  // wider before taller at equal skew
    };
    std::sort(sizes.begin(), sizes.end(), [&](Size a, Size b) { return key(a) < key(b); });
    return sizes;
}

// True only when every rectangle found a place; x and y are then valid. With padding 2, two
// pictures 63 wide fit side by side in 128, because 65 + 65 equals the target width of 130.
bool tryPack(std::vector<stbrp_rect>& rects, Size size, int padding) {
    // The target is larger by the padding, so pictures at the right and bottom edges
    // do not pay for a gap that nothing follows.
    const int targetW = size.w + padding;
    const int targetH = size.h + padding;
    // One node per column of the target lets stb_rect_pack work with exact widths; with fewer it
    // may round widths up. The nodes are needed only during this call.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(targetW));
    stbrp_context context;
    stbrp_init_target(&context, targetW, targetH, nodes.data(), targetW);
    for (auto& r : rects) r.was_packed = 0;
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

std::optional<PackedAtlas> packAtlas(const std::vector<PackPicture>& pictures, const PackOptions& options,
                                     std::string& error) {
    // At the upper bound the RGBA buffer is 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (options.maxSize < 1 || options.maxSize > 16384) {
        error = "--max-size must lie between 1 and 16384";
        return std::nullopt;
    }
    if (options.padding < 0 || options.padding > 256) {
        error = "--padding must lie between 0 and 256";
        return std::nullopt;
    }
    // Written as a negated comparison so that NaN is refused as well.
    if (!(options.pixelsPerUnit > 0.0f)) {
        error = "--ppu must be positive";
        return std::nullopt;
    }
    if (pictures.empty()) {
        error = "no pictures to pack";
        return std::nullopt;
    }
    // Atlas sides are powers of two; the largest allowed one bounds every picture.
    int limit = 1;
    while (limit <= options.maxSize / 2) limit *= 2;
    std::set<std::string> names;
    std::vector<stbrp_rect> rects;
    int needW = 1, needH = 1;
    std::int64_t area = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PackPicture& p = pictures[i];
        if (!p.image || p.image->width <= 0 || p.image->height <= 0) {
            error = "picture \"" + p.name + "\" has no pixels";
            return std::nullopt;
        }
        if (!names.insert(p.name).second) {
            error = "two pictures are named \"" + p.name + "\"";
            return std::nullopt;
        }
        // Compared with the rounded-down limit, not maxSize: with maxSize 3000 the limit is 2048,
        // so a picture 2500 wide is refused here.
        if (p.image->width > limit || p.image->height > limit) {
            error = "picture \"" + p.name + "\" (" + std::to_string(p.image->width) + "x" +
                    std::to_string(p.image->height) + ") is larger than the largest atlas side " +
                    std::to_string(limit);
            return std::nullopt;
        }
        // The padding is added to the right and bottom only, so the packed x and y are the
        // picture's own top left corner.
        stbrp_rect r{};
        r.id = static_cast<int>(i);
        r.w = p.image->width + options.padding;
        r.h = p.image->height + options.padding;
        rects.push_back(r);
        needW = std::max(needW, p.image->width);
        needH = std::max(needH, p.image->height);
        // Padding is left out, which makes this a lower bound: no workable size is skipped, but a
        // size that passes the area test can still fail to pack.
        area += std::int64_t{p.image->width} * p.image->height;
    }

    // Each try overwrites the positions in rects, so the loop must stop at the first success for
    // them to match the chosen size.
    std::optional<Size> chosen;
    for (Size s : candidateSizes(needW, needH, area, limit)) {
        if (tryPack(rects, s, options.padding)) {
            chosen = s;
            break;
        }
    }
    if (!chosen) {
        error = std::to_string(pictures.size()) + " pictures do not fit into " + std::to_string(limit) + "x" + std::to_string(limit) + " with padding " + std::to_string(options.padding);
        return std::nullopt;
    }

    PackedAtlas out;
    out.image.width = chosen->w;
    out.image.height = chosen->h;
    // The zero fill is what makes the gaps and unused corners transparent, since only picture
    // pixels are copied over it.
    out.image.rgba.assign(static_cast<std::size_t>(chosen->w) * static_cast<std::size_t>(chosen->h) * 4, 0);
    out.image.id = nextTextureId();
    // Sized up front because entries are filled by rectangle id, which keeps the input order
    // whatever order rects is in.
    out.index.sprites.resize(pictures.size());
    for (const stbrp_rect& r : rects) {
        const auto i = static_cast<std::size_t>(r.id);
        const PackPicture& p = pictures[i];
        const Texture& src = *p.image;
        const std::size_t rowBytes = static_cast<std::size_t>(src.width) * 4;
        for (int y = 0; y < src.height; ++y) {
            const std::size_t from = static_cast<std::size_t>(y) * rowBytes;
            // In an atlas 128 wide, row 1 of a picture at x 10, y 4 starts at byte (5 * 128 + 10)
            // * 4 = 2600.
            const std::size_t to = (static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(chosen->w) +
                                    static_cast<std::size_t>(r.x)) * 4;
            std::memcpy(out.image.rgba.data() + to, src.rgba.data() + from, rowBytes);
        }
        AtlasEntry& e = out.index.sprites[i];
        e.name = p.name;
        e.x = r.x;
        e.y = r.y;
        // Taken from the picture, because r.w and r.h include the padding.
        e.w = src.width;
        e.h = src.height;
        e.pivot = p.meta.pivot;
        e.pixelsPerUnit = p.meta.pixelsPerUnit;
    }
    return out;
}

std::optional<PackedAtlas> packFolder(const std::filesystem::path& inputFolder,
                                      const std::filesystem::path& outputIndex, const PackOptions& options,
                                      std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(inputFolder, ec)) {
        error = "input folder not found: " + inputFolder.string();
        return std::nullopt;
    }
    const fs::path outputFolder = outputIndex.parent_path().empty() ? fs::path(".") : outputIndex.parent_path();
    if (outputIndex.filename().empty() || outputIndex.stem().empty()) {
        error = "output index needs a file name: " + outputIndex.string();
        return std::nullopt;
    }
    // The folders are compared as file system objects, so another spelling or a symbolic link to
    // the input is caught too. A folder that does not exist yet cannot be the input.
    if (fs::exists(outputFolder, ec) && fs::equivalent(outputFolder, inputFolder, ec)) {
        // The atlas image would be read back as an input the next time.
        error = "the output must not be written into the input folder " + inputFolder.string();
        return std::nullopt;
    }

    std::vector<fs::path> files;
    // Subfolders are not entered.
    for (fs::directory_iterator it(inputFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".png" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) {
        error = "cannot list " + inputFolder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting keeps the packing and the index order repeatable.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    if (files.empty()) {
        error = "no .png files in " + inputFolder.string();
        return std::nullopt;
    }

    std::vector<PackPicture> pictures;
    for (const fs::path& file : files) {
        PackPicture p;
        p.name = file.stem().string();
        p.image = loadPng(file, error);
        if (!p.image) return std::nullopt;
        // Set before the sidecar is read, so that a value given there replaces the option.
        p.meta.pixelsPerUnit = options.pixelsPerUnit;
        if (!readSpriteMetaSidecar(file, p.meta, error)) return std::nullopt;
        pictures.push_back(std::move(p));
    }

    std::optional<PackedAtlas> packed = packAtlas(pictures, options, error);
    if (!packed) return std::nullopt;

    fs::create_directories(outputFolder, ec);
    // For "out/ui.spriteatlas" the index stores just "ui.png", relative to its own folder, while
    // source holds the path with the folder.
    const std::string imageName = outputIndex.stem().string() + ".png";
    packed->index.image = imageName;
    packed->image.source = (outputFolder / imageName).string();
    // Written first, so a failed image write leaves an existing index untouched.
    if (!writePng(outputFolder / imageName, packed->image, error)) return std::nullopt;
    std::ofstream out(outputIndex, std::ios::binary | std::ios::trunc);
    out << atlasIndexToJson(packed->index).dump(2) << '\n';
    // Buffered write errors may show only on flushing, so this must come before the test of the
    // stream.
    out.flush();
    if (!out) {
        error = "cannot write " + outputIndex.string();
        return std::nullopt;
    }
    return packed;
}

}  // namespace engine
