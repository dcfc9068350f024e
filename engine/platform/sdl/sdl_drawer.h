// Draws the engine's draw list (render/draw_list.h, the one definition of drawing
// order) with SDL_Renderer: camera clears as filled viewports, sprites and UI images
// as textured quads tinted by their colour (alpha blended), plain-colour images as
// filled quads, and text labels through SdlText, each clipped to its camera's
// viewport. Textures are uploaded once per engine texture and dropped when the
// engine lets go of it. Pictures that can be decoded again (read from a file) are
// also given up, least recently drawn first (those marked keepResident last), when
// the uploaded pictures pass the texture budget: a phone keeps what is on screen and
// what was shown lately, not every picture of the game. Depends on SDL2 and the
// engine's draw list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_text.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Log;

class SdlDrawer {
public:
    SdlDrawer(SDL_Renderer* renderer, Log& log, std::string fontPath = SdlText::kDefaultFont);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Draws the list into the current render target (the caller clears it first).
    void draw(const DrawList& list);
    // Forgets the labels (the scene changed; their components are gone).
    void forgetLabels() { text_.clear(); }

    SdlText& text() { return text_; }
    std::size_t textureCount() const { return textures_.size(); }
    // Whether the picture is uploaded now.
    bool holds(const Texture& texture) const;
    // Uploads the picture now, ahead of the frame that first draws it (pictures that
    // arrive behind a loading bar). False with `error` when it cannot be had.
    bool prepare(const std::shared_ptr<const Texture>& texture, std::string& error);

    // Bytes of uploaded pictures (4 a pixel) above which the pictures not drawn in
    // the last frame are given up, oldest first, until they are within it again.
    static constexpr std::size_t kDefaultTextureBudget = std::size_t{120} << 20;
    void setTextureBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t textureBudget() const { return budget_; }
    // Bytes of the pictures uploaded now, and the most there have been.
    std::size_t residentBytes() const { return resident_; }
    std::size_t peakResidentBytes() const { return peakResident_; }
    // Bytes of the pictures the last frame drew from (each counted once, whole), and
    // the most of any frame: what a screen needs held.
    std::size_t onScreenBytes() const { return lastOnScreen_; }
    std::size_t peakOnScreenBytes() const { return peakOnScreen_; }
    // Pictures uploaded since the start, each upload again after being given up counted.
    std::size_t uploads() const { return uploads_; }

private:
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;  // the frame it was last drawn in
        bool reloadable = false;      // its pixels can be decoded again
    };
    SDL_Texture* textureFor(const std::shared_ptr<const Texture>& texture);
    // Makes the texture of a picture not held yet, decoding it if need be; null with
    // `error` (and remembered as failed) when it cannot.
    SDL_Texture* upload(const std::shared_ptr<const Texture>& texture, std::string& error);
    // Quads are gathered into one batch while their texture and clip stay the same,
    // and the batch is drawn in one call when either changes or something else is
    // drawn: the list's order is kept, and a room of one atlas is a handful of calls.
    void drawQuad(const DrawItem& item, SDL_Texture* texture, float u0, float v0, float u1, float v1);
    void flushQuads();
    void drawText(const DrawItem& item);
    void setClip(const Rect& clip);
    void sweepTextures();
    // Gives up pictures not drawn this frame until `incoming` more bytes fit the budget.
    void keepWithinBudget(std::size_t incoming = 0);

    SDL_Renderer* renderer_;
    Log& log_;
    SdlText text_;
    std::map<std::uint64_t, CachedTexture> textures_;
    std::size_t budget_ = kDefaultTextureBudget;
    // During a draw: the clip set on the renderer, and the texture drawn last.
    Rect clip_{};
    bool clipSet_ = false;
    const Texture* lastTexture_ = nullptr;
    SDL_Texture* lastSdlTexture_ = nullptr;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::size_t resident_ = 0;
    std::size_t peakResident_ = 0;
    std::size_t onScreen_ = 0, lastOnScreen_ = 0, peakOnScreen_ = 0;
    std::size_t uploads_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<std::map<std::uint64_t, CachedTexture>::iterator> evictable_;  // kept: no allocation a frame
};

}  // namespace engine
