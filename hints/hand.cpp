/*
 * Places and turns the hand's rectangle before activating its own object, and switches that object
 * off again.
 */
#include "hints/hand.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

void Hand::Request(const HandPos& handPos) {
    hand->setAnchoredPosition(handPos.pos);
    hand->transform().setRotation(handPos.rota);
    gameObject().setActive(true);
    log().info("<color=magenta><size=20>ハンドオン\n</size></color>");
}

void Hand::HandOFF() {
    // Callers need not ask whether the hand is shown; a hidden one returns without logging.
    if (!gameObject().activeSelf()) return;
    gameObject().setActive(false);
    log().info("<color=magenta><size=20>ハンドオフ\n</size></color>");
}
