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
    // frees whatever the engine itself still owns.
    scene_.reset();
    scheduler_->cancelAll();
}

void Engine::setAdNetwork(std::unique_ptr<AdNetwork> network) {
    if (network) ads_ = std::move(network);
}

Scene& Engine::newScene(std::string name) {
    auto scene = std::make_unique<Scene>(*this, std::move(name));
    setScene(std::move(scene));
    return *scene_;
}

void Engine::setScene(std::unique_ptr<Scene> scene) {
    scene_.reset();
    scene_ = std::move(scene);
    if (scene_) scene_->start();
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
    // Drawing is the front end's, after step returns.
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
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(name);
    }
}

}  // namespace engine
