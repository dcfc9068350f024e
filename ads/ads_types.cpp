/*
 * Ties names to the C++ members of the advertising components, so data that knows only the names
 * can set fields and call methods. Each component gets its own entry in the type registry passed
 * in, and the three entries do not depend on each other here. A member left out of its entry
 * cannot be reached by name through it.
 */
#include "ads/ads_types.h"

#include "ads/gma_update.h"
#include "ads/google_admob_controller.h"
#include "ads/idfa.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/game_manager.h"

void registerAdsTypes(engine::TypeRegistry& types) {
    using Type = GoogleAdMobController::InterstitialType;
    // RequestInterstitialShow takes this enum, so its two values have names as well.
    types.addEnum<Type>("InterstitialType", {{"none", Type::none}, {"End", Type::End}});

    // Running state such as bannerView, banner_Loading and load is left out, and so are the _TEST
    // identifiers, which keep their values from the class.
    types.add<GoogleAdMobController>("GoogleAdMobController")
        .field("gm", &GoogleAdMobController::gm)
        .field("gma_Update", &GoogleAdMobController::gma_Update)
        .field("adCheckPanel", &GoogleAdMobController::adCheckPanel)
        .field("adCheckText", &GoogleAdMobController::adCheckText)
        .field("bannerID_Android", &GoogleAdMobController::bannerID_Android)
        .field("bannerID_iOS", &GoogleAdMobController::bannerID_iOS)
        .field("rewardID_Android", &GoogleAdMobController::rewardID_Android)
        .field("rewardID_iOS", &GoogleAdMobController::rewardID_iOS)
        .field("interstitialID_Android", &GoogleAdMobController::interstitialID_Android)
        .field("interstitialID_iOS", &GoogleAdMobController::interstitialID_iOS)
        .field("interstitial_TimeOut", &GoogleAdMobController::interstitial_TimeOut)
        .method("RequestBanner", &GoogleAdMobController::RequestBanner)
        .method("CreateAndLoadRewardedAd", &GoogleAdMobController::CreateAndLoadRewardedAd)
        .method("RequestInterstitial", &GoogleAdMobController::RequestInterstitial)
        .method("RequestInterstitialShow", &GoogleAdMobController::RequestInterstitialShow)
        .method("PauseBGM", &GoogleAdMobController::PauseBGM);

    // Registering timeElapsed allows a head start: with timeOut 10 and timeElapsed 8, the first
    // check comes after 2 seconds.
    types.add<GMA_Update>("GMA_Update")
        .field("adMobController", &GMA_Update::adMobController)
        .field("timeOut", &GMA_Update::timeOut)
        .field("timeElapsed", &GMA_Update::timeElapsed);

    types.add<IDFA>("IDFA")
        .field("googleAdMobController", &IDFA::googleAdMobController)
        .field("gma_Update", &IDFA::gma_Update)
        .method("GMA_ON", &IDFA::GMA_ON)
        .method("DelayIDFA", &IDFA::DelayIDFA)
        .method("Callback", &IDFA::Callback);
}
