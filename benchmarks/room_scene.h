// A room scene of the benchmarks: rooms of 31 objects (a root, 5 spots of 5 parts),
// as a room of the demo, each a sprite view of one small picture, with an animator on
// each spot whose clip has ended (as the demo's do once played).
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/assets/image.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace bench {

constexpr int kObjectsPerRoom = 31;
// The demo has about 31 rooms-worth of objects (950): the 1x of the scaling runs.
constexpr int kDemoRooms = 31;

// Where object `part` (0: the spot itself) of spot `spot` (-1: the room) stands, in
// world units; every room stands at the origin.
inline engine::Vec3 roomObjectAt(int spot, int part) {
    if (spot < 0) return {0.0f, 0.0f, 0.0f};
    return {0.1f * static_cast<float>(spot), 0.1f * static_cast<float>(part), 0.0f};
}

// Adds a camera and `rooms` rooms to the scene; the first room's transform moves.
inline engine::Transform* buildRooms(engine::Scene& scene, int rooms) {
    using namespace engine;
    scene.createObject("Camera")->addComponent<Camera>();
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 4;
    texture->rgba.resize(64);
    for (std::size_t i = 3; i < 64; i += 4) texture->rgba[i] = 255;
    texture->id = nextTextureId();
    auto sprite = std::make_shared<Sprite>("s", texture, Rect{0, 0, 4, 4});
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    for (int r = 0; r < rooms; ++r) {
        GameObject* room = scene.createObject("room" + std::to_string(r));
        room->addComponent<SpriteRenderer>()->setSprite(sprite);
        for (int s = 0; s < 5; ++s) {
            GameObject* spot = scene.createObject("spot", room);
            spot->transform().setLocalPosition(roomObjectAt(s, 0));
            spot->addComponent<SpriteRenderer>()->setSprite(sprite);
            auto* animator = spot->addComponent<Animator>();
            animator->addState("Idle", clip);
            animator->play("Idle");
            for (int p = 0; p < 5; ++p) {
                GameObject* part = scene.createObject("part", spot);
                part->transform().setLocalPosition({0.0f, roomObjectAt(s, p).y, 0.0f});
                part->addComponent<SpriteRenderer>()->setSprite(sprite);
            }
        }
    }
    return &scene.root(1)->transform();
}

}  // namespace bench
