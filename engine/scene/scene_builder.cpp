/*
 * Grows an unstarted scene one path at a time and writes JSON values into its components through
 * the registered field readers. References go through the same resolving function the scene loader
 * uses and are looked up at once, so an object must exist before a field that refers to it is set.
 * Handing the scene over empties the builder; asking for another object or handing over again then
 * throws.
 */
#include "engine/scene/scene_builder.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/scene/scene_loader.h"

namespace engine {

namespace {

class BuilderContext final : public LoadContext {
public:
    BuilderContext(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}
    Engine& engine() override { return engine_; }
    void resolveObject(const Json& ref, std::function<void(GameObject&, int index)> assign) override {
        resolveSceneReference(scene_, ref, assign);
    }
    const Json* definition(std::string_view, std::string_view) override { return nullptr; }

private:
    Engine& engine_;
    Scene& scene_;
};

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string name)
    : engine_(engine), scene_(std::make_unique<Scene>(engine, std::move(name))) {}

// Walks the path part by part, taking the first sibling of each name and creating what is missing.
// Empty parts are skipped, so "/UI//Block" equals "UI/Block", while "/" alone leaves no object and
// throws.
GameObject& SceneBuilder::object(std::string_view path) {
    if (!scene_) throw std::logic_error("SceneBuilder used after build()");
    GameObject* current = nullptr;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        GameObject* next = nullptr;
        if (!current) {
            for (std::size_t i = 0; i < scene_->rootCount() && !next; ++i)
                if (scene_->root(i)->name() == part) next = scene_->root(i);
        } else {
            for (std::size_t i = 0; i < current->childCount() && !next; ++i)
                if (current->child(i)->name() == part) next = current->child(i);
        }
        current = next ? next : scene_->createObject(std::string(part), current);
    }
    if (!current) throw std::invalid_argument("SceneBuilder::object needs a non-empty path");
    return *current;
}

void SceneBuilder::set(Component& component, const Json& fields) {
    const ComponentType* type = engine_.types().typeOf(component);
    if (!type) throw ContentError("the component's type is not registered");
    if (!fields.is_object()) throw ContentError("fields must be a JSON object");
    // References resolve in the component's own scene rather than scene_, which is null after
    // build().
    BuilderContext ctx(engine_, component.scene());
    for (auto& [key, value] : fields.items()) {
        const FieldInfo* field = type->findField(key);
        if (!field) throw ContentError(type->name + "." + key + ": unknown field");
        // A throw here does not undo fields read earlier in the loop.
        try {
            field->read(component, value, ctx);
        } catch (const ContentError& e) {
            throw ContentError(type->name + "." + key + ": " + e.what());
        }
    }
}

std::unique_ptr<Scene> SceneBuilder::build() {
    if (!scene_) throw std::logic_error("SceneBuilder::build called twice");
    return std::move(scene_);
}

Scene& SceneBuilder::start() {
    engine_.setScene(build());
    return *engine_.scene();
}

}  // namespace engine
