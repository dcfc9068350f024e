// The part of the machine that the engine and the game ask for by name: the screen
// (its size, its changes and a capture of it), the local time, the settings the game
// makes for the front end (frame rate, multi-touch), network reachability, picture
// preparation and the per-user data folder. The headless backend (tests, tools) and
// the SDL front end both implement it; what a backend cannot do answers with a safe
// default and a log line. The other machine services sit beside the systems that use
// them: sound output (audio/audio_output.h), advertising (ads/ads.h), whole-file
// writes (platform/files.h); pointer input and drawing are fed in by the front end.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Texture;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What a screen capture holds: the screen as the player sees it, or the game's own
// picture without what the front end draws over it (the simulated advertisements), as
// the developer's screenshots show the game.
enum class CaptureLayers { Everything, GameOnly };

struct ScreenSize {
    int width = 1080;
    int height = 1920;
    bool operator==(const ScreenSize&) const = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // The drawable size in pixels.
    virtual ScreenSize screenSize() const = 0;
    // Counts changes of screenSize(): a backend calls screenSizeChanged() after the
    // size changed (a window resized), which runs the listeners in the order they were
    // added. Game code that fits itself to the screen (camera fitting) listens here or
    // compares the counter once a frame. Listeners run on the main thread, between
    // frames; one that removes itself while running is fine.
    std::uint64_t screenSizeRevision() const { return screenRevision_; }
    using ScreenListener = std::function<void(ScreenSize)>;
    int addScreenSizeListener(ScreenListener listener) {
        screenListeners_.emplace_back(nextListenerId_, std::move(listener));
        return nextListenerId_++;
    }
    void removeScreenSizeListener(int id) {
        std::erase_if(screenListeners_, [id](const auto& l) { return l.first == id; });
    }
    void screenSizeChanged() {
        ++screenRevision_;
        auto listeners = screenListeners_;
        for (auto& [id, fn] : listeners)
            if (fn) fn(screenSize());
    }

    // Writes a picture of the screen as it was last drawn to `path` (PNG). With GameOnly
    // the front end's overlay is left out; a backend without one captures everything.
    virtual bool captureScreen(const std::string& path, CaptureLayers layers = CaptureLayers::Everything) = 0;
    // The current local date and time.
    virtual std::tm localTime() const = 0;

    // Settings the game makes; the front end applies them, headless only keeps them.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
    bool multiTouchEnabled() const { return multiTouch_; }

    NetworkReachability reachability() const { return reachability_; }
    void setReachability(NetworkReachability r) { reachability_ = r; }

    // Makes a picture ready to draw, so that the frame that first shows it does not
    // wait for it: pictures that arrive behind a loading bar come here. A front end with
    // a renderer puts it on the graphics side now (set by the front end); without one it
    // is decoded. False with `error` when its pixels cannot be had.
    using PicturePreparer = std::function<bool(const std::shared_ptr<const Texture>&, std::string& error)>;
    void setPicturePreparer(PicturePreparer preparer) { preparer_ = std::move(preparer); }
    bool preparePicture(const std::shared_ptr<const Texture>& texture, std::string& error);

    // The per-user folder where the game keeps its files (no trailing slash).
    const std::string& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

private:
    int targetFrameRate_ = 60;
    bool multiTouch_ = true;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string dataFolder_;
    PicturePreparer preparer_;
    std::uint64_t screenRevision_ = 0;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, ScreenListener>> screenListeners_;
};

// Picks the per-user data folder: an explicit choice, else $ESCAPE_DATA_DIR, else
// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>. The folder is created.
std::string defaultDataFolder(const std::string& appName, const std::string& override = {});

}  // namespace engine
