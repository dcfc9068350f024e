// How the engine's frame grows with the scene: a room scene of 1x, 10x and 100x the
// demo's objects (about 30 rooms-worth of nested sprites, a few animators that stay
// enabled after their clip ended, as the demo's do), stepped while nothing changes,
// while one object moves each frame, and drawn into a draw list (a forced redraw).
// A linear engine costs the same per changed object at every size; a still frame
// should not grow with the objects at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/assets/image.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// 31 objects a room (a root, 5 spots of 5 parts), as a room of the demo.
constexpr int kObjectsPerRoom = 31;

struct RoomScene {
    HeadlessPlatform platform;
    Engine engine{platform};
    Scene* scene = nullptr;
    Transform* mover = nullptr;

    explicit RoomScene(int rooms) {
        scene = &engine.newScene("bench");
        scene->createObject("Camera")->addComponent<Camera>();
        auto texture = std::make_shared<Texture>();
        texture->width = texture->height = 4;
        texture->rgba.resize(64);
        texture->id = nextTextureId();
        auto sprite = std::make_shared<Sprite>("s", texture, Rect{0, 0, 4, 4});
        auto clip = std::make_shared<AnimationClip>();
        clip->length = 0.5f;
        for (int r = 0; r < rooms; ++r) {
            GameObject* room = scene->createObject("room" + std::to_string(r));
            room->addComponent<SpriteRenderer>()->setSprite(sprite);
            for (int s = 0; s < 5; ++s) {
                GameObject* spot = scene->createObject("spot", room);
                spot->transform().setLocalPosition({0.1f * static_cast<float>(s), 0.0f, 0.0f});
                spot->addComponent<SpriteRenderer>()->setSprite(sprite);
                auto* animator = spot->addComponent<Animator>();
                animator->addState("Idle", clip);
                animator->play("Idle");
                for (int p = 0; p < 5; ++p) {
                    GameObject* part = scene->createObject("part", spot);
                    part->transform().setLocalPosition({0.0f, 0.1f * static_cast<float>(p), 0.0f});
                    part->addComponent<SpriteRenderer>()->setSprite(sprite);
                }
            }
        }
        mover = &scene->root(1)->transform();
        for (int i = 0; i < 60; ++i) engine.step(16667);  // every clip has ended
    }
};

// The demo has about 31 rooms-worth of objects (950): 1x, 10x, 100x.
constexpr int kDemoRooms = 31;

void BM_StillStep(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    for (auto _ : state) s.engine.step(16667);
    state.counters["objects"] = static_cast<double>(kDemoRooms * kObjectsPerRoom * state.range(0));
}
BENCHMARK(BM_StillStep)->Arg(1)->Arg(10)->Arg(100);

void BM_OneMovingRoomStep(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        s.mover->setLocalPosition({x, 0.0f, 0.0f});
        s.engine.step(16667);
    }
}
BENCHMARK(BM_OneMovingRoomStep)->Arg(1)->Arg(10)->Arg(100);

void BM_ForcedRedrawList(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    DrawListBuilder builder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(builder.build(*s.scene, {540, 960}).items.size());
        builder.release();
    }
    state.SetItemsProcessed(state.iterations() * kDemoRooms * kObjectsPerRoom * state.range(0));
}
BENCHMARK(BM_ForcedRedrawList)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
