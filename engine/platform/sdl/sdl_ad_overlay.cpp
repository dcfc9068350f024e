/*
 * Draws simulated advertisements over the game with SDL and decides whether a pointer press
 * belongs to them or to the game. view() condenses the ad network's state into an AdOverlayView;
 * draw() paints one, and route() reads the current one for each pointer event. Both give a
 * full-screen ad precedence over a banner page and that page over a banner, and both use the same
 * rectangle functions, so presses match what is painted. Text goes through font and texture caches
 * that the overlay owns.
 */
#include "engine/platform/sdl/sdl_ad_overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

constexpr Rgb8 kLabelColor{240, 240, 240};
constexpr Rgb8 kDimLabelColor{170, 176, 190};
constexpr Rgb8 kCrossColor{40, 40, 40};
constexpr int kMaxPixelSize = 256;
constexpr int kMinPixelSize = 6;
// What the simulated advertisements read; their unit IDs go to the log.
constexpr const char* kBannerLabel = "広告　テスト広告";
constexpr const char* kTestCaption = "テスト広告";

// Rounds the two edges rather than the size, so rectangles that share an edge meet without a gap
// or overlap. With x 10.4 and width 10.2 the edges become 10 and 21, a width of 11. A negative
// size becomes 0.
SDL_Rect pixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
    return SDL_Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

const char* formatLabel(AdFormat f) { return f == AdFormat::Rewarded ? "リワード広告" : "広告"; }

}  // namespace

SdlAdOverlay::SdlAdOverlay(SDL_Renderer* renderer, Engine& engine, std::string fontPath)
    : renderer_(renderer), engine_(engine), fontPath_(std::move(fontPath)) {
    // A failed start is not fatal: ttfInit_ stays false, font() then returns null, and the ads are
    // drawn without text.
    if (TTF_Init() != 0)
        engine_.log().error(std::string("ads overlay: SDL_ttf could not start: ") + TTF_GetError());
    else
        ttfInit_ = true;
}

// Textures belong to the renderer, so the overlay has to be destroyed before it. Fonts must be
// closed before TTF_Quit, which is called only to balance a TTF_Init that succeeded.
SdlAdOverlay::~SdlAdOverlay() {
    for (Label& label : labels_)
        if (label.texture) SDL_DestroyTexture(label.texture);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

const AdOverlayView& SdlAdOverlay::view() const {
    // Asked every frame: the lists are read again only when the network's revision
    // moves, so a still frame copies nothing; only a shown ad's countdown is live.
    SimulatedAdNetwork* network = simulatedAdNetwork(engine_);
    if (!network) {
        if (viewNetwork_) view_ = AdOverlayView{};
        viewNetwork_ = nullptr;
        return view_;
    }
    // The pointer is compared as well as the revision, since another network could stand at the
    // same revision number.
    if (network != viewNetwork_ || network->revision() != viewRevision_) {
        viewNetwork_ = network;
        viewRevision_ = network->revision();
        view_ = AdOverlayView{};
        if (auto banner = network->shownBanner()) {
            view_.banner = true;
            view_.bannerSize = banner->size;
            view_.bannerPosition = banner->position;
            view_.bannerUnit = banner->adUnitId;
        }
        // An open page counts whichever banner it belongs to, even one that is not the shown
        // banner.
        for (const auto& b : network->banners()) view_.pageOpen = view_.pageOpen || b.pageOpen;
        fullScreen_.reset();
        if (auto full = network->fullScreen()) {
            view_.fullScreen = true;
            view_.format = full->format;
            view_.fullScreenUnit = full->adUnitId;
            fullScreen_ = FullScreenTiming{full->shownAt, full->rewardEarned};
        }
    }
    if (fullScreen_) {
        // Worked out on every call, because time passes without a new revision. Seconds round up:
        // with 2,300,000 microseconds left it shows 3, and 0 appears only once the time has run
        // out. An earned reward makes the ad closable even before that.
        const Micros left = fullScreen_->shownAt + millis(network->options().adTimeMs) - engine_.clock().now();
        view_.secondsLeft = left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000);
        view_.closable = fullScreen_->rewardEarned || view_.secondsLeft == 0;
    }
    return view_;
}

// A width of zero or less means the full screen width. A 320x50 banner at the bottom of a 1280x720
// screen lands at x 480, y 670; any position other than Bottom goes to the top.
Rect SdlAdOverlay::bannerRect(const AdOverlayView& view, ScreenSize screen) {
    const int w = view.bannerSize.width <= 0 ? screen.width : std::min(view.bannerSize.width, screen.width);
    const int h = std::clamp(view.bannerSize.height, 0, screen.height);
    const int x = (screen.width - w) / 2;
    const int y = view.bannerPosition == AdPosition::Bottom ? screen.height - h : 0;
    return Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

// A tenth of the shorter screen side, but at least 24 pixels, set in from the top right corner by
// a third of its size. On 1280x720 the side is 72 and the margin 24, so x is 1184 and y is 24.
Rect SdlAdOverlay::closeButtonRect(ScreenSize screen) {
    const int side = std::max(24, static_cast<int>(std::lround(std::min(screen.width, screen.height) * 0.1)));
    const int margin = side / 3;
    return Rect{static_cast<float>(screen.width - margin - side), static_cast<float>(margin), static_cast<float>(side),
                static_cast<float>(side)};
}

void SdlAdOverlay::fill(const Rect& r, Rgb8 c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_Rect pr = pixelRect(r);
    SDL_RenderFillRect(renderer_, &pr);
}

// The border lies wholly inside the rectangle, so it must be drawn after the fill that it edges.
void SdlAdOverlay::frame(const Rect& r, Rgb8 c, int thickness) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_Rect pr = pixelRect(r);
    const SDL_Rect sides[4] = {{pr.x, pr.y, pr.w, thickness},
                               {pr.x, pr.y + pr.h - thickness, pr.w, thickness},
                               {pr.x, pr.y, thickness, pr.h},
                               {pr.x + pr.w - thickness, pr.y, thickness, pr.h}};
    SDL_RenderFillRects(renderer_, sides, 4);
}

TTF_Font* SdlAdOverlay::font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = ttfInit_ ? TTF_OpenFont(fontPath_.c_str(), pixelSize) : nullptr;
    if (!f && ttfInit_ && !warned_) {
        warned_ = true;
        engine_.log().error("ads overlay: cannot open the font " + fontPath_ + ": " + TTF_GetError() +
                            "; advertisements are drawn without their labels");
    }
    // A null font is stored too, so a size that failed is not opened again on each draw; warned_
    // limits the error to one for all sizes.
    fonts_[pixelSize] = f;
    return f;
}

// Finds or builds the texture for a text. The key is the size asked for, not the shrunk one, so a
// repeated request hits the cache without measuring again. The reference is meant for immediate
// use, before labels_ changes.
SdlAdOverlay::Label& SdlAdOverlay::label(std::string_view s, int pixelSize, float maxWidth) {
    for (Label& l : labels_)
        if (l.text == s && l.askedSize == pixelSize && l.maxWidth == maxWidth) {
            l.used = true;
            return l;
        }
    Label& label = labels_.emplace_back();
    label.text = s;
    label.askedSize = pixelSize;
    label.maxWidth = maxWidth;
    label.used = true;
    // Shrunk until it fits the width it has: a label is never cut.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    while (pixelSize > kMinPixelSize) {
        int width = 0, height = 0;
        TTF_Font* f = font(pixelSize);
        ++measured_;
        if (!f || TTF_SizeUTF8(f, label.text.c_str(), &width, &height) != 0) break;
        if (static_cast<float>(width) <= maxWidth) break;
        // Scales in proportion to the overshoot: size 58 measuring 1440 wide for a limit of 1152
        // gives 46. Glyph widths do not scale exactly, so the result is measured again, and the
        // clamp to pixelSize - 1 makes each round shrink and the loop end. At kMinPixelSize the
        // text is accepted at whatever width it has.
        const int scaled = static_cast<int>(static_cast<float>(pixelSize) * maxWidth / static_cast<float>(width));
        pixelSize = std::clamp(scaled, kMinPixelSize, pixelSize - 1);
    }
    TTF_Font* f = font(pixelSize);
    // Rendered in white so that text() can tint the texture with a colour modulation; one cached
    // label then serves any colour.
    SDL_Surface* surface = f ? TTF_RenderUTF8_Blended(f, label.text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (f && !surface) engine_.log().warning("ads overlay: cannot render '" + label.text + "': " + TTF_GetError());
    if (surface) {
        label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        label.width = surface->w;
        label.height = surface->h;
        SDL_FreeSurface(surface);
        if (label.texture) SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    }
    // A label whose rendering failed is kept without a texture, so the attempt and its warning are
    // not repeated while the text stays in use.
    return label;
}

void SdlAdOverlay::text(std::string_view s, int pixelSize, float cx, float cy, float maxWidth, Rgb8 c) {
    if (s.empty()) return;
    Label& l = label(s, pixelSize, maxWidth);
    if (!l.texture) return;
    SDL_SetTextureColorMod(l.texture, c.r, c.g, c.b);
    SDL_Rect dst{static_cast<int>(std::lround(cx - static_cast<float>(l.width) * 0.5f)),
                 static_cast<int>(std::lround(cy - static_cast<float>(l.height) * 0.5f)), l.width, l.height};
    SDL_RenderCopy(renderer_, l.texture, nullptr, &dst);
}

// Must run after the last text() of a draw: labels not requested since the previous call are
// freed, and the marks are cleared for the next draw. A countdown thus drops the old second's
// texture as soon as the text changes.
void SdlAdOverlay::dropUnusedLabels() {
    std::erase_if(labels_, [](const Label& l) {
        if (!l.used && l.texture) SDL_DestroyTexture(l.texture);
        return !l.used;
    });
    for (Label& l : labels_) l.used = false;
}

void SdlAdOverlay::logUnits(const AdOverlayView& v) {
    // Compared in place: a redraw of the same units copies nothing.
    const std::string_view banner = v.banner ? std::string_view(v.bannerUnit) : std::string_view();
    const std::string_view full = v.fullScreen ? std::string_view(v.fullScreenUnit) : std::string_view();
    // Hiding an ad makes its view empty and resets the remembered unit, so the same unit is logged
    // again when it reappears.
    if (banner != loggedBanner_) {
        loggedBanner_ = banner;
        if (!banner.empty()) engine_.log().info("ads overlay: banner of the unit " + loggedBanner_);
    }
    if (full != loggedFullScreen_) {
        loggedFullScreen_ = full;
        if (!full.empty())
            engine_.log().info(std::string("ads overlay: ") + formatLabel(v.format) + " of the unit " + loggedFullScreen_);
    }
}

void SdlAdOverlay::draw(const AdOverlayView& v, ScreenSize screen) {
    // A clip rectangle left by earlier drawing would cut the overlay. Fills replace the pixels
    // beneath, while label textures carry their own blend mode.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float unit = std::min(w, h);
    const Rect whole{0, 0, w, h};
    const float lineWidth = w * 0.9f;
    logUnits(v);

    if (v.fullScreen) {
        fill(whole, kPanelFill);
        const int big = static_cast<int>(std::lround(unit * 0.08f));
        const int small = static_cast<int>(std::lround(unit * 0.045f));
        text(formatLabel(v.format), big, w * 0.5f, h * 0.38f, lineWidth, kLabelColor);
        text(kTestCaption, small, w * 0.5f, h * 0.38f + static_cast<float>(big), lineWidth, kDimLabelColor);
        std::string line;
        if (!v.closable)
            line = (v.format == AdFormat::Rewarded ? "報酬まで あと " : "あと ") + std::to_string(v.secondsLeft) + " 秒";
        else
            line = v.format == AdFormat::Rewarded ? "報酬を獲得しました" : "閉じることができます";
        text(line, big, w * 0.5f, h * 0.56f, lineWidth, kLabelColor);
        if (v.closable) {
            const Rect b = closeButtonRect(screen);
            fill(b, kCloseFill);
            SDL_SetRenderDrawColor(renderer_, kCrossColor.r, kCrossColor.g, kCrossColor.b, 255);
            const float inset = b.width * 0.28f;
            const float x0 = b.x + inset, y0 = b.y + inset, x1 = b.x + b.width - inset, y1 = b.y + b.height - inset;
            // The cross is thickened by repeating both diagonals shifted sideways one pixel at a
            // time. A 72 pixel button gives 6, so d runs from -3 to 3 in seven passes; a thickness
            // of 1 gives a single pass.
            const int thick = std::max(1, static_cast<int>(b.width / 12.0f));
            for (int d = -thick / 2; d <= thick / 2; ++d) {
                const auto o = static_cast<float>(d);
                SDL_RenderDrawLineF(renderer_, x0 + o, y0, x1 + o, y1);
                SDL_RenderDrawLineF(renderer_, x0 + o, y1, x1 + o, y0);
            }
        }
    } else if (v.pageOpen) {
        fill(whole, kPanelFill);
        const int big = static_cast<int>(std::lround(unit * 0.07f));
        text("広告のページ", big, w * 0.5f, h * 0.4f, lineWidth, kLabelColor);
        text(kTestCaption, static_cast<int>(std::lround(unit * 0.045f)), w * 0.5f, h * 0.4f + static_cast<float>(big),
             lineWidth, kDimLabelColor);
        text("タップで戻る", big, w * 0.5f, h * 0.6f, lineWidth, kLabelColor);
    } else if (v.banner) {
        const Rect r = bannerRect(v, screen);
        if (r.width > 0 && r.height > 0) {
            fill(r, kBannerFill);
            const int border = std::max(1, static_cast<int>(r.height / 25.0f));
            frame(r, kBannerBorder, border);
            // For a height of 50 the text size is 16, the border 2 and the side margin 19, which
            // leaves 282 of a 320 pixel width for the label.
            const int size = static_cast<int>(std::lround(r.height * 0.32f));
            // Clear of the border by a margin as wide as the border is from the text's
            // top and bottom.
            const float margin = static_cast<float>(border) + r.height * 0.34f;
            text(kBannerLabel, size, r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width - 2.0f * margin, kLabelColor);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    dropUnusedLabels();
}

// The owner is chosen at pointer down and kept until the up, so a press never passes between the
// game and an ad. The up checks the current view again, since the ad may have changed in between.
void SdlAdOverlay::route(PointerPhase phase, Vec2 pixel, Input& input) {
    const AdOverlayView v = view();  // a copy: the calls below move the network on
    const ScreenSize screen = engine_.platform().screenSize();
    SimulatedAdNetwork* network = simulatedAdNetwork(engine_);
    switch (phase) {
        case PointerPhase::Down:
            if (owner_ == Owner::Game) input.pointerUp({-1.0f, -1.0f});  // a lost up: end that press first
            if (v.fullScreen)
                owner_ = v.closable && closeButtonRect(screen).contains(pixel) ? Owner::Close : Owner::Cover;
            else if (v.pageOpen)
                owner_ = Owner::Page;
            else if (v.banner && bannerRect(v, screen).contains(pixel))
                owner_ = Owner::Banner;
            else {
                owner_ = Owner::Game;
                input.pointerDown(pixel);
            }
            break;
        case PointerPhase::Move:
            // Moves are withheld once an ad covers the game, even for a press that began in the
            // game.
            if (owner_ == Owner::Game && !v.covers()) input.pointerMove(pixel);
            break;
        case PointerPhase::Up: {
            // Ownership is cleared before anything acts on the release, so every path leaves no
            // press pending.
            const Owner owner = std::exchange(owner_, Owner::None);
            if (owner == Owner::Game) {
                // Covered since the press: released where nothing is, so it does not click.
                input.pointerUp(v.covers() ? Vec2{-1.0f, -1.0f} : pixel);
            } else if (!network) {
                break;
            } else if (owner == Owner::Close && v.closable && closeButtonRect(screen).contains(pixel)) {
                network->closeFullScreen();
            } else if (owner == Owner::Banner && !v.covers() && v.banner && bannerRect(v, screen).contains(pixel)) {
                network->openBannerPage();
            } else if (owner == Owner::Page && v.pageOpen && !v.fullScreen) {
                network->closeBannerPage();
            }
            break;
        }
    }
}

}  // namespace engine
