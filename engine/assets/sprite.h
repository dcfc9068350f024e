// Pictures as the game sees them: a texture (decoded RGBA pixels), a sprite (a named
// rectangle of a texture with a pivot and a scale in pixels per unit) and a sprite
// atlas (sprites by name). A sprite's name stays readable for as long as anything
// holds it, also after the asset loader has released it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/opacity_mask.h"
#include "engine/core/math.h"

namespace engine {

// Pixel bytes of a texture: either its own storage or a buffer adopted from the
// decoder together with the function that frees it, so a decoded picture is not
// copied. Offers the few vector operations the engine and its tools use.
class PixelBuffer {
public:
    using Free = void (*)(void*);

    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer& o) { assign(o.begin(), o.end()); }
    PixelBuffer(PixelBuffer&& o) noexcept { swap(o); }
    PixelBuffer& operator=(PixelBuffer o) noexcept {
        swap(o);
        return *this;
    }
    ~PixelBuffer() { reset(); }

    // Takes `bytes` bytes at `data`, freed with `free` when no longer needed.
    static PixelBuffer adopt(std::uint8_t* data, std::size_t bytes, Free free) {
        PixelBuffer b;
        b.data_ = data;
        b.size_ = bytes;
        b.free_ = free;
        counted(static_cast<std::ptrdiff_t>(bytes));
        return b;
    }

    // Bytes held by every pixel buffer of the process now, and the most there have
    // been since the start: the pictures the engine holds decoded. Main thread only.
    static std::size_t liveBytes();
    static std::size_t peakBytes();
    // Starts the peak again from what is held now, to measure one stretch.
    static void resetPeak();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }
    std::uint8_t* begin() { return data_; }
    std::uint8_t* end() { return data_ + size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

    void resize(std::size_t n) { assign(n, 0); }
    void assign(std::size_t n, std::uint8_t value);
    void assign(const std::uint8_t* first, const std::uint8_t* last);
    // Frees the pixels: the texture keeps its size but has no bytes any more.
    void clear() { reset(); }
    void swap(PixelBuffer& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(free_, o.free_);
    }

private:
    void reset();
    static void counted(std::ptrdiff_t bytes);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    Free free_ = nullptr;  // null: owned storage, freed with delete[]
};

// Takes a picture's pixels a band of rows at a time, top to bottom: the first row, the
// number of rows, and their width * rows * 4 bytes of RGBA (valid during the call).
// False stops the decoding.
using PixelRows = std::function<bool(int firstRow, int rows, const std::uint8_t* rgba)>;

// Where a texture's pixels come from when they are decoded on first use rather than
// when the texture is made: a picture file whose header has been checked. Decoding
// again gives the same pixels, so a front end may give up its copy of a texture it
// has not drawn for a while and have the pixels decoded again when it is drawn next.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    // Fills `out` with width * height RGBA pixels, or says why it cannot.
    virtual bool decode(int width, int height, PixelBuffer& out, std::string& error) const = 0;
    // Hands the pixels to `sink` in bands of rows, holding no more than a band where
    // the source can; this one decodes the whole picture and hands it over at once.
    // False when the source fails (`error` says why) or the sink stops.
    virtual bool decodeRows(int width, int height, const PixelRows& sink, std::string& error) const;
};

struct Texture {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows top to bottom; empty until first use for a texture
    // decoded on demand (ensurePixels), and once the front end has its own copy on the
    // graphics side (dropPixels).
    mutable PixelBuffer rgba;
    std::string source;              // file it came from, for logs
    std::uint64_t id = 0;            // unique per texture; the front end's cache key
    // Set for a texture decoded on demand; empty when the pixels are given at once.
    std::shared_ptr<const PixelSource> pixelSource;
    // A picture the game may show at any moment (a room that a turn brings in): a
    // front end short of room gives up every other picture first, so that showing it
    // never waits for a decode.
    mutable bool keepResident = false;

    bool hasPixels() const {
        return width > 0 && height > 0 &&
               rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    // Decodes the pixels from the pixel source if they are not there. False when there
    // are none to be had: no source, or the source failed (`error` says why, the first
    // time only; a failed source is not tried again).
    bool ensurePixels(std::string* error = nullptr) const;
    // Hands the pixels to `sink` a band of rows at a time: those held, or else decoded
    // from the pixel source band by band without being kept, so that a picture can go
    // to the graphics side without being whole in memory. Afterwards the texture is as
    // after dropPixels. False when there are none to be had (as ensurePixels) or the
    // sink stopped; a source that fails is not tried again.
    bool streamPixels(const PixelRows& sink, std::string* error = nullptr) const;
    // Whether the pixels can be had again after being given up (a pixel source that
    // has not failed).
    bool reloadable() const { return pixelSource && !sourceFailed_; }
    // Whether the pixels were given up with dropPixels (a front end holds them).
    bool pixelsDropped() const { return !hasPixels() && opacity_.complete(); }
    // Whether the pixel is fully opaque; from the pixels (decoding them if need be), or
    // after dropPixels from the mask kept for it. False outside the texture or with
    // neither.
    bool opaqueAt(int x, int y) const;
    // Whether every pixel of [x0, x1) x [y0, y1) is fully opaque, as opaqueAt; false
    // for an empty area or one that leaves the texture.
    bool opaqueIn(int x0, int y0, int x1, int y1) const;
    // Gives up the pixels, keeping which of them are fully opaque, which is all that
    // the engine asks of a texture once it is drawn by the front end (what hides
    // what, for the record of the player's view). Textures do not change otherwise.
    void dropPixels() const;

private:
    mutable OpacityMask opacity_;
    mutable bool sourceFailed_ = false;
};

class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f)
        : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    const std::string& name() const { return name_; }
    // Empty for a name-only sprite (a scene placeholder that atlas substitution replaces).
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    // Rectangle in texture pixels, origin at the texture's top-left corner.
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

    bool released() const { return released_; }
    void markReleased() { released_ = true; }

    // Whether every pixel of the sprite's rectangle is fully opaque, so that drawn at
    // full alpha it hides what lies below. Worked out from the texture's pixels on
    // first use and kept (textures do not change); false without pixels.
    bool opaque() const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    Rect rect_{};
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    bool released_ = false;
    mutable signed char opaque_ = -1;  // unknown until first asked
};

using SpritePtr = std::shared_ptr<Sprite>;

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void add(SpritePtr sprite) {
        std::string key = sprite->name();
        sprites_[key] = std::move(sprite);
    }
    // Empty when the atlas holds no sprite of that name.
    SpritePtr getSprite(const std::string& name) const {
        auto it = sprites_.find(name);
        return it == sprites_.end() ? nullptr : it->second;
    }
    std::size_t spriteCount() const { return sprites_.size(); }
    const std::map<std::string, SpritePtr>& sprites() const { return sprites_; }

private:
    std::string name_;
    std::map<std::string, SpritePtr> sprites_;
};

using AtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace engine
