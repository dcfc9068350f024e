// Registers the touch areas and the pointer bindings.
#include "engine/input/colliders.h"
#include "engine/input/pointer_actions.h"
#include "engine/scene/registry.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"

namespace engine {

// The strings are the names each field is registered under. Both shapes list offset again beside
// naming their base; &Collider2D::offset is a pointer to a member of Collider2D, so the cast
// restates it for the derived class. Renaming a string leaves the C++ member untouched.
void registerInputTypes(TypeRegistry& types) {
    types.add<Collider2D>("Collider2D").field("offset", &Collider2D::offset);
    types.add<BoxCollider2D>("BoxCollider2D")
        .base<Collider2D>()
        .field("offset", static_cast<Vec2 BoxCollider2D::*>(&Collider2D::offset))
        .field("size", &BoxCollider2D::size);
    types.add<PolygonCollider2D>("PolygonCollider2D")
        .base<Collider2D>()
        .field("offset", static_cast<Vec2 PolygonCollider2D::*>(&Collider2D::offset))
        .field("points", &PolygonCollider2D::points);
    types.add<PointerActions>("PointerActions")
        .field("down", &PointerActions::down)
        .field("up", &PointerActions::up)
        .field("click", &PointerActions::click);
}

}  // namespace engine
