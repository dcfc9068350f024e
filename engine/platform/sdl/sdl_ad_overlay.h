// The simulated advertising network drawn for the player, over the game's frame: the
// shown banner as a labelled strip (its size from the banner, at the bottom or top;
// the label shrinks to fit it and reads 「広告」 and a test caption, the unit ID is logged),
// a full-screen advertisement as a panel covering everything with a countdown of the
// seconds until its time has run and then a close button, and the banner's page
// after a tap on the banner. It also routes the pointer: while a full-screen panel is
// up nothing reaches the game, a click on the close button closes the advertisement,
// and a tap on the banner opens its page.
//
// What is on screen is summed up in an AdOverlayView; the runner redraws when the
// view changes, so the countdown costs a frame per shown second, not per frame.
// Depends on SDL2, SDL2_ttf and the simulated network; the engine core and the game
// know nothing of it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_platform.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Engine;
class Input;

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Everything the overlay draws; equal views draw the same pixels.
struct AdOverlayView {
    bool banner = false;
    AdSize bannerSize;
    AdPosition bannerPosition = AdPosition::Bottom;
    std::string bannerUnit;
    bool pageOpen = false;
    bool fullScreen = false;
    AdFormat format = AdFormat::Interstitial;
    std::string fullScreenUnit;
    int secondsLeft = 0;     // whole seconds until the ad time has run, rounded up
    bool closable = false;   // the close button is shown
    bool operator==(const AdOverlayView&) const = default;
    // Something covers the whole screen (full-screen ad or the banner's page).
    bool covers() const { return fullScreen || pageOpen; }
};

class SdlAdOverlay {
public:
    // Colours the tests read back.
    static constexpr Rgb8 kBannerFill{52, 58, 74};
    static constexpr Rgb8 kBannerBorder{250, 196, 60};
    static constexpr Rgb8 kPanelFill{20, 22, 30};
    static constexpr Rgb8 kCloseFill{236, 236, 236};

    SdlAdOverlay(SDL_Renderer* renderer, Engine& engine, std::string fontPath);
    ~SdlAdOverlay();
    SdlAdOverlay(const SdlAdOverlay&) = delete;
    SdlAdOverlay& operator=(const SdlAdOverlay&) = delete;

    // What should be on screen now (nothing when the network is not the simulated one).
    // Valid until the next call.
    const AdOverlayView& view() const;
    // Draws the view into the current render target, over what is there.
    void draw(const AdOverlayView& view, ScreenSize screen);

    // A pointer event from the player: taken by the overlay or passed to `input`.
    // A press keeps its owner until released; a press the game owns that ends under a
    // full-screen panel is released off the screen, so it does not click.
    void route(PointerPhase phase, Vec2 pixel, Input& input);

    // Layout, in screen pixels.
    static Rect bannerRect(const AdOverlayView& view, ScreenSize screen);
    static Rect closeButtonRect(ScreenSize screen);

    // Counts the times a line of text was measured (SDL_ttf lays it out and shapes it):
    // a redraw of the same view measures nothing.
    std::uint64_t textsMeasured() const { return measured_; }

private:
    enum class Owner { None, Game, Cover, Close, Banner, Page };
    // A line as drawn: what was asked (text, size, width) and what it came to (the
    // size it fits at and its rendered texture), kept while frames draw it so a redraw
    // measures and renders nothing.
    struct Label {
        std::string text;
        int askedSize = 0;
        float maxWidth = 0.0f;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    void fill(const Rect& r, Rgb8 c);
    void frame(const Rect& r, Rgb8 c, int thickness);
    // Draws `text` centred on (cx, cy) at `pixelSize`, or smaller as it needs to be no
    // wider than `maxWidth`.
    void text(std::string_view text, int pixelSize, float cx, float cy, float maxWidth, Rgb8 c);
    Label& label(std::string_view text, int pixelSize, float maxWidth);
    // The shown units go to the log (the player reads a caption, not an ID).
    void logUnits(const AdOverlayView& view);
    TTF_Font* font(int pixelSize);
    void dropUnusedLabels();

    SDL_Renderer* renderer_;
    Engine& engine_;
    std::string fontPath_;
    bool ttfInit_ = false;
    bool warned_ = false;
    std::uint64_t measured_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::vector<Label> labels_;  // a few at most: the lines of one view
    Owner owner_ = Owner::None;
    std::string loggedBanner_, loggedFullScreen_;
    // The last view and the network revision it was read at.
    struct FullScreenTiming {
        Micros shownAt = 0;
        bool rewardEarned = false;
    };
    mutable AdOverlayView view_;
    mutable const SimulatedAdNetwork* viewNetwork_ = nullptr;
    mutable std::uint64_t viewRevision_ = 0;
    mutable std::optional<FullScreenTiming> fullScreen_;
};

}  // namespace engine
