// Scene fields of the row layout; its bookkeeping fields are its own and not set in
// the scene.
#include "layout/layout_types.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "layout/auto_position.h"

void registerLayoutTypes(engine::TypeRegistry& types) {
    types.add<AutoPosition>("AutoPosition")
        .field("images", &AutoPosition::images)
        .field("spriteRenderers", &AutoPosition::spriteRenderers)
        .field("count", &AutoPosition::count)
        .field("space", &AutoPosition::space);
}
