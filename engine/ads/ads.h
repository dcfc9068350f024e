// The advertising interface the game talks to: initialisation, banner views, and
// interstitial and rewarded advertisements with their events. It has the shape of a
// mobile advertising SDK, so that one could stand behind it; on this machine the
// simulated network (simulated_ad_network.h) does.
//
// Events reach the game on the main thread, through the engine's scheduler, and never
// from inside the call that caused them. An advertisement object that is destroyed
// (or dropped) receives no further events. Each event has one handler slot; the game
// fills the slots it wants after creating the advertisement.
// Depends on nothing but the standard library.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
const char* adFormatName(AdFormat format);

// An advertisement request. It carries nothing: targeting is not used.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    // "<message> (code <n>)", the text form the game writes into its log lines.
    std::string toString() const;
};

struct Reward {
    double amount = 0.0;
    std::string type;
};

// What an impression earned, in millionths of the currency unit.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

struct InitializationStatus {
    bool ready = false;
};

// A banner's size in pixels. A width of kFullWidth stands for the screen's width.
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct BannerEvents {
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;  // the player opened the banner's page
    std::function<void()> onAdClosed;   // and came back
    std::function<void(const AdValue&)> onPaidEvent;
};

struct InterstitialEvents {
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void()> onAdClosed;
};

struct RewardedEvents {
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    BannerEvents events;

    virtual const std::string& adUnitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen; it gets no further events.
    virtual void destroy() = 0;
    virtual float heightInPixels() const = 0;
    virtual float widthInPixels() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    InterstitialEvents events;

    virtual const std::string& adUnitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    // Loaded and not yet shown: an advertisement is shown once.
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    RewardedEvents events;

    virtual const std::string& adUnitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

// The advertising service of one engine.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The callback comes later, on the main thread.
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // The anchored adaptive banner size for the current orientation at `width` pixels
    // (AdSize::kFullWidth: the screen's width).
    virtual AdSize anchoredAdaptiveBannerSize(int width) const = 0;

    virtual std::unique_ptr<BannerView> createBanner(std::string adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(std::string adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> createRewarded(std::string adUnitId) = 0;
};

}  // namespace engine
