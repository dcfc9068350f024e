/*
 * Adds up frame time and, at each timeOut, may ask adMobController for a banner.
 */
#include "ads/gma_update.h"

#include "ads/google_admob_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

void GMA_Update::onUpdate() {
    timeElapsed += engine().time().deltaTime;
    if (timeElapsed < timeOut) return;
    // Restarting from zero drops the overshoot: 10.02 against 10 loses 0.02.
    timeElapsed = 0.0f;
    if (engine().platform().reachability() != engine::NetworkReachability::NotReachable &&
        !adMobController->BannerLoading()) {
        adMobController->RequestBanner();
        log().info("Ads Update Check : RequestBanner");
    }
    log().info("Ads Update Check");
}
