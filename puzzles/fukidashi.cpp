// The speech bubble's own show and hide.
#include "puzzles/fukidashi.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

void Fukidashi::Play() {
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    if (animator)
        animator->play("Fukidashi");
    else
        log().warning("speech bubble \"" + gameObject().name() + "\" has no animator");
}

void Fukidashi::OFF() {
    if (gameObject().activeSelf()) gameObject().setActive(false);
}

// Also reached when an object above is hidden: the own flag goes off too, so showing
// the surroundings again leaves the bubble closed.
void Fukidashi::onDisable() { OFF(); }
