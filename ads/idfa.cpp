/*
 * Enables the banner retry and the ad controller at start, and again on Callback.
 */
#include "ads/idfa.h"

#include "ads/gma_update.h"
#include "ads/google_admob_controller.h"

void IDFA::onStart() { GMA_ON(); }

void IDFA::GMA_ON() {
    gma_Update->setEnabled(true);
    googleAdMobController->setEnabled(true);
}

void IDFA::Callback(std::string message) {
    (void)message;
    GMA_ON();
}
