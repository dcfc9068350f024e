// The platform on SDL2: a resizable window (or an offscreen one, with SDL's dummy or
// offscreen video driver and the software renderer) that every frame is drawn
// straight into, screen capture (which draws the screen afresh into a texture of its
// own and reads that), and the event pump that turns mouse and keyboard events into
// the engine's input (the mouse is the single touch).
// Depends on SDL2 and the engine's platform and input interfaces; the engine core
// never sees SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;
class Log;

enum class VideoMode {
    Window,     // a window on the display
    Offscreen,  // no display: SDL's offscreen driver (or dummy), software renderer
};

enum class PointerPhase { Down, Move, Up };
// Where the player's pointer events go instead of straight to the input.
using PointerRoute = std::function<void(PointerPhase, Vec2, Input&)>;
// Draws the screen, or the game's own picture without the front end's overlay, into
// the current render target.
using LayerDraw = std::function<void()>;

struct SdlPlatformOptions {
    VideoMode mode = VideoMode::Window;
    ScreenSize size{540, 960};
    std::string title = "Escape";
    bool softwareRenderer = false;  // forced in offscreen mode
};

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {}
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL's video and opens the window. False when SDL could not give a window
    // and a renderer; the reason was logged.
    bool open(Log& log);
    bool ok() const { return renderer_ != nullptr; }
    const std::string& videoDriver() const { return driver_; }

    ScreenSize screenSize() const override { return size_; }
    // Draws the screen afresh as it is now into a texture and reads that: the game
    // and the front end's overlay (the frame draw), or with GameOnly the game's layer
    // alone. Without the draws it reads the window.
    bool captureScreen(const std::string& path, CaptureLayers layers = CaptureLayers::Everything) override;
    void setFrameDraw(LayerDraw draw) { frameDraw_ = std::move(draw); }
    void setGameLayerDraw(LayerDraw draw) { gameLayerDraw_ = std::move(draw); }
    std::tm localTime() const override;

    // Drains SDL's event queue into `input`. Returns false once the window was closed.
    // A size change updates screenSize() and calls screenSizeChanged().
    bool pumpEvents(Input& input);
    // Handles one event (pumpEvents and tests that push events use it).
    void handleEvent(const SDL_Event& event, Input& input);

    // Frame drawing, straight into the window: begin clears it (unless the frame's
    // first drawing covers the whole window anyway), present shows it. Between the
    // two the drawer draws.
    SDL_Renderer* renderer() { return renderer_; }
    void beginFrame(bool clear = true);
    void presentFrame();
    // Whether the window was exposed since the last frame: it must be drawn again.
    bool exposed() const { return exposed_; }
    std::uint64_t framesPresented() const { return presented_; }

    // Sends the mouse's pointer events through `route` (empty: straight to the input).
    void setPointerRoute(PointerRoute route) { route_ = std::move(route); }
    // One pointer event, through the route when there is one.
    void pointer(PointerPhase phase, Vec2 pixel, Input& input);

    // Changes the window's size (as the user would by dragging its border).
    void resize(ScreenSize size);

private:
    // Reads the pixels of `texture` (the window when null; RGBA, rows top to bottom);
    // false with a log line.
    bool readPixels(SDL_Texture* texture, std::vector<std::uint8_t>& pixels, const std::string& path);
    void refreshSize();
    Vec2 toPixels(int x, int y) const;

    Log* log_ = nullptr;
    SdlPlatformOptions options_;
    std::string driver_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    ScreenSize size_{};
    bool videoInit_ = false;
    bool exposed_ = false;
    bool mouseDown_ = false;
    PointerRoute route_;
    LayerDraw frameDraw_;
    LayerDraw gameLayerDraw_;
    std::uint64_t presented_ = 0;
};

}  // namespace engine
