// The banner retry: a per-frame check that, once every timeOut seconds and only
// with a reachable network, requests the banner again when none is loading (after a
// failure). Depends on the ad controller and the platform's reachability.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class GoogleAdMobController;

class GMA_Update : public engine::Component {
public:
    engine::Ref<GoogleAdMobController> adMobController;  // scene
    float timeOut = 0.0f;                                // scene: seconds between checks
    float timeElapsed = 0.0f;                            // scene: seconds since the last check

protected:
    void onUpdate() override;
};
