// The lamp: chain pictures from the game atlas, the light toggled by Switch(true) and
// its picture loaded once on demand. A load that gives no picture lifts the input
// block all the same and leaves the light off (the next pull tries again), since a
// lit lamp without a picture would show nothing and the block would never end.
#include "puzzles/stand.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "puzzles/gimmick_support.h"

void Stand::onCreate() {
    gm = findGameManager(*this);
    if (!gm) return;
    chain_Sprites = gm->SpritesAtlasLoad(chain_Sprites);
    showChain(0);
}

void Stand::showChain(std::size_t i) {
    if (!chain) {
        log().warning("lamp " + gameObject().path() + " has no chain");
        return;
    }
    if (i >= chain_Sprites.size()) {
        log().error("lamp " + gameObject().path() + ": chain_Sprites has no entry " + std::to_string(i));
        return;
    }
    chain->setSprite(chain_Sprites[i]);
}

void Stand::ChainRelease() { showChain(0); }

engine::Task<> Stand::Switch(bool b) {
    if (!b) {
        showChain(1);
        co_return;
    }
    gimmick::playSe(*this, gm.get(), AudioManager::SE::UnPlug);
    showChain(0);
    if (!spriteRenderer) {
        log().error("lamp " + gameObject().path() + " has no light");
        co_return;
    }
    if (spriteRenderer->enabled()) {
        spriteRenderer->setEnabled(false);
        co_return;
    }
    if (!spriteRenderer->sprite()) {
        if (!gm) co_return;
        gm->Block(true);
        GameManager::InputHold hold = gm->HoldInput();
        const std::string name = gameObject().name() + "_LightON";
        engine::SpritePtr light = co_await gm->SpriteLoad(name, SpritePackage::Room);
        hold.release();
        if (gm) gm->Block(false);
        if (!light) {
            log().error("lamp " + gameObject().path() + ": the light picture " + name + " could not be loaded");
            co_return;
        }
        if (!spriteRenderer) co_return;
        spriteRenderer->setSprite(std::move(light));
    }
    spriteRenderer->setEnabled(true);
}
