// Screenshots: the scheme cycle and the shot with its naming, capture and the hiding
// of the advertisement objects meanwhile.
#include "devtools/screen_shot.h"

#include <array>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"

namespace {

// The banner object an adaptive banner creates, found by its name.
constexpr const char* kAdaptiveBanner = "ADAPTIVE(Clone)";
constexpr int kSettleMs = 500;   // before the capture: the hidden objects leave the picture
constexpr int kRestoreMs = 1000;  // after it: the ad area comes back

constexpr std::array<ScreenShot::Type, 3> kTypes = {ScreenShot::Type::ObjectName, ScreenShot::Type::IosScreenShot,
                                                   ScreenShot::Type::Time};

}  // namespace

const char* screenShotTypeName(ScreenShot::Type type) {
    switch (type) {
        case ScreenShot::Type::ObjectName: return "ObjectName";
        case ScreenShot::Type::IosScreenShot: return "IosScreenShot";
        case ScreenShot::Type::Time: return "Time";
    }
    return "?";
}

void ScreenShot::onStart() {
    gm = findGameManager(*this, "shots are taken without sound");
}

void ScreenShot::TypeSwitch() {
    for (Type value : kTypes) {
        if (typeSwitch) {
            type = value;
            typeSwitch = false;
            log().info(std::string("ScreenShot Type Switch : ") + screenShotTypeName(value));
            return;
        }
        if (value == type) typeSwitch = true;
    }
}

engine::Task<> ScreenShot::Shot(std::string name) {
    // Checked before anything is hidden, so a shot with nowhere to go changes nothing.
    const auto box = static_cast<std::size_t>(boxPathType);
    if (box >= boxPaths.size()) {
        log().error("ScreenShot: boxPaths has no folder for BoxPathType " + std::to_string(static_cast<int>(boxPathType)));
        co_return;
    }
    if (adsPos) adsPos->setActive(false);
    if (engine::GameObject* banner = scene().findActiveByName(kAdaptiveBanner)) banner->setActive(false);
    co_await engine::waitMs(kSettleMs);

    // A relative folder lies in the game's data folder: the working directory of a
    // player's game is no place to write into.
    std::filesystem::path folder = boxPaths[box];
    const std::string& data = engine().platform().dataFolder();
    if (folder.is_relative() && !data.empty()) folder = std::filesystem::path(data) / folder;
    const std::string path = folder.generic_string() + "/" + fileName(name) + ".png";
    // The front end draws its advertisements over the game; the shot leaves them out as
    // it hides the banner object. A failed capture is not reported to the developer;
    // the log line follows anyway.
    (void)engine().platform().captureScreen(path, engine::CaptureLayers::GameOnly);
    playSound(SE::Enter);
    co_await engine::waitMs(kRestoreMs);
    if (adsPos) adsPos->setActive(true);
    log().info("スクリーンショット：" + path);
}

std::string ScreenShot::fileName(const std::string& name) {
    switch (type) {
        case Type::ObjectName:
            if (!name.empty()) return name;
            return "Null_" + std::to_string(name_Null_Count++);
        case Type::IosScreenShot: {
            const int height = engine().platform().screenSize().height;
            const char* tag = height == ios_resolution_55    ? "55"
                              : height == ios_resolution_65  ? "65"
                              : height == ios_resolution_129 ? "129"
                                                             : "";
            return std::string("IOS_SS_") + tag + "_" + std::to_string(count);
        }
        case Type::Time:
            now = engine().platform().localTime();
            return "img" + std::to_string(now.tm_year + 1900) + std::to_string(now.tm_mon + 1) +
                   std::to_string(now.tm_mday) + std::to_string(now.tm_hour) + std::to_string(now.tm_min) +
                   std::to_string(now.tm_sec);
    }
    return {};
}

void ScreenShot::playSound(SE se) {
    if (AudioManager* audio = gm ? gm->AudioMGR() : nullptr) audio->PlayOneShot(se);
}
