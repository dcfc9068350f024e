// Progress views: a sprite view that shows itself at creation when its step of
// progress is done (by the save store's lists), and that pick-ups, placed items and
// gimmicks switch on and off later. Depends on the game manager (found by its tag)
// for the atlas and the save store.
#include "progress/view.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/game_manager.h"
#include "engine/core/scene.h"
#include "progress/save_manager.h"

void View::onCreate() {
    gm = findGameManager(*this, "it keeps its scene state");
    if (!gm) return;
    if (spriteRenderer) gm->Sprites().Substitute(*spriteRenderer.get(), log());
    SaveManager* save = gm->SaveMGR();
    if (!save) {
        log().warning("view \"" + gameObject().name() + "\" cannot reach the save store; it keeps its scene state");
        return;
    }
    bool shown = false;
    switch (type) {
        case Type::OutItem: shown = save->Check_ItemUse(searchSaveName); break;
        case Type::GetItem:
            shown = !save->Check_ItemGet(searchSaveName) && save->Check_Clear(sub_SearchSaveName);
            break;
        case Type::GameClear: shown = save->Check_Clear(searchSaveName); break;
    }
    // Never hidden here: a failed test leaves the scene's state (normally disabled).
    if (shown) ViewON();
}

void View::ViewON() {
    if (spriteRenderer)
        spriteRenderer->setEnabled(true);
    else
        log().warning("view \"" + gameObject().name() + "\" has no sprite view");
}

void View::ViewOFF() {
    if (spriteRenderer)
        spriteRenderer->setEnabled(false);
    else
        log().warning("view \"" + gameObject().name() + "\" has no sprite view");
}
