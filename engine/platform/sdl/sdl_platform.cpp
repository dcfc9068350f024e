/*
 * Opens an SDL window and renderer, turns SDL events into engine input, and brackets each frame
 * between a reset of the renderer's state and a present. open() must succeed before frames are
 * drawn, because beginFrame and presentFrame use the renderer unchecked. The drawable size in
 * pixels is the shared measure: refreshSize stores it, pointer positions are scaled to it, and
 * captures are allocated and written with it. Mouse events pass through toPixels and then pointer,
 * which hands them to the route or straight to the input. A capture replays a draw callback into a
 * temporary texture, reads that back and writes it as a PNG.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Letters, digits and function keys are mapped by their distance from the first of their run, so
// Key must keep A to Z, Num0 to Num9 and F1 to F12 consecutive and in order. For example, SDLK_c
// is 2 past SDLK_a and gives Key::A + 2. For an unmapped key the result is false and out is left
// unwritten.
bool keyFromSdl(SDL_Keycode code, Key& out) {
    if (code >= SDLK_a && code <= SDLK_z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        out = static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    switch (code) {
        // A phone's back key arrives as AC Back: the game treats both alike.
        case SDLK_ESCAPE: case SDLK_AC_BACK: out = Key::Escape; return true;
        case SDLK_RETURN: case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        default: return false;
    }
}

}  // namespace

// Each step needs the one before it: video, window, renderer, then size. A failure returns at once
// and leaves what was already made in the members, where the destructor releases it; ok() stays
// false because the renderer is the last of them to be created.
bool SdlPlatform::open(Log& log) {
    log_ = &log;
    if (options_.mode == VideoMode::Offscreen) {
        // SDL's dummy driver first: it draws into memory with nothing else loaded (the
        // offscreen driver brings in the whole EGL stack, some 75 MiB and 60 ms more).
        // An explicit SDL_VIDEODRIVER in the environment wins over these hints.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // Set before the renderer is chosen below, so the accelerated attempt is skipped.
        options_.softwareRenderer = true;
    }
    // The mouse is the single touch; touch screens reach us as synthesised mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started && options_.mode == VideoMode::Offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        log_->error(std::string("video: SDL could not start: ") + SDL_GetError());
        return false;
    }
    videoInit_ = true;
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.mode == VideoMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    // Width and height fall back separately: a requested 0x800 opens as 540x800.
    int w = options_.size.width > 0 ? options_.size.width : 540;
    int h = options_.size.height > 0 ? options_.size.height : 960;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        log_->error(std::string("video: no window: ") + SDL_GetError());
        return false;
    }
    if (!options_.softwareRenderer)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Reached with no renderer either because software was asked for or because the accelerated
    // one failed, so one line serves both. Target texture support is requested in both cases since
    // captureScreen draws into a texture.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        log_->error(std::string("video: no renderer: ") + SDL_GetError());
        return false;
    }
    // The real output can differ from the requested size, on a high-density screen for instance.
    // The size is stored here without calling screenSizeChanged.
    refreshSize();
    // Until the first frame is drawn the window is black, not undefined.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    log_->info("video: driver " + driver_ + ", renderer " + (info.name ? info.name : "?") + ", " +
              std::to_string(size_.width) + "x" + std::to_string(size_.height));
    return true;
}

// Released in reverse order of creation, the renderer before the window it draws to. Each check
// lets a platform that was never opened, or only partly, be destroyed as well.
SdlPlatform::~SdlPlatform() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Prefers the renderer's output size, which is in pixels, and falls back to the window's size in
// points when that is unavailable or not positive. With neither a renderer nor a window the old
// size stays.
void SdlPlatform::refreshSize() {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        size_ = {w, h};
    } else if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
        size_ = {w, h};
    }
}

void SdlPlatform::resize(ScreenSize size) {
    if (!window_ || size.width <= 0 || size.height <= 0) return;
    SDL_SetWindowSize(window_, size.width, size.height);
    // Drivers without a window manager report no event of their own; the size is
    // read back either way, and a change is announced once.
    ScreenSize before = size_;
    // Storing the new size here also keeps a later SDL size event quiet: handleEvent then finds
    // nothing changed and does not announce it again.
    refreshSize();
    if (before.width != size_.width || before.height != size_.height) screenSizeChanged();
}

std::tm SdlPlatform::localTime() const {
    std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

// Reads an area of the current screen size, so the texture must be at least that large. Rows are
// packed at four bytes a pixel: 540x960 takes 2160 bytes a row and 2,073,600 in all. The previous
// render target is put back whether or not the read worked.
bool SdlPlatform::readPixels(SDL_Texture* texture, std::vector<std::uint8_t>& pixels, const std::string& path) {
    int w = size_.width, h = size_.height;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        log_->warning("captureScreen: cannot read the screen: " + std::string(SDL_GetError()) + "; " + path +
                      " not written");
        return false;
    }
    return true;
}

bool SdlPlatform::captureScreen(const std::string& path, CaptureLayers layers) {
    if (!ok()) {
        if (log_) log_->warning("captureScreen: no window to capture; " + path + " not written");
        return false;
    }
    // Frames are drawn straight into the window, whose pixels after a present are
    // the driver's; so the screen is drawn again, as it is now, into a texture of
    // its own and read from there. The window stays as it is.
    const LayerDraw& draw = layers == CaptureLayers::GameOnly && gameLayerDraw_ ? gameLayerDraw_ : frameDraw_;
    std::vector<std::uint8_t> pixels;
    if (draw) {
        SDL_Texture* layer = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               std::max(size_.width, 1), std::max(size_.height, 1));
        if (!layer) {
            log_->warning("captureScreen: no texture to draw the screen into: " + std::string(SDL_GetError()) + "; " +
                          path + " not written");
            return false;
        }
        // The target in use is remembered and restored after the draw. The callback must draw into
        // the current target: calling beginFrame from it would switch back to the window and leave
        // the layer without the picture.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, layer);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // A new target texture has undefined contents, so whatever the callback leaves uncovered
        // comes out black.
        SDL_RenderClear(renderer_);
        draw();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, previous);
        bool read = readPixels(layer, pixels, path);
        // Destroyed before the result is looked at, so a failed read does not leak the layer.
        SDL_DestroyTexture(layer);
        if (!read) return false;
    } else if (!readPixels(nullptr, pixels, path)) {
        return false;
    }
    // A shot into a folder not made yet (the first one of a session) makes it.
    std::error_code made;
    // A bare file name has no parent folder and skips this. The error code keeps a failure from
    // throwing; it is not examined, and the write below decides the outcome.
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, made);
    std::string error;
    if (!writePng(path, size_.width, size_.height, pixels, error)) {
        log_->warning("captureScreen: " + error);
        return false;
    }
    return true;
}

// The target, clip and blend mode are reset even when the clear is skipped, so nothing left by
// earlier drawing carries into the frame.
void SdlPlatform::beginFrame(bool clear) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!clear) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlPlatform::presentFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
    exposed_ = false;
    ++presented_;
}

// Scales each axis by drawable size over window size: with a 540 wide window and a 1080 wide
// drawable, x = 100 becomes 200. An axis whose window size is unknown or zero keeps a factor of 1.
Vec2 SdlPlatform::toPixels(int x, int y) const {
    // Mouse positions are in window points; on high-density screens the drawable
    // has more pixels than that.
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(size_.width) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(size_.height) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// A route replaces the direct path entirely: the input sees the event only if the route passes it
// on.
void SdlPlatform::pointer(PointerPhase phase, Vec2 pixel, Input& input) {
    if (route_) {
        route_(phase, pixel, input);
        return;
    }
    switch (phase) {
        case PointerPhase::Down: input.pointerDown(pixel); break;
        case PointerPhase::Move: input.pointerMove(pixel); break;
        case PointerPhase::Up: input.pointerUp(pixel); break;
    }
}

void SdlPlatform::handleEvent(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // SDL can send both of these events for one resize. Comparing sizes makes the second
            // one silent.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                ScreenSize before = size_;
                refreshSize();
                if (before.width != size_.width || before.height != size_.height) screenSizeChanged();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                exposed_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            pointer(PointerPhase::Down, toPixels(e.button.x, e.button.y), input);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, and motion only while the button is
            // held, so the input gets complete Down, Move, Up sequences and no hovering.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            pointer(PointerPhase::Up, toPixels(e.button.x, e.button.y), input);
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) pointer(PointerPhase::Move, toPixels(e.motion.x, e.motion.y), input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeat is dropped, so a held key gives a single press. The key is read below
            // only after keyFromSdl has returned true and filled it.
            if (e.key.repeat || !keyFromSdl(e.key.keysym.sym, key)) break;
            if (e.type == SDL_KEYDOWN)
                input.keyPressed(key);
            else
                input.keyReleased(key);
            break;
        }
        default:
            break;
    }
}

// A quit does not stop the loop: events queued behind it are still handled. Only the call that met
// the quit returns false, so the caller has to act on that result.
bool SdlPlatform::pumpEvents(Input& input) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        handleEvent(e, input);
    }
    return running;
}

}  // namespace engine
