/*
 * Draws a one-line message on a translucent strip over the current render target. A draw goes
 * through two caches: the layout, keyed by text, area, lower limit and screen, and the rendered
 * texture, keyed by text and pixel size. Measuring and rendering share one open font, so the size
 * the layout settles on is normally still open when the texture is made. The renderer must outlive
 * this object, whose destructor destroys the texture.
 */
#include "engine/platform/sdl/sdl_notice.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// The text's height as a share of the game area's height, before the minimum.
constexpr float kHeightShare = 0.024f;
// The widest the strip may be, as a share of the screen's width.
constexpr float kMaxWidthShare = 0.94f;
}  // namespace

SdlNotice::SdlNotice(SDL_Renderer* renderer, Log& log, std::string fontPath)
    : renderer_(renderer), log_(log), fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0)
        log_.error(std::string("notice: SDL_ttf could not start: ") + TTF_GetError());
    else
        ttfInit_ = true;
}

// The font is closed before TTF_Quit, which shuts the library down, and a failed TTF_Init is not
// paired with a quit.
SdlNotice::~SdlNotice() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (font_) TTF_CloseFont(font_);
    if (ttfInit_) TTF_Quit();
}

// Holds one size at a time, so a pointer from an earlier call dangles once another size is asked
// for. A failed open leaves null and is tried again on the next call, but logged once.
TTF_Font* SdlNotice::font(int pixelSize) {
    if (font_ && fontSize_ == pixelSize) return font_;
    if (font_) TTF_CloseFont(font_);
    font_ = ttfInit_ ? TTF_OpenFont(fontPath_.c_str(), pixelSize) : nullptr;
    fontSize_ = pixelSize;
    if (!font_ && ttfInit_ && !warned_) {
        warned_ = true;
        log_.error("notice: cannot open the font " + fontPath_ + ": " + TTF_GetError());
    }
    return font_;
}

SdlNotice::Layout SdlNotice::layout(const std::string& text, Rect area, float below, ScreenSize screen) {
    Layout l;
    const float maxWidth = static_cast<float>(screen.width) * kMaxWidthShare;
    // An area 1080 high gives 25.92, so 26; one 600 high gives 14, raised to 16.
    int size = std::max(kMinPixelSize, static_cast<int>(std::lround(area.height * kHeightShare)));
    int w = 0, h = size;
    for (;;) {
        TTF_Font* f = font(size);
        ++measured_;
        if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) break;
        // Narrow screens take a smaller line, never below the minimum.
        if (static_cast<float>(w) + 1.2f * static_cast<float>(size) <= maxWidth || size <= kMinPixelSize) break;
        --size;
    }
    l.pixelSize = size;
    const float padX = 0.6f * static_cast<float>(size), padY = 0.45f * static_cast<float>(size);
    const float stripW = static_cast<float>(w) + 2.0f * padX, stripH = static_cast<float>(h) + 2.0f * padY;
    const float cx = area.x + area.width * 0.5f;
    // With the area at 0 and 1000 high, size 24 and below 100, the top is max(95, 112) = 112.
    const float top = std::max(area.y + area.height * kTopShare, below + 0.5f * static_cast<float>(size));
    l.strip = Rect{std::round(cx - stripW * 0.5f), std::round(top), std::round(stripW), std::round(stripH)};
    l.text = Rect{l.strip.x + padX, l.strip.y + padY, static_cast<float>(w), static_cast<float>(h)};
    return l;
}

bool SdlNotice::render(const std::string& text, int pixelSize) {
    // A failed render leaves no texture, so the same text is tried again next time.
    if (texture_ && text == text_ && pixelSize == textSize_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    text_ = text;
    textSize_ = pixelSize;
    TTF_Font* f = font(pixelSize);
    SDL_Surface* surface = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (!surface) return false;
    texture_ = SDL_CreateTextureFromSurface(renderer_, surface);
    width_ = surface->w;
    height_ = surface->h;
    SDL_FreeSurface(surface);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_ != nullptr;
}

void SdlNotice::draw(const std::string& text, Rect area, float below, ScreenSize screen) {
    if (text.empty()) return;
    if (!laid_ || laid_->text != text || laid_->area != area || laid_->below != below || laid_->screen != screen) {
        if (!laid_) laid_ = Laid{};
        laid_->layout = layout(text, area, below, screen);
        laid_->text = text;
        laid_->area = area;
        laid_->below = below;
        laid_->screen = screen;
    }
    const Layout& l = laid_->layout;
    // A clip left on the renderer would cut the strip off.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const SDL_Rect strip{static_cast<int>(l.strip.x), static_cast<int>(l.strip.y), static_cast<int>(l.strip.width),
                         static_cast<int>(l.strip.height)};
    SDL_SetRenderDrawColor(renderer_, 24, 24, 28, 220);
    SDL_RenderFillRect(renderer_, &strip);
    SDL_SetRenderDrawColor(renderer_, 250, 250, 250, 200);
    SDL_RenderDrawRect(renderer_, &strip);
    if (!render(text, l.pixelSize)) return;
    const SDL_Rect dst{static_cast<int>(std::lround(l.text.x)), static_cast<int>(std::lround(l.text.y)), width_,
                       height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

}  // namespace engine
