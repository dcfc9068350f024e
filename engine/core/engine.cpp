#include "engine/core/engine.h"

#include "engine/ads/simulated_ad_network.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/engine_types.h"
#include "engine/scene/scene_loader.h"

namespace engine {

Engine::Engine(Platform& platform, EngineConfig config)
    : platform_(platform), config_(std::move(config)), random_(config_.randomSeed) {
    scheduler_ = std::make_unique<Scheduler>(clock_, log_);
    assets_ = std::make_unique<AssetLoader>(*this, config_.contentRoot);
    input_ = std::make_unique<Input>(*this);
    animation_ = std::make_unique<AnimationSystem>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);
    ads_ = std::make_unique<SimulatedAdNetwork>(*this);
    registerEngineTypes(types_);
}

Engine::~Engine() {
    // The scene's components cancel their routines as they go; the scheduler then
    // frees whatever the engine itself still owns. A scene change asked for by a hook
    // on the way down is queued and dropped with the queue.
    switching_ = true;
    scene_.reset();
    pendingChange_.reset();
    superseded_.clear();
    scheduler_->cancelAll();
}

namespace {

// Sets a flag for a scope and restores it on the way out, also past an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = was_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

void Engine::setAdNetwork(std::unique_ptr<AdNetwork> network) {
    if (network) ads_ = std::move(network);
}

Scene& Engine::newScene(std::string name) {
    auto scene = std::make_unique<Scene>(*this, std::move(name));
    Scene& made = *scene;
    setScene(std::move(scene));
    return made;
}

void Engine::setScene(std::unique_ptr<Scene> scene) {
    if (sceneLocked())
        queueSceneChange(std::move(scene));
    else
        installScene(std::move(scene));
}

bool Engine::loadSceneNow(const std::string& name) {
    std::string error;
    auto scene = loadSceneFromContent(*this, name, error);
    if (!scene) {
        log_.error(error);
        return false;
    }
    setScene(std::move(scene));
    return true;
}

void Engine::loadScene(std::string name) {
    if (name.empty()) {
        log_.warning("loadScene without a scene name is ignored");
        return;
    }
    queueSceneChange(std::move(name));
}

void Engine::queueSceneChange(SceneChange change) {
    if (pendingChange_) {
        auto describe = [](const SceneChange& c) -> std::string {
            if (const auto* name = std::get_if<std::string>(&c)) return "\"" + *name + "\"";
            const auto& scene = std::get<std::unique_ptr<Scene>>(c);
            return scene ? "\"" + scene->name() + "\"" : "no scene";
        };
        log_.warning("the scene change to " + describe(*pendingChange_) + " is superseded by the change to " +
                     describe(change) + " before it was made");
        if (auto* scene = std::get_if<std::unique_ptr<Scene>>(&*pendingChange_); scene && *scene)
            superseded_.push_back(std::move(*scene));
    }
    pendingChange_ = std::move(change);
}

void Engine::applySceneChange() {
    if (!pendingChange_) return;
    SceneChange change = std::move(*pendingChange_);
    pendingChange_.reset();
    superseded_.clear();
    if (auto* scene = std::get_if<std::unique_ptr<Scene>>(&change)) {
        installScene(std::move(*scene));
        return;
    }
    std::string error;
    auto loaded = loadSceneFromContent(*this, std::get<std::string>(change), error);
    if (!loaded) {
        log_.error(error);
        return;
    }
    installScene(std::move(loaded));
}

void Engine::installScene(std::unique_ptr<Scene> scene) {
    // The old scene's onDestroy hooks and the new one's onCreate hooks run in here;
    // a change they ask for waits for the end of the next step.
    FlagScope lock(switching_);
    scene_.reset();
    scene_ = std::move(scene);
    if (scene_) scene_->start();
}

void Engine::step(Micros dt) {
    // The frame order, written once:
    //  1. time moves on;
    //  2. input queued since the last frame is delivered (taps, keys);
    //  3. components enabled since the last frame get onStart;
    //  4. due timers and routine waits resume, in due order;
    //  5. every enabled component gets onUpdate, in tree order;
    //  6. routines waiting for the next frame resume;
    //  7. animators advance and their events are dispatched, after all have moved,
    //     so no handler sees a half-advanced set of animations;
    //  8. deferred destruction, then a requested scene change.
    // Drawing is the front end's, after step returns. Until the step ends, scene
    // changes are queued (see Engine::scene), so no pass runs on a destroyed scene.
    FlagScope lock(stepping_);
    clock_.advance(dt);
    time_.deltaTime = static_cast<float>(dt) / 1e6f;
    time_.time = static_cast<double>(clock_.now()) / 1e6;
    ++time_.frameCount;

    Scene* scene = scene_.get();
    input_->beginFrame();
    if (scene) input_->dispatch(*scene);
    if (scene) scene->runStarts();
    scheduler_->runDue();
    if (scene) scene->runUpdates();
    scheduler_->runFrameWaiters();
    if (scene) animation_->advance(*scene, dt);
    if (scene) scene->flushDestroyed();
    audio_->endFrame();
    applySceneChange();
}

}  // namespace engine
