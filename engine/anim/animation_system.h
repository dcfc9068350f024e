// Placeholder; the animation module replaces this file.
#pragma once
namespace engine {
class Engine;
class Scene;
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    void advance(Scene&, float) {}
private:
    Engine& engine_;
};
}  // namespace engine
