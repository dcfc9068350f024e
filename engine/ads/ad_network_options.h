// How the simulated advertising network behaves, and the developer's way to choose
// it from the command line ("--ads offline,nofill=rewarded,latency=2000").
// Depends on ads.h for the formats.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/ads/ads.h"

namespace engine {

struct AdNetworkOptions {
    // The machine starts without a network (the platform's reachability is set so).
    bool offline = false;
    // Time from a load request to its answer.
    int latencyMs = 500;
    // How long a full-screen advertisement runs before a reward is earned.
    int adTimeMs = 5000;
    // Whether loads of a format are answered with an advertisement (by AdFormat).
    std::array<bool, 3> fill{true, true, true};
    // Whether showing a loaded full-screen advertisement of a format fails.
    std::array<bool, 3> showFails{false, false, false};
    // A full-screen advertisement closes by itself when its time has run (runs
    // without a player); otherwise it stays until closed.
    bool autoClose = false;

    bool fills(AdFormat f) const { return fill[static_cast<std::size_t>(f)]; }
    bool failsToShow(AdFormat f) const { return showFails[static_cast<std::size_t>(f)]; }
};

// "slow" stands for this latency.
constexpr int kSlowAdLatencyMs = 5000;

// Reads a comma-separated list of items, applied in order over the defaults:
//   offline | online
//   fill[=FORMATS] | nofill[=FORMATS]      FORMATS: banner, interstitial, rewarded or
//   showfail[=FORMATS]                     all, joined by '+'; none given means all
//   slow | latency=MS | adtime=MS | autoclose
// An empty text gives the defaults. A wrong item gives nothing, and `error` says why.
std::optional<AdNetworkOptions> parseAdNetworkOptions(const std::string& text, std::string* error = nullptr);

}  // namespace engine
