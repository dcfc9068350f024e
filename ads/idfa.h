// The start-up gate of advertising: when it first becomes active it switches the
// banner retry and the ad controller on. On this platform it asks the player nothing.
// Depends on the ad controller and the banner retry.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class GoogleAdMobController;
class GMA_Update;

class IDFA : public engine::Component {
public:
    engine::Ref<GoogleAdMobController> googleAdMobController;  // scene
    engine::Ref<GMA_Update> gma_Update;                        // scene

    void GMA_ON();
    void DelayIDFA() {}
    void Callback(std::string message);

protected:
    void onStart() override;
};
