// Registers the drawing components: the Graphic base, sprite views and cameras.
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/registry.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"

namespace engine {

namespace {
// Adds the sprite and color properties to the builder of any type T that has Graphic's accessors.
// Because b depends on T, the calls need the template keyword to parse as member templates.
template <class T>
void graphicFields(TypeBuilder<T>& b) {
    // Values are written through the setters, not straight into the fields, so setting a different
    // sprite or colour also marks the scene changed.
    b.template property<SpritePtr>(
         "sprite", [](const T& g) { return g.sprite(); }, [](T& g, SpritePtr s) { g.setSprite(std::move(s)); })
        .template property<Color>(
            "color", [](const T& g) { return g.color(); }, [](T& g, Color c) { g.setColor(c); });
}
}  // namespace

// Describes the drawing types to the registry as named properties with a getter and a setter.
// Camera keeps its culling mask unsigned while the property is an int; the casts preserve the
// bits, so -1 becomes 0xFFFFFFFF in the camera and reads back as -1. setOrthographicSize is also
// added as a method, which lets an action list look it up by name.
void registerRenderTypes(TypeRegistry& types) {
    auto graphic = types.add<Graphic>("Graphic");
    graphicFields(graphic);

    auto sprite = types.add<SpriteRenderer>("SpriteRenderer");
    // Registering sprite and color here again would put them in the type chain twice.
    sprite.base<Graphic>();  // sprite and color come from Graphic
    sprite.property<int>(
        "sortingOrder", [](const SpriteRenderer& s) { return s.sortingOrder(); },
        [](SpriteRenderer& s, int v) { s.setSortingOrder(v); });

    // The culling mask is a whole number in files: -1 (all bits) sees every layer.
    types.add<Camera>("Camera")
        .property<float>(
            "orthographicSize", [](const Camera& c) { return c.orthographicSize(); },
            [](Camera& c, float v) { c.setOrthographicSize(v); })
        .property<Rect>(
            "viewport", [](const Camera& c) { return c.viewport(); }, [](Camera& c, Rect v) { c.setViewport(v); })
        .property<float>(
            "depth", [](const Camera& c) { return c.depth(); }, [](Camera& c, float v) { c.setDepth(v); })
        .property<int>(
            "cullingMask", [](const Camera& c) { return static_cast<int>(c.cullingMask()); },
            [](Camera& c, int v) { c.setCullingMask(static_cast<std::uint32_t>(v)); })
        .property<Color>(
            "clearColor", [](const Camera& c) { return c.clearColor(); }, [](Camera& c, Color v) { c.setClearColor(v); })
        .property<bool>(
            "clear", [](const Camera& c) { return c.clears(); }, [](Camera& c, bool v) { c.setClears(v); })
        .method("setOrthographicSize", &Camera::setOrthographicSize);
}

}  // namespace engine
