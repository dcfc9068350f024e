// Scene fields of the row layout and the camera fitting; the row layout's bookkeeping
// fields are its own and not set in the scene.
#include "layout/layout_types.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "layout/auto_position.h"
#include "layout/camera_aspect.h"

void registerLayoutTypes(engine::TypeRegistry& types) {
    types.add<AutoPosition>("AutoPosition")
        .field("images", &AutoPosition::images)
        .field("spriteRenderers", &AutoPosition::spriteRenderers)
        .field("count", &AutoPosition::count)
        .field("space", &AutoPosition::space);

    types.add<CameraAspect>("CameraAspect")
        .field("camera_UI", &CameraAspect::camera_UI)
        .field("uiMax", &CameraAspect::uiMax)
        .field("camera_2D", &CameraAspect::camera_2D)
        .field("camera_Fade", &CameraAspect::camera_Fade)
        .field("baseWidth", &CameraAspect::baseWidth)
        .field("baseHeight", &CameraAspect::baseHeight)
        .field("heightBase_Width", &CameraAspect::heightBase_Width)
        .field("heightBase_Height", &CameraAspect::heightBase_Height)
        .field("width_Width", &CameraAspect::width_Width)
        .field("width_Height", &CameraAspect::width_Height)
        .method("Action", &CameraAspect::Action);
}
