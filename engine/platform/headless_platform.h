// The platform without a window: a fixed screen size chosen by the caller, a settable
// local time, and screen capture that records the request (there is nothing drawn).
#pragma once

#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(ScreenSize size = {}) : size_(size) {}

    ScreenSize screenSize() const override { return size_; }
    void setScreenSize(ScreenSize size) {
        size_ = size;
        screenSizeChanged();
    }

    bool captureScreen(const std::string& path, CaptureLayers layers = CaptureLayers::Everything) override;
    const std::vector<std::string>& captures() const { return captures_; }
    // The layers asked for, one per capture.
    const std::vector<CaptureLayers>& captureLayers() const { return captureLayers_; }

    std::tm localTime() const override;
    // Fixes the local time that localTime() returns (tests); unset means the real time.
    void setLocalTime(const std::tm& t) {
        fixedTime_ = t;
        timeFixed_ = true;
    }

private:
    ScreenSize size_;
    std::vector<std::string> captures_;
    std::vector<CaptureLayers> captureLayers_;
    std::tm fixedTime_{};
    bool timeFixed_ = false;
};

}  // namespace engine
