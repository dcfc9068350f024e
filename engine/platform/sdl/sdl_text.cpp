#include "engine/platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
constexpr int kMaxPixelSize = 512;

int wrapAlignFor(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, Log& log, std::string fontPath)
    : renderer_(renderer), log_(log), fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        log_.error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    ttfInit_ = true;
    if (SDL_RWops* probe = SDL_RWFromFile(fontPath_.c_str(), "rb")) {
        SDL_RWclose(probe);
    } else {
        fontReadable_ = false;
        log_.error("text: cannot read the font " + fontPath_ + "; labels are not drawn (install fonts-ipafont-gothic)");
    }
}

SdlText::~SdlText() {
    clear();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

TTF_Font* SdlText::font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!f && !warned_) {
        warned_ = true;
        log_.error("text: cannot open the font " + fontPath_ + ": " + TTF_GetError());
    }
    fonts_[pixelSize] = f;
    return f;
}

SdlText::Rendered SdlText::get(const Text& text, int pixelSize, int wrapWidth) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    int align = wrapAlignFor(text.alignment());
    Entry& e = entries_[&text];
    e.used = true;
    // The revision moves on colour changes too; only text, size, width and alignment
    // need new glyphs.
    if (e.revision == text.revision() && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth) return e.rendered;
    e.revision = text.revision();
    if (e.rendered.texture && e.text == text.text() && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth &&
        e.alignment == align)
        return e.rendered;
    if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
    e.rendered = {};
    e.text = text.text();
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.alignment = align;
    if (!ok() || e.text.empty()) return e.rendered;
    TTF_Font* f = font(pixelSize);
    if (!f) return e.rendered;
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
    if (!surface) {
        log_.warning("text: cannot render '" + e.text + "': " + TTF_GetError());
        return e.rendered;
    }
    e.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.rendered.width = surface->w;
    e.rendered.height = surface->h;
    SDL_FreeSurface(surface);
    if (e.rendered.texture) SDL_SetTextureBlendMode(e.rendered.texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    return e.rendered;
}

void SdlText::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void SdlText::clear() {
    for (auto& [text, e] : entries_)
        if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
    entries_.clear();
}

}  // namespace engine
