// Builds a scene in code, for tests and tools that need a scene tree without a file:
//
//     SceneBuilder b(engine, "Test");
//     GameObject& block = b.object("UI/Canvas/Block");   // parents made as needed
//     auto& panel = b.add<FadePanel>(block);
//     b.set(panel, {{"animator", "UI/Canvas/Fade"}});    // fields as a scene file writes them
//     Scene& scene = b.start();                           // installs it; components are created now
//
// Nothing is created before the scene starts (the core's Scene holds activation back),
// so every field set through the builder is in place when the first hook runs.
//
// Depends on the core's scene tree, the type registry and the scene loader's reference
// resolution.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The whole JSON library, not only its declarations: callers write the fields as JSON
// values.
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/scene/registry.h"

namespace engine {

class Engine;

class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string name);

    // The object at `path` ("UI/Canvas/Block"), made with any missing parents; an
    // existing object is returned as it is. Set its active flag on the result.
    GameObject& object(std::string_view path);

    template <class T, class... Args>
    T& add(GameObject& object, Args&&... args) {
        return *object.addComponent<T>(std::forward<Args>(args)...);
    }

    // Applies registered fields of `component` from JSON, as a scene file writes them
    // (references are paths in this scene). Throws ContentError ("Type.field: problem").
    void set(Component& component, const Json& fields);

    Scene& scene() { return *scene_; }

    // Hands over the built scene, not started; the builder is empty afterwards.
    std::unique_ptr<Scene> build();
    // Installs the built scene in the engine (which starts it) and returns it; during
    // a step the engine installs it at the step's end.
    Scene& start();

private:
    Engine& engine_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
