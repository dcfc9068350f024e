#include "engine/platform/headless_platform.h"

#include <ctime>

namespace engine {

bool HeadlessPlatform::captureScreen(const std::string& path, CaptureLayers layers) {
    // Nothing is drawn without a front end; the request is kept so tests can see it.
    captures_.push_back(path);
    captureLayers_.push_back(layers);
    return false;
}

std::tm HeadlessPlatform::localTime() const {
    if (timeFixed_) return fixedTime_;
    std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

}  // namespace engine
