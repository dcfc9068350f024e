// The engine: owns the clock, the routine scheduler, the log, the type registry, the
// asset loader, input, animation, audio and the current scene, and runs frames.
// The platform (headless or SDL) is handed in and outlives the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/scene/registry.h"

namespace engine {

class AdNetwork;
class AnimationSystem;
class AssetLoader;
class AudioSystem;
class Input;
class Platform;
class Scene;

struct EngineConfig {
    std::filesystem::path contentRoot = "content";
    std::uint32_t randomSeed = 12345u;
};

struct FrameTime {
    float deltaTime = 0.0f;       // seconds since the previous frame
    double time = 0.0;            // seconds since the engine started
    std::uint64_t frameCount = 0;
};

class Engine {
public:
    Engine(Platform& platform, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    TypeRegistry& types() { return types_; }
    Platform& platform() { return platform_; }
    AssetLoader& assets() { return *assets_; }
    Input& input() { return *input_; }
    AnimationSystem& animation() { return *animation_; }
    AudioSystem& audio() { return *audio_; }
    // The advertising service; the simulated network unless another is installed.
    AdNetwork& ads() { return *ads_; }
    void setAdNetwork(std::unique_ptr<AdNetwork> network);
    Random& random() { return random_; }
    const EngineConfig& config() const { return config_; }
    const FrameTime& time() const { return time_; }

    Scene* scene() { return scene_.get(); }
    // An empty, started scene (for scenes built in code); replaces the current one.
    Scene& newScene(std::string name);
    // Loads "<content>/Scenes/<name>.scene.json" and starts it. On a content error
    // the current scene stays, the error is logged and false is returned.
    bool loadSceneNow(const std::string& name);
    // Loads at the end of the current frame (what the game calls).
    void loadScene(std::string name) { pendingScene_ = std::move(name); }
    // Installs an already built scene and starts it.
    void setScene(std::unique_ptr<Scene> scene);

    // One frame of dt microseconds; see the frame order in engine.cpp.
    void step(Micros dt);

private:
    Platform& platform_;
    EngineConfig config_;
    Log log_;
    Clock clock_;
    Random random_;
    TypeRegistry types_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AssetLoader> assets_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    FrameTime time_;
};

}  // namespace engine
