// A change to another scene by name: at once when it first becomes active, unless
// the target is "Home", which waits for a button bound to Action. Depends on the
// engine's scene loading.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/image.h"

class SceneMove : public engine::Component {
public:
    std::string target;                   // scene
    engine::Ref<engine::Image> blockPanel;  // scene, may be empty

    void Action();

protected:
    void onStart() override;

private:
    // Takes the panel down again when the scene did not change (a wrong name), so
    // the player is not locked out of the scene that stays.
    engine::Task<> WatchChange();
};
