// Shared set-up of the front-end tests: SDL's dummy video and audio drivers (no
// display, no sound card), an offscreen SdlRunner, and reading back the screen as
// drawn through screen capture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/platform/sdl/sdl_runner.h"

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Sets the drivers unless the environment already chose them.
void useDummyDrivers();

// Pushes a left-button mouse event (SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP) at a
// pixel into SDL's queue, as a player's click would arrive.
void pushMouseButton(std::uint32_t type, engine::Vec2 at);

std::unique_ptr<engine::SdlRunner> offscreenRunner(const std::filesystem::path& content, engine::ScreenSize size,
                                                   bool audio = false);

class Screen {
public:
    // Captures the runner's screen as last drawn.
    explicit Screen(engine::SdlRunner& runner);
    bool ok() const { return texture_ != nullptr; }
    Rgba at(int x, int y) const;

private:
    std::shared_ptr<engine::Texture> texture_;
};

// True when every channel is within `tolerance`.
bool near(Rgba a, Rgba b, int tolerance = 3);
std::string str(Rgba c);

// A texture of one colour, as a sprite of width x height pixels at 100 pixels per unit.
engine::SpritePtr plainSprite(engine::Color c, int width, int height);
