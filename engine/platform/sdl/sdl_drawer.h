// Draws the engine's draw list (render/draw_list.h, the one definition of drawing
// order) with SDL_Renderer: camera clears as filled viewports, sprites and UI images
// as textured quads tinted by their colour (alpha blended), plain-colour images as
// filled quads, and text labels through SdlText, each clipped to its camera's
// viewport. Textures are uploaded once per engine texture and dropped when the
// engine lets go of it. Depends on SDL2 and the engine's draw list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_text.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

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

private:
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* textureFor(const std::shared_ptr<const Texture>& texture);
    void drawQuad(const DrawItem& item, SDL_Texture* texture, float u0, float v0, float u1, float v1);
    void drawText(const DrawItem& item);
    void setClip(const Rect& clip);
    void sweepTextures();

    SDL_Renderer* renderer_;
    Log& log_;
    SdlText text_;
    std::map<std::uint64_t, CachedTexture> textures_;
};

}  // namespace engine
