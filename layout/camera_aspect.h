// Fits the world, UI and fade cameras to the screen's aspect: between 3:4 and 1:2
// (width : height) the picture fills the screen and only the visible height changes;
// wider screens get a centred 3:4 column, taller ones a centred 1:2 band. The fade
// camera always covers the whole screen, bars included.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine {
class Engine;
}

class CameraAspect : public engine::Component {
public:
    engine::Ref<engine::Camera> camera_UI;
    float uiMax = 1.0f;
    engine::Ref<engine::Camera> camera_2D;
    engine::Ref<engine::Camera> camera_Fade;
    float baseWidth = 9.0f;
    float baseHeight = 16.0f;
    float keep_width = 0.0f;
    float keep_height = 0.0f;
    float heightBase_Width = 1.0f;
    float heightBase_Height = 2.0f;
    float width_Width = 3.0f;
    float width_Height = 4.0f;
    const float baseSize = 9.1f;

    // Fits the cameras to the current screen size; may be called again at any time.
    void Action();
};

// Fits the cameras of whatever scene is running again each time the screen changes
// size (a window resized, a phone turned round, a browser's address bar shown or hidden).
void refitCamerasOnResize(engine::Engine& engine);
