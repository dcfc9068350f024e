// Placeholder; the input module replaces this file.
#pragma once
namespace engine {
class Engine;
class Scene;
class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    void beginFrame() {}
    void dispatch(Scene&) {}
private:
    Engine& engine_;
};
}  // namespace engine
