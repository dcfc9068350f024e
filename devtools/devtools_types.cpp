// Scene fields and bindable operations of the developer tools. `gm` and
// `screenShot` are found when the components start and are not scene fields.
#include "devtools/devtools_types.h"

#include "devtools/a_debug.h"
#include "devtools/screen_shot.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

void registerDevtoolsTypes(engine::TypeRegistry& types) {
    // A new Type also needs an entry in kTypes, or TypeSwitch never reaches it, and a case in both
    // screenShotTypeName and fileName.
    types.addEnum<ScreenShot::Type>("ScreenShotType", {{"ObjectName", ScreenShot::Type::ObjectName},
                                                       {"IosScreenShot", ScreenShot::Type::IosScreenShot},
                                                       {"Time", ScreenShot::Type::Time}});
    // Shot uses the enumerator's number as the index into boxPaths, so a choice with no folder at
    // that index logs an error and ends before hiding anything.
    types.addEnum<ScreenShot::BoxPathType>("ScreenShotBoxPathType", {{"Default", ScreenShot::BoxPathType::Default},
                                                                     {"Hint", ScreenShot::BoxPathType::Hint}});

    // Both counters go into file names: count changes with the C key, not with a shot, while
    // name_Null_Count rises with each unnamed ObjectName shot, so 3 gives Null_3 and leaves 4.
    types.add<ScreenShot>("ScreenShot")
        .field("type", &ScreenShot::type)
        .field("boxPathType", &ScreenShot::boxPathType)
        .field("boxPaths", &ScreenShot::boxPaths)
        .field("adsPos", &ScreenShot::adsPos)
        .field("count", &ScreenShot::count)
        .field("name_Null_Count", &ScreenShot::name_Null_Count)
        .method("TypeSwitch", &ScreenShot::TypeSwitch)
        .method("Shot", &ScreenShot::Shot);

    // debugLog and debugPanel may stay unset: DebugText and DebugPanel_ONOFF then log a warning
    // and change nothing.
    types.add<A_DEBUG>("A_DEBUG")
        .field("debugMode", &A_DEBUG::debugMode)
        .field("autoScreenShot", &A_DEBUG::autoScreenShot)
        .field("debugLog", &A_DEBUG::debugLog)
        .field("debugPanel", &A_DEBUG::debugPanel)
        .method("AutoClear", &A_DEBUG::AutoClear)
        .method("ButtonSelect", &A_DEBUG::ButtonSelect)
        .method("DebugText", &A_DEBUG::DebugText)
        .method("DebugPanel_ONOFF", &A_DEBUG::DebugPanel_ONOFF);
}
