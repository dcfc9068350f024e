/*
 * Labels become textures here, cached under the label's address. get() returns the cached texture
 * while nothing that shapes the glyphs has changed; otherwise it has font() set the one shared
 * face to the size and render() compose the lines on a surface, which it uploads. The cache owns
 * the textures, so a returned handle lasts only until its label is rendered again, swept or
 * cleared. get() marks an entry as used and endFrame() sweeps the unmarked ones, so endFrame()
 * belongs after the last get() of a frame.
 */
#include "engine/platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace engine {

namespace {
constexpr int kMaxPixelSize = 512;

using Column = SdlText::Column;
// Only the horizontal part of the alignment counts, because the block is just as high as its
// lines; UpperCenter and LowerCenter therefore share one rendering.
Column columnFor(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return Column::Center;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return Column::Right;
        default:
            return Column::Left;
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
    // The probe only tests that the file opens. The face is opened by font() when the first label
    // needs it, and while ok() is false get() never gets that far.
    if (SDL_RWops* probe = SDL_RWFromFile(fontPath_.c_str(), "rb")) {
        SDL_RWclose(probe);
    } else {
        fontReadable_ = false;
        log_.error("text: cannot read the font " + fontPath_ + "; labels are not drawn (install fonts-ipafont-gothic)");
    }
}

// Textures go first, while the renderer that made them must still exist, then the face, and
// SDL_ttf last, since a face cannot be closed after TTF_Quit.
SdlText::~SdlText() {
    clear();
    if (font_) TTF_CloseFont(font_);
    if (ttfInit_) TTF_Quit();
}

TTF_Font* SdlText::font(int pixelSize) {
    if (!font_) {
        // One failed open is final: without this flag each new label would try the file again and
        // repeat the error.
        if (warned_) return nullptr;
        font_ = TTF_OpenFont(fontPath_.c_str(), pixelSize);
        if (!font_) {
            warned_ = true;
            log_.error("text: cannot open the font " + fontPath_ + ": " + TTF_GetError());
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    if (fontSize_ != pixelSize) {
        if (TTF_SetFontSize(font_, pixelSize) != 0) {
            log_.warning("text: cannot set the font to " + std::to_string(pixelSize) + " pixels: " + TTF_GetError());
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    return font_;
}

SdlText::Rendered SdlText::get(const Text& text, int pixelSize, int wrapWidth) {
    // Clamped before the comparisons below, so that requests for 600 and 700 pixels both count as
    // 512 and reuse one texture.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    const int align = static_cast<int>(columnFor(text.alignment()));
    // A new entry has pixel size 0, which no clamped request equals, so it always falls through to
    // rendering.
    Entry& e = entries_[&text];
    e.used = true;
    // The revision moves on colour changes too; only text, size, width and alignment
    // need new glyphs.
    if (e.revision == text.revision() && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.alignment == align)
        return e.rendered;
    // Stored even when only the colour moved, so that the next call matches above without
    // comparing strings.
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
    // The entry already holds the new request, so an empty result is remembered too and not tried
    // again until the label or the request changes.
    if (!ok() || e.text.empty()) return e.rendered;
    TTF_Font* f = font(pixelSize);
    if (!f) return e.rendered;
    SDL_Surface* surface = render(f, e.text, pixelSize, wrapWidth, columnFor(text.alignment()));
    if (!surface) return e.rendered;
    e.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.rendered.width = surface->w;
    e.rendered.height = surface->h;
    SDL_FreeSurface(surface);
    if (e.rendered.texture) SDL_SetTextureBlendMode(e.rendered.texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    return e.rendered;
}

LineSet SdlText::setLinesWith(TTF_Font* font, const std::string& text, float width) {
    return setLines(text, width, [font](std::string_view line) {
        // SDL_ttf needs a terminated string, which a view into the text does not promise. A line
        // that cannot be measured counts as width 0.
        const std::string s(line);
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
    });
}

SDL_Surface* SdlText::render(TTF_Font* f, const std::string& text, int pixelSize, int wrapWidth, Column column) {
    const LineSet set = setLinesWith(f, text, static_cast<float>(wrapWidth));
    if (set.invalidBytes > 0)
        log_.warning("text: invalid UTF-8 in '" + text + "' (" + std::to_string(set.invalidBytes) +
                     " bytes drawn as U+FFFD)");
    if (set.lines.empty()) return nullptr;
    const float pitch = TextMetrics::linePitch(static_cast<float>(pixelSize), static_cast<float>(TTF_FontLineSkip(f)));
    const int height = static_cast<int>(std::lround(
        TextMetrics::blockHeight(set.lines.size(), pitch, static_cast<float>(TTF_FontHeight(f)))));
    // Starts at 1 because a surface needs some width; widths round up so that a fraction of a
    // pixel is not cut off.
    int width = 1;
    for (const SetLine& l : set.lines) width = std::max(width, static_cast<int>(std::ceil(l.width)));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) {
        log_.warning(std::string("text: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    // Transparent white rather than transparent black: linear scaling mixes neighbouring pixels,
    // and black would darken the glyph edges.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < set.lines.size(); ++i) {
        const SetLine& l = set.lines[i];
        // A skipped line keeps its place, since y comes from the index: at a pitch of 30 the third
        // line stands at 60 even if the second is empty.
        if (l.text.empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(f, l.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) {
            log_.warning("text: cannot render '" + l.text + "': " + TTF_GetError());
            continue;
        }
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copies the glyphs' coverage as it is
        int x = 0;
        // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when set right.
        if (column == Column::Center) x = (width - line->w) / 2;
        if (column == Column::Right) x = width - line->w;
        // Rounded from the exact product so that errors do not add up: a pitch of 20.4 gives 0,
        // 20, 41, 61.
        SDL_Rect dst{x, static_cast<int>(std::lround(static_cast<float>(i) * pitch)), line->w, line->h};
        SDL_BlitSurface(line, nullptr, block, &dst);
        SDL_FreeSurface(line);
    }
    return block;
}

// Keys are compared as addresses and never followed, so the entry of a destroyed label can still
// be swept.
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
