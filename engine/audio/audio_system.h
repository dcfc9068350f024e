// Placeholder; the audio module replaces this file.
#pragma once
namespace engine {
class Engine;
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : engine_(engine) {}
    void endFrame() {}
private:
    Engine& engine_;
};
}  // namespace engine
