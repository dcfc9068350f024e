// The engine's notice for the player (engine/core/notice.h) drawn over the game: one
// line of white text on a dark strip, centred on the game's area a little below its
// top edge and below the controls that stand there (corner buttons). The text is at least
// kMinPixelSize tall whatever the screen's shape; it never takes a tap (the pointer
// goes on to the game). Depends on SDL2 and SDL2_ttf.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

class SdlNotice {
public:
    static constexpr int kMinPixelSize = 16;
    // The strip's top, as a share of the game area's height below its top.
    static constexpr float kTopShare = 0.095f;

    SdlNotice(SDL_Renderer* renderer, Log& log, std::string fontPath);
    ~SdlNotice();
    SdlNotice(const SdlNotice&) = delete;
    SdlNotice& operator=(const SdlNotice&) = delete;

    // Where the strip and its text stand for `text` over `gameArea` (screen pixels)
    // on `screen`, its top no higher than `below`; the text's height is its pixel size.
    struct Layout {
        Rect strip;
        Rect text;
        int pixelSize = 0;
    };
    Layout layout(const std::string& text, Rect gameArea, float below, ScreenSize screen);
    // Draws the strip; its layout is measured again only when the text, the area,
    // `below` or the screen differ from the last drawing.
    void draw(const std::string& text, Rect gameArea, float below, ScreenSize screen);
    // Counts the times the line was measured (SDL_ttf lays it out and shapes it).
    std::uint64_t textsMeasured() const { return measured_; }

private:
    TTF_Font* font(int pixelSize);
    bool render(const std::string& text, int pixelSize);

    SDL_Renderer* renderer_;
    Log& log_;
    std::string fontPath_;
    bool ttfInit_ = false;
    bool warned_ = false;
    std::uint64_t measured_ = 0;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    // The last drawn layout and what it was measured for.
    struct Laid {
        std::string text;
        Rect area;
        float below = 0.0f;
        ScreenSize screen;
        Layout layout;
    };
    std::optional<Laid> laid_;
    // The last rendered line.
    SDL_Texture* texture_ = nullptr;
    std::string text_;
    int textSize_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
