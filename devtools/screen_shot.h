// The screenshot taker of the developer tools: writes a PNG of the screen into one of
// the folders set in the scene, named by one of three schemes (a given name or a
// numbered "Null_", a store-screenshot name tagged with a size code from the screen
// height, or the local date and time). The advertisement objects are hidden while it
// shoots, and the capture leaves out the advertisements the front end draws. Depends on the platform's screen capture, screen size and local time, and
// on the game manager's audio manager for its sound.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

class GameManager;

class ScreenShot : public engine::Component {
public:
    enum class Type : int { ObjectName = 0, IosScreenShot = 1, Time = 2 };
    enum class BoxPathType : int { Default = 0, Hint = 1 };

    engine::Ref<GameManager> gm;  // found when it starts
    bool typeSwitch = false;      // carry of TypeSwitch: the next scheme is to be taken
    Type type = Type::ObjectName;
    BoxPathType boxPathType = BoxPathType::Default;
    // Indexed by BoxPathType; a relative folder is taken inside the platform's data folder.
    std::vector<std::string> boxPaths;
    engine::Ref<engine::GameObject> adsPos;  // may be empty
    std::int32_t count = 0;
    std::int32_t name_Null_Count = 0;
    std::tm now{};

    static constexpr std::int32_t ios_resolution_55 = 2208;
    static constexpr std::int32_t ios_resolution_65 = 2688;
    static constexpr std::int32_t ios_resolution_129 = 2732;

    // Moves on to the next naming scheme; from the last one a call only sets the carry.
    void TypeSwitch();
    // One screenshot; `name` is used by the ObjectName scheme. About 1.5 s long.
    engine::Task<> Shot(std::string name);

protected:
    void onStart() override;

private:
    // The file name (without folder and ".png") the current scheme gives now; counts
    // an unnamed ObjectName shot and stamps `now` for the Time scheme.
    std::string fileName(const std::string& name);
    void playSound(SE se);
};

const char* screenShotTypeName(ScreenShot::Type type);
