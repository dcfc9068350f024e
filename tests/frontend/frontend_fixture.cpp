/*
 * Gives front-end tests a game that runs without a display, and the means to act on it and look at
 * the result. A test gets its runner from offscreenRunner, queues mouse events that wait for a
 * later frame, and builds a Screen, whose constructor copies the picture through a temporary PNG
 * file. Later drawing does not change that copy, so a new state needs a new Screen.
 */
#include "tests/frontend/frontend_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <SDL.h>

#include "engine/assets/image.h"

void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::unique_ptr<engine::SdlRunner> offscreenRunner(const std::filesystem::path& content, engine::ScreenSize size,
                                                   bool audio) {
    // Must come before the runner is built, since SDL picks its drivers from the environment when
    // it initialises.
    useDummyDrivers();
    engine::SdlRunnerOptions o;
    o.video.mode = engine::VideoMode::Offscreen;
    o.video.size = size;
    o.audio = audio;
    auto runner = std::make_unique<engine::SdlRunner>(engine::EngineConfig{content}, o);
    EXPECT_TRUE(runner->ok()) << "no offscreen window";
    return runner;
}

Screen::Screen(engine::SdlRunner& runner) {
    static std::atomic<int> n{0};
    // Process ID and counter keep captures apart, within one test program and between programs
    // running at the same time.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("escape-screen-" + std::to_string(getpid()) + "-" + std::to_string(n++) + ".png");
    if (!runner.platform().captureScreen(file.string())) {
        ADD_FAILURE() << "captureScreen failed";
        return;
    }
    std::string error;
    texture_ = engine::loadPng(file, error);
    // Removed before the result is checked, so that a picture that fails to load leaves no file
    // behind either.
    std::filesystem::remove(file);
    if (!texture_) ADD_FAILURE() << error;
}

Rgba Screen::at(int x, int y) const {
    if (!texture_ || x < 0 || y < 0 || x >= texture_->width || y >= texture_->height) return {-1, -1, -1, -1};
    const std::uint8_t* p = &texture_->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture_->width) +
                                             static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Alpha takes no part in the comparison.
bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string str(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

engine::SpritePtr plainSprite(engine::Color c, int width, int height) {
    auto tex = std::make_shared<engine::Texture>();
    tex->width = width;
    tex->height = height;
    tex->id = engine::nextTextureId();
    tex->source = "plain";
    // Rounds to the nearest byte for channels from 0 to 1: 0.5 gives 127.5 + 0.5, so 128.
    auto ch = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    tex->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < tex->rgba.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k) tex->rgba[i + k] = ch(k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a);
    return std::make_shared<engine::Sprite>("plain", tex, engine::Rect{0, 0, static_cast<float>(width),
                                                                        static_cast<float>(height)});
}

void pushMouseButton(std::uint32_t type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
