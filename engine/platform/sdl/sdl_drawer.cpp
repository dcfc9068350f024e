#include "engine/platform/sdl/sdl_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace engine {

namespace {

// Rounded to the nearest of 0..255 (a library round per channel costs more than the
// drawing of a small picture).
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color toSdl(Color c) { return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_Rect pixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
    int x1 = static_cast<int>(std::floor(r.x + r.width + 0.5f)), y1 = static_cast<int>(std::floor(r.y + r.height + 0.5f));
    return SDL_Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, Log& log, std::string fontPath)
    : renderer_(renderer), log_(log), text_(renderer, log, std::move(fontPath)) {}

SdlDrawer::~SdlDrawer() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
}

bool SdlDrawer::holds(const Texture& texture) const {
    auto it = textures_.find(texture.id);
    return it != textures_.end() && it->second.texture;
}

SDL_Texture* SdlDrawer::textureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return nullptr;
    if (auto it = textures_.find(texture->id); it != textures_.end()) {
        if (it->second.lastFrame != frame_) onScreen_ += it->second.bytes;
        it->second.lastFrame = frame_;
        // Decoded again by someone else while the renderer holds it: not kept twice.
        if (it->second.texture && texture->hasPixels()) texture->dropPixels();
        return it->second.texture;
    }
    std::string error;
    SDL_Texture* t = upload(texture, error);
    if (!t) log_.warning("draw: " + error);
    else onScreen_ += textures_[texture->id].bytes;
    return t;
}

bool SdlDrawer::prepare(const std::shared_ptr<const Texture>& texture, std::string& error) {
    if (!texture) return false;
    if (auto it = textures_.find(texture->id); it != textures_.end()) {
        if (!it->second.texture) error = texture->source + " could not be made a texture before";
        return it->second.texture != nullptr;
    }
    return upload(texture, error) != nullptr;
}

SDL_Texture* SdlDrawer::upload(const std::shared_ptr<const Texture>& texture, std::string& error) {
    // A failure is remembered, so that a picture that cannot be had is tried once.
    auto failed = [&](std::string why) -> SDL_Texture* {
        error = std::move(why);
        textures_[texture->id] = {texture, nullptr};
        return nullptr;
    };
    if (!texture->hasPixels() && !texture->reloadable())
        return failed(texture->source + " has no pixels to make a texture of");
    const std::size_t bytes = static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
    // Room is made first, so that the renderer never holds more than its budget beyond
    // what the frame itself draws.
    keepWithinBudget(bytes);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width, texture->height);
    if (!t) return failed("cannot make a texture of " + texture->source + ": " + SDL_GetError());
    // Filled a band of rows at a time as they are decoded: a picture is never whole
    // in memory beside its texture.
    bool uploadFailed = false;
    auto fill = [&](int firstRow, int rows, const std::uint8_t* rgba) {
        const SDL_Rect band{0, firstRow, texture->width, rows};
        if (SDL_UpdateTexture(t, &band, rgba, texture->width * 4) == 0) return true;
        uploadFailed = true;
        return false;
    };
    std::string why;
    if (!texture->streamPixels(fill, &why)) {
        std::string message = uploadFailed ? "cannot fill the texture of " + texture->source + ": " + SDL_GetError()
                                           : texture->source + " has no pixels to make a texture of" +
                                                 (why.empty() ? "" : ": " + why);
        SDL_DestroyTexture(t);
        return failed(std::move(message));
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_[texture->id] = {texture, t, bytes, frame_, texture->reloadable()};
    resident_ += bytes;
    ++uploads_;
    peakResident_ = std::max(peakResident_, resident_);
    // The renderer holds the pixels now; the engine keeps only what it asks of them.
    texture->dropPixels();
    return t;
}

void SdlDrawer::sweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            resident_ -= it->second.bytes;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    keepWithinBudget();
    peakResident_ = std::max(peakResident_, resident_);
}

void SdlDrawer::keepWithinBudget(std::size_t incoming) {
    if (resident_ + incoming <= budget_) return;
    evictable_.clear();
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.texture && it->second.reloadable && it->second.lastFrame < frame_) evictable_.push_back(it);
    // Least lately drawn first, the pictures to be kept resident after all others.
    auto kept = [](const auto& it) {
        const auto texture = it->second.source.lock();
        return texture && texture->keepResident;
    };
    std::sort(evictable_.begin(), evictable_.end(), [&](const auto& a, const auto& b) {
        const bool ka = kept(a), kb = kept(b);
        return ka != kb ? kb : a->second.lastFrame < b->second.lastFrame;
    });
    for (auto it : evictable_) {
        if (resident_ + incoming <= budget_) break;
        // Forgotten whole: the next draw decodes the file again and uploads it anew.
        SDL_DestroyTexture(it->second.texture);
        resident_ -= it->second.bytes;
        textures_.erase(it);
    }
    evictable_.clear();
}

void SdlDrawer::setClip(const Rect& clip) {
    // Most pictures share their camera's clip: set only when it changes.
    if (clipSet_ && clip == clip_) return;
    flushQuads();  // the quads gathered so far are drawn within the clip they had
    SDL_Rect r = pixelRect(clip);
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = clip;
    clipSet_ = true;
}

void SdlDrawer::drawQuad(const DrawItem& item, SDL_Texture* texture, float u0, float v0, float u1, float v1) {
    SDL_Color c = toSdl(item.color);
    if (c.a == 0) return;
    if (texture != batchTexture_) flushQuads();
    batchTexture_ = texture;
    const int first = static_cast<int>(batchVertices_.size());
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k = 0; k < 4; ++k) batchVertices_.push_back(SDL_Vertex{{item.quad[k].x, item.quad[k].y}, c, uv[k]});
    for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(first + i);
}

void SdlDrawer::flushQuads() {
    if (!batchIndices_.empty())
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    batchVertices_.clear();  // the storage stays for the next frame
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

void SdlDrawer::drawText(const DrawItem& item) {
    const auto* label = dynamic_cast<const Text*>(item.source);
    if (!label) return;
    float minX = item.quad[0].x, maxX = minX, minY = item.quad[0].y, maxY = minY;
    for (const Vec2& p : item.quad) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The text keeps an inner margin from every edge of its box.
    const float insetX = TextMetrics::insetX(maxX - minX), insetY = TextMetrics::insetY(maxY - minY);
    minX += insetX, maxX -= insetX, minY += insetY, maxY -= insetY;
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(label->fontSize()) * item.pixelScale));
    int wrap = static_cast<int>(std::lround(maxX - minX));
    SdlText::Rendered r = text_.get(*label, pixelSize, wrap);
    if (!r.texture) return;
    SDL_Color c = toSdl(item.color);
    if (c.a == 0) return;
    auto w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    float x = minX, y = minY;
    switch (label->alignment()) {
        case TextAlignment::UpperCenter: case TextAlignment::MiddleCenter: case TextAlignment::LowerCenter:
            x = (minX + maxX - w) * 0.5f;
            break;
        case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight:
            x = maxX - w;
            break;
        default:
            break;
    }
    switch (label->alignment()) {
        case TextAlignment::MiddleLeft: case TextAlignment::MiddleCenter: case TextAlignment::MiddleRight:
            y = (minY + maxY - h) * 0.5f;
            break;
        case TextAlignment::LowerLeft: case TextAlignment::LowerCenter: case TextAlignment::LowerRight:
            y = maxY - h;
            break;
        default:
            break;
    }
    x = std::round(x), y = std::round(y);  // whole pixels keep glyphs sharp
    SDL_SetTextureColorMod(r.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(r.texture, c.a);
    SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
}

void SdlDrawer::draw(const DrawList& list) {
    for (const DrawItem& item : list.items) {
        setClip(item.clip);
        switch (item.kind) {
            case DrawKind::Clear: {
                flushQuads();
                SDL_Color c = toSdl(item.color);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_Rect r = pixelRect(item.clip);
                SDL_RenderFillRect(renderer_, &r);
                break;
            }
            case DrawKind::Sprite:
            case DrawKind::Image: {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                if (!item.sprite) {
                    // A UI image without a sprite is a plain colour rectangle.
                    if (item.kind == DrawKind::Image) drawQuad(item, nullptr, 0, 0, 0, 0);
                    break;
                }
                // Neighbours in the list mostly share a texture (an atlas): the sprite
                // itself is reached only when the texture changes.
                const Texture* texture = item.texture;
                SDL_Texture* t = nullptr;
                if (texture && texture == lastTexture_) {
                    t = lastSdlTexture_;
                } else {
                    t = textureFor(item.sprite->texture());
                    lastTexture_ = texture;
                    lastSdlTexture_ = t;
                }
                if (!t) break;  // a name-only sprite draws nothing
                auto tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
                const Rect& tr = item.textureRect;
                drawQuad(item, t, tr.x / tw, tr.y / th, (tr.x + tr.width) / tw, (tr.y + tr.height) / th);
                break;
            }
            case DrawKind::Text:
                flushQuads();
                drawText(item);
                break;
        }
    }
    flushQuads();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    lastTexture_ = nullptr;  // textures may be given up below
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    text_.endFrame();
    sweepTextures();
    lastOnScreen_ = onScreen_;
    peakOnScreen_ = std::max(peakOnScreen_, onScreen_);
    onScreen_ = 0;
    ++frame_;
}

}  // namespace engine
