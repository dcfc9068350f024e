// The engine: owns the clock, the routine scheduler, the log, the type registry, the
// asset loader, input, animation, audio and the current scene, and runs frames.
// The platform (headless or SDL) is handed in and outlives the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/notice.h"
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
    // Developer features (the game's debug keys) answer only when on; players run
    // without them.
    bool developer = false;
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
    // Notices for the player from below the game (see notice.h).
    Notices& notices() { return notices_; }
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

    // The scene of the running frame. A scene change never destroys it under a pass:
    // asked for during a step (from a hook, a routine, an input handler) or by the
    // hooks of a scene being installed or torn down, the change is queued and made at
    // the end of the step, after deferred destruction, and scene() stays the old
    // scene until then. Of several changes queued before a step ends the last one
    // wins; each superseded one is logged and dropped. Outside a step newScene,
    // loadSceneNow and setScene act at once.
    Scene* scene() { return scene_.get(); }
    // An empty scene (for scenes built in code) that replaces the current one; started
    // at once, or, when queued, at the end of the step (objects added meanwhile are
    // created then).
    Scene& newScene(std::string name);
    // Loads "<content>/Scenes/<name>.scene.json" at once and starts it. On a content
    // error the current scene stays (and so does a change already queued), the error is
    // logged and false is returned.
    bool loadSceneNow(const std::string& name);
    // Loads at the end of the current frame (what the game calls); a queued change
    // like the others, also when asked for between steps.
    void loadScene(std::string name);
    // Installs an already built scene and starts it.
    void setScene(std::unique_ptr<Scene> scene);
    bool sceneChangePending() const { return pendingChange_.has_value(); }

    // One frame of dt microseconds; see the frame order in engine.cpp.
    void step(Micros dt);

private:
    Platform& platform_;
    EngineConfig config_;
    Log log_;
    Clock clock_;
    Notices notices_{clock_};
    Random random_;
    TypeRegistry types_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AssetLoader> assets_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AdNetwork> ads_;
    // A queued scene change: a scene already built (possibly none), or the name of a
    // scene to load when the change is made.
    using SceneChange = std::variant<std::unique_ptr<Scene>, std::string>;
    // True while a step runs or a scene is being installed: scene changes are queued.
    bool sceneLocked() const { return stepping_ || switching_; }
    void queueSceneChange(SceneChange change);
    void applySceneChange();
    void installScene(std::unique_ptr<Scene> scene);

    std::unique_ptr<Scene> scene_;
    std::optional<SceneChange> pendingChange_;
    // Superseded scenes, freed with the queue: a caller of newScene may still hold one
    // until the step ends. They were never started, so freeing them runs no hook.
    std::vector<std::unique_ptr<Scene>> superseded_;
    bool stepping_ = false;
    bool switching_ = false;
    FrameTime time_;
};

}  // namespace engine
