// The butterfly's three phases. One phase is handled per frame, so the frame that
// ends a phase does not run the next one: the first wing change comes a frame after
// the fade, although nowTime (not reset by the fade) is then already past a second.
#include "puzzles/butterfly.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "puzzles/gimmick_support.h"

void Butterfly::onCreate() {
    if (spriteRenderer)
        spriteRenderer->setColor({1, 1, 1, 0});
    else
        log().error("butterfly " + gameObject().path() + " has no sprite view");
    gm = findGameManager(*this, "its frames keep the scene's sprites");
    if (gm) sprites = gm->SpritesAtlasLoad(sprites);
    show(0);
    waitTime = engine().random().value();
}

void Butterfly::show(int frame) {
    if (!spriteRenderer || frame < 0 || frame >= static_cast<int>(sprites.size())) return;
    spriteRenderer->setSprite(sprites[static_cast<std::size_t>(frame)]);
}

void Butterfly::onUpdate() {
    const float dt = engine().time().deltaTime;
    nowTime += dt;
    if (type == 0) {
        if (nowTime > waitTime) {
            type = 1;
            nowTime = 0.0f;
        }
    } else if (type == 1) {
        // A fade of no length (or a frame of no time) would divide by zero.
        if (fadeTime > 0.0f && dt > 0.0f) {
            color.a = a_value / (fadeTime / dt);
            if (spriteRenderer) {
                engine::Color tint = spriteRenderer->color();
                spriteRenderer->setColor({tint.r + color.r, tint.g + color.g, tint.b + color.b, tint.a + color.a});
            }
        }
        if (nowTime > fadeTime) {
            if (spriteRenderer) spriteRenderer->setColor({1, 1, 1, 1});
            type = 2;
        }
    } else if (type == 2) {
        if (nowTime > 1.0f) {
            const int frames = static_cast<int>(sprites.size());
            count = count >= frames - 1 ? 0 : count + 1;
            show(count);
            nowTime = 0.0f;
        }
    }
}
