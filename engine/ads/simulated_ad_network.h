// An advertising network of our own, for a machine without a mobile advertising SDK
// and without a network. It answers loads after a set latency, fills or fails each
// format as configured, follows the platform's network reachability, shows a
// full-screen advertisement for a set time after which a reward is earned, and closes
// it when the player (or a test) does. Its banner and full-screen advertisement are
// state that a front end draws and a test inspects and drives.
//
// Every event goes through the engine's scheduler: it reaches the game in a later
// scheduler pass on the main thread, never inside the call that caused it. Events of
// an advertisement that has been destroyed or dropped are discarded.
// Depends on the engine core (scheduler, clock, log) and the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_network_options.h"
#include "engine/ads/ads.h"
#include "engine/core/clock.h"
#include "engine/core/object.h"

namespace engine {

class Engine;

class SimulatedAdNetwork final : public AdNetwork {
public:
    // The reward every rewarded advertisement grants.
    static constexpr double kRewardAmount = 1.0;
    static constexpr const char* kRewardType = "Reward";

    explicit SimulatedAdNetwork(Engine& engine, AdNetworkOptions options = {});
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    const AdNetworkOptions& options() const { return options_; }
    // Takes effect for requests and shows from now on. `offline` makes the platform's
    // network unreachable.
    void setOptions(AdNetworkOptions options);
    void setFill(AdFormat format, bool fill) { options_.fill[static_cast<std::size_t>(format)] = fill; }
    void setShowFails(AdFormat format, bool fails) { options_.showFails[static_cast<std::size_t>(format)] = fails; }
    void setLatencyMs(int ms) { options_.latencyMs = ms < 0 ? 0 : ms; }
    void setAdTimeMs(int ms) { options_.adTimeMs = ms < 0 ? 0 : ms; }

    // AdNetwork.
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    AdSize anchoredAdaptiveBannerSize(int width) const override;
    std::unique_ptr<BannerView> createBanner(std::string adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(std::string adUnitId) override;
    std::unique_ptr<RewardedAd> createRewarded(std::string adUnitId) override;

    bool initialized() const { return initialized_; }

    // A banner view that exists (created, not destroyed). `loaded` means it is on
    // the screen.
    struct BannerState {
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        bool loaded = false;
        bool pageOpen = false;
    };
    std::vector<BannerState> banners() const;
    // The banner on the screen: the newest loaded one, if any.
    std::optional<BannerState> shownBanner() const;
    // The player taps the banner on the screen (its page opens), and comes back.
    bool openBannerPage();
    bool closeBannerPage();

    // The full-screen advertisement being shown, if any.
    struct FullScreenState {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        Micros shownAt = 0;
        bool rewardEarned = false;
    };
    std::optional<FullScreenState> fullScreen() const;
    // The player closes it; false when none is up. Closed before its time, a
    // rewarded advertisement grants nothing.
    bool closeFullScreen();

    struct RequestRecord {
        AdFormat format;
        std::string adUnitId;
        Micros time;
    };
    const std::vector<RequestRecord>& requests() const { return requests_; }
    // Moves whenever an advertisement is created, destroyed or changes state, shows
    // or closes its page, or earns its reward: what banners() and fullScreen() report
    // is unchanged while it stands still (only the time left of a shown one runs).
    std::uint64_t revision() const { return revision_; }
    int requestCount(AdFormat format) const;
    void clearRequests() { requests_.clear(); }

    class Ad;  // the simulated advertisements' common part (in the .cpp)

private:
    friend class Ad;

    Engine& engine_;
    AdNetworkOptions options_;
    bool initialized_ = false;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    std::vector<Ad*> ads_;       // every live advertisement object, oldest first
    Ad* fullScreen_ = nullptr;   // the one being shown
    std::uint64_t revision_ = 0;
    std::vector<RequestRecord> requests_;
};

// The engine's advertising network when it is the simulated one, else nullptr.
SimulatedAdNetwork* simulatedAdNetwork(Engine& engine);

}  // namespace engine
