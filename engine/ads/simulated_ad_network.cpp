/*
 * Simulates advertisements as small state machines whose events are all delivered by the engine's
 * scheduler. The shared Ad base holds the state, the timing and the checks, while thin banner and
 * full-screen classes join it to the public interfaces and pass events to the game's handler
 * slots. Each advertisement enters itself in the network's list and leaves it when destructed, and
 * at most one holds the full-screen place. The game owns the advertisements and may keep them
 * longer than the network, so life tokens on both sides guard the raw pointers and the pending
 * callbacks.
 */
#include "engine/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

// Error codes as mobile advertising networks number them.
constexpr int kInternalError = 0;
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;

// Calls a copy of the handler: the handler may destroy the advertisement that owns
// the slot (a closed interstitial is destroyed from its own closed event).
template <class F, class... A>
void fire(const F& slot, const A&... args) {
    F handler = slot;
    if (handler) handler(args...);
}

}  // namespace

// What the three simulated formats share: the load, the full-screen show and the
// scheduling of events that die with the advertisement.
class SimulatedAdNetwork::Ad {
public:
    // A load leads from Loading to Loaded or Failed, and a show from Loaded to Showing and then
    // Used. Failed and Used advertisements may load again; Destroyed is final.
    enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };

    // The network stores this raw address, which is why copying is deleted and the destructor must
    // take it out again. The copied token tells later whether `network_` may still be followed.
    Ad(SimulatedAdNetwork& network, AdFormat format, std::string unitId)
        : network_(&network), networkLife_(network.life_), format_(format), unitId_(std::move(unitId)) {
        network.ads_.push_back(this);
        ++network.revision_;
    }
    // The own token dies first, so pending callbacks that captured `this` are dropped. If the
    // network went first, `network_` dangles and nothing beyond the token may be touched.
    virtual ~Ad() {
        life_->alive = false;
        if (!networkLife_->alive) return;
        auto& ads = network_->ads_;
        ads.erase(std::remove(ads.begin(), ads.end(), this), ads.end());
        if (network_->fullScreen_ == this) network_->fullScreen_ = nullptr;
        ++network_->revision_;
    }
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    Micros shownAt() const { return shownAt_; }
    bool rewardEarned() const { return rewardEarned_; }
    bool pageOpen() const { return pageOpen_; }

    void requestLoad() {
        if (!usable("load")) return;
        if (state_ == State::Showing) {
            warn("a load while the advertisement is shown is ignored");
            return;
        }
        // A second load during the first one makes the first answer stale. With 500 ms latency and
        // loads at 0 and 200 ms, the answer at 500 ms carries generation 1 against 2 and is
        // ignored; the one at 700 ms counts. The state alone could not tell them apart, being
        // Loading both times.
        const int generation = ++generation_;
        setState(State::Loading);
        Engine& engine = network_->engine_;
        // Recorded before the outcome is known, so failed loads count as requests, while those
        // ignored above do not.
        network_->requests_.push_back({format_, unitId_, engine.clock().now()});
        // Decided when the request goes out, as a device without a network refuses
        // it at once; the answer still takes the latency.
        const bool reachable = engine.platform().reachability() != NetworkReachability::NotReachable;
        const bool fills = network_->options_.fills(format_);
        later(millis(network_->options_.latencyMs), [this, generation, reachable, fills] {
            if (generation != generation_ || state_ != State::Loading) return;
            if (!reachable || !fills) {
                setState(State::Failed);
                // Being unreachable wins over a missing fill. The handler may destroy this object,
                // so no member is used after it.
                fireFailedToLoad(reachable ? AdError{kNoFill, "No fill."} : AdError{kNetworkError, "Network error."});
                return;
            }
            // Set before the event, so a handler that calls show() at once finds the advertisement
            // ready.
            setState(State::Loaded);
            // Scheduled before the handler runs, which may destroy this object.
            if (format_ == AdFormat::Banner) later(0, [this] { firePaid(AdValue{1000, "USD"}); });
            fireLoaded();
        });
    }

    void show() {
        if (!usable("show")) return;
        // The message marks a refusal, not the code: kInternalError is 0, the same as the default
        // code. Being unready or blocked by another advertisement leaves the state alone, so a
        // loaded one can be shown later.
        AdError refusal;
        if (state_ != State::Loaded)
            refusal = {kInternalError, "The advertisement is not ready."};
        else if (network_->fullScreen_)
            refusal = {kInternalError, "Another advertisement is being shown."};
        else if (network_->options_.failsToShow(format_)) {
            setState(State::Used);  // spent by the failed attempt
            refusal = {kInternalError, "The advertisement could not be shown."};
        }
        if (!refusal.message.empty()) {
            later(0, [this, refusal] { fireFailedToShow(refusal); });
            return;
        }
        // State and full-screen place are taken at once, not with the opening event, so a second
        // show in the same pass is refused.
        setState(State::Showing);
        shownAt_ = network_->engine_.clock().now();
        rewardEarned_ = false;
        ++network_->revision_;
        network_->fullScreen_ = this;
        // Queued before the reward timer, so the opening event still comes first when the time is
        // 0.
        later(0, [this] { fireOpening(); });
        const Micros adTime = millis(network_->options_.adTimeMs);
        later(adTime, [this] {
            if (state_ != State::Showing) return;
            rewardEarned_ = true;
            ++network_->revision_;
            // An interstitial also gets its earned flag, which fullScreen() reports, but no reward
            // event.
            if (format_ == AdFormat::Rewarded) fireReward(Reward{kRewardAmount, kRewardType});
        });
        // Same due time, later in order: the reward comes first.
        if (network_->options_.autoClose)
            later(adTime, [this] {
                if (state_ == State::Showing) closeFullScreen();
            });
    }

    // Expects an advertisement that is showing and does not check it. The place is freed before
    // the closed event goes out, so the handler of that event can show the next advertisement.
    void closeFullScreen() {
        setState(State::Used);
        if (network_->fullScreen_ == this) network_->fullScreen_ = nullptr;
        later(0, [this] { fireClosed(); });
    }

    // A banner stays Loaded while its page is open; the page is a separate flag that reuses the
    // opening and closed events.
    void setPageOpen(bool open) {
        pageOpen_ = open;
        ++network_->revision_;
        if (open)
            later(0, [this] { fireOpening(); });
        else
            later(0, [this] { fireClosed(); });
    }

    // The object stays in the network's list until it is destructed, so code that walks the list
    // has to pass over destroyed entries. A second call does nothing, and a call after the network
    // is gone is allowed.
    void destroyAd() {
        if (state_ == State::Destroyed) return;
        setState(State::Destroyed);
        life_->alive = false;  // pending events are dropped
        if (networkLife_->alive && network_->fullScreen_ == this) network_->fullScreen_ = nullptr;
    }

    bool loaded() const { return state_ == State::Loaded; }

    // Every change of what the player could see moves the network's revision.
    void setState(State state) {
        state_ = state;
        if (networkLife_->alive) ++network_->revision_;
    }

protected:
    // These hooks let the base send events without knowing the handler slots of each format. The
    // last three do nothing by default because not every format has such an event.
    virtual void fireLoaded() = 0;
    virtual void fireFailedToLoad(const AdError& error) = 0;
    virtual void fireOpening() = 0;
    virtual void fireClosed() = 0;
    virtual void fireFailedToShow(const AdError&) {}
    virtual void fireReward(const Reward&) {}
    virtual void firePaid(const AdValue&) {}

private:
    bool usable(const char* what) {
        // Checked first because the warning below goes through the network's engine; without a
        // network the call is silently ignored.
        if (!networkLife_->alive) return false;
        if (state_ == State::Destroyed) {
            warn(std::string("a ") + what + " of a destroyed advertisement is ignored");
            return false;
        }
        return true;
    }
    void warn(const std::string& text) {
        network_->engine_.log().warning(std::string(adFormatName(format_)) + " " + unitId_ + ": " + text);
    }
    // Passing `life_` along is what makes it allowed for callbacks to capture `this`: they are
    // dropped once the advertisement is destroyed.
    void later(Micros delay, std::function<void()> fn) {
        if (!networkLife_->alive || !life_->alive) return;
        network_->engine_.scheduler().callAfter(delay, std::move(fn), life_);
    }

    SimulatedAdNetwork* network_;
    // Shared with the network, so it can still be read after the network is gone.
    std::shared_ptr<LifeToken> networkLife_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    // Number of the newest load; an answer carrying an older number is discarded.
    int generation_ = 0;
    Micros shownAt_ = 0;
    bool rewardEarned_ = false;
    bool pageOpen_ = false;
};

namespace {

using SimAd = SimulatedAdNetwork::Ad;

// The game holds the object through BannerView, while the network reaches the same object through
// the SimAd base in its list.
class SimBanner final : public BannerView, public SimAd {
public:
    SimBanner(SimulatedAdNetwork& n, std::string unit, AdSize size, AdPosition position)
        : SimAd(n, AdFormat::Banner, std::move(unit)), size_(size), position_(position) {}

    const std::string& adUnitId() const override { return unitId(); }
    void loadAd(const AdRequest&) override { requestLoad(); }
    void destroy() override { destroyAd(); }
    float heightInPixels() const override { return static_cast<float>(size_.height); }
    float widthInPixels() const override { return static_cast<float>(size_.width); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

protected:
    void fireLoaded() override { fire(events.onAdLoaded); }
    void fireFailedToLoad(const AdError& e) override { fire(events.onAdFailedToLoad, e); }
    void fireOpening() override { fire(events.onAdOpening); }
    void fireClosed() override { fire(events.onAdClosed); }
    void firePaid(const AdValue& v) override { fire(events.onPaidEvent, v); }

private:
    AdSize size_;
    AdPosition position_;
};

// The interstitial and the rewarded advertisement: one body over their interfaces;
// only the rewarded one has a reward event.
template <class Interface>
class SimFullScreen final : public Interface, public SimAd {
public:
    // Settled at compile time; it picks the format and whether the reward event exists.
    static constexpr bool kRewarded = std::is_same_v<Interface, RewardedAd>;

    SimFullScreen(SimulatedAdNetwork& n, std::string unit)
        : SimAd(n, kRewarded ? AdFormat::Rewarded : AdFormat::Interstitial, std::move(unit)) {}

    const std::string& adUnitId() const override { return unitId(); }
    void loadAd(const AdRequest&) override { requestLoad(); }
    bool isLoaded() const override { return loaded(); }
    // The qualification matters: a plain show() would call this override again without end.
    void show() override { SimAd::show(); }
    void destroy() override { destroyAd(); }

protected:
    // `events` lives in a base that depends on the template parameter, so it is found only through
    // `this->`.
    void fireLoaded() override { fire(this->events.onAdLoaded); }
    void fireFailedToLoad(const AdError& e) override { fire(this->events.onAdFailedToLoad, e); }
    void fireOpening() override { fire(this->events.onAdOpening); }
    void fireClosed() override { fire(this->events.onAdClosed); }
    void fireFailedToShow(const AdError& e) override { fire(this->events.onAdFailedToShow, e); }
    void fireReward([[maybe_unused]] const Reward& r) override {
        // Must stay `if constexpr`: InterstitialEvents has no onUserEarnedReward, so an ordinary
        // branch would not compile for the interstitial.
        if constexpr (kRewarded) fire(this->events.onUserEarnedReward, r);
    }
};

using SimInterstitial = SimFullScreen<InterstitialAd>;
using SimRewarded = SimFullScreen<RewardedAd>;

}  // namespace

// Goes through setOptions so that the limits and the offline switch apply to the first options
// too.
SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, AdNetworkOptions options) : engine_(engine) {
    setOptions(std::move(options));
}

// Advertisements still held by the game share this token and see from it that the network is gone;
// a pending initialize callback is dropped as well.
SimulatedAdNetwork::~SimulatedAdNetwork() { life_->alive = false; }

void SimulatedAdNetwork::setOptions(AdNetworkOptions options) {
    options_ = std::move(options);
    options_.latencyMs = std::max(options_.latencyMs, 0);
    options_.adTimeMs = std::max(options_.adTimeMs, 0);
    // Works one way only: options without `offline` leave the platform's reachability as it is.
    if (options_.offline) engine_.platform().setReachability(NetworkReachability::NotReachable);
}

void SimulatedAdNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    engine_.scheduler().callAfter(
        0,
        [this, onComplete = std::move(onComplete)] {
            // Set before the callback, so initialized() is already true inside it.
            initialized_ = true;
            fire(onComplete, InitializationStatus{true});
        },
        life_);
}

// The returned width is in pixels, as asked for; a negative width other than kFullWidth becomes 0.
AdSize SimulatedAdNetwork::anchoredAdaptiveBannerSize(int width) const {
    const ScreenSize screen = engine_.platform().screenSize();
    const int w = width == AdSize::kFullWidth ? screen.width : std::max(width, 0);
    // Pixels per density-independent point, taking the narrow side as 360 points.
    const double scale = std::max(1.0, std::min(screen.width, screen.height) / 360.0);
    const bool portrait = screen.height >= screen.width;
    // Our own rule after the usual one: 15% of the width (portrait) or of the
    // screen's height (landscape), kept between 50 (32 in landscape) and 90 points.
    const double basis = portrait ? w / scale : screen.height / scale;
    // On a 1080 by 2340 screen the scale is 3. The full width is 360 points, 15% of it is 54, and
    // the height is 162 pixels; a width of 540 pixels gives 27 points, raised to 50, so 150
    // pixels.
    const double points = std::clamp(std::round(basis * 0.15), portrait ? 50.0 : 32.0, 90.0);
    return AdSize{w, static_cast<int>(std::lround(points * scale))};
}

std::unique_ptr<BannerView> SimulatedAdNetwork::createBanner(std::string adUnitId, AdSize size, AdPosition position) {
    // Replaced by real pixels once, at creation; the banner keeps this width if the screen changes
    // later.
    if (size.width == AdSize::kFullWidth) size.width = engine_.platform().screenSize().width;
    return std::make_unique<SimBanner>(*this, std::move(adUnitId), size, position);
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(std::string adUnitId) {
    return std::make_unique<SimInterstitial>(*this, std::move(adUnitId));
}

std::unique_ptr<RewardedAd> SimulatedAdNetwork::createRewarded(std::string adUnitId) {
    return std::make_unique<SimRewarded>(*this, std::move(adUnitId));
}

// Keeps the list's order, oldest first, which shownBanner relies on.
std::vector<SimulatedAdNetwork::BannerState> SimulatedAdNetwork::banners() const {
    std::vector<BannerState> out;
    for (Ad* ad : ads_) {
        auto* banner = dynamic_cast<SimBanner*>(ad);
        if (!banner || ad->state() == Ad::State::Destroyed) continue;
        out.push_back({ad->unitId(), banner->size(), banner->position(), ad->loaded(), ad->pageOpen()});
    }
    return out;
}

// Each loaded banner replaces the one before, so the last and newest remains.
std::optional<SimulatedAdNetwork::BannerState> SimulatedAdNetwork::shownBanner() const {
    std::optional<BannerState> shown;
    for (const BannerState& b : banners())
        if (b.loaded) shown = b;
    return shown;
}

bool SimulatedAdNetwork::openBannerPage() {
    // Walks from the newest so that the tap lands on the banner shownBanner reports. If its page
    // is already open, the tap fails and does not fall through to an older banner.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if ((*it)->format() == AdFormat::Banner && (*it)->loaded()) {
            if ((*it)->pageOpen()) return false;
            (*it)->setPageOpen(true);
            return true;
        }
    return false;
}

bool SimulatedAdNetwork::closeBannerPage() {
    // Being loaded is not required: a banner that started another load with its page open can
    // still be closed. The page flag survives destruction, hence the state check.
    for (Ad* ad : ads_)
        if (ad->format() == AdFormat::Banner && ad->pageOpen() && ad->state() != Ad::State::Destroyed) {
            ad->setPageOpen(false);
            return true;
        }
    return false;
}

std::optional<SimulatedAdNetwork::FullScreenState> SimulatedAdNetwork::fullScreen() const {
    // The pointer is cleared on closing, on destroy and in the destructor, so a non-null one
    // refers to a live advertisement.
    if (!fullScreen_) return std::nullopt;
    return FullScreenState{fullScreen_->format(), fullScreen_->unitId(), fullScreen_->shownAt(),
                           fullScreen_->rewardEarned()};
}

// The closed event follows in a later scheduler pass, but fullScreen() is empty as soon as this
// returns.
bool SimulatedAdNetwork::closeFullScreen() {
    if (!fullScreen_) return false;
    fullScreen_->closeFullScreen();
    return true;
}

// Counts since the last clearRequests().
int SimulatedAdNetwork::requestCount(AdFormat format) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [format](const RequestRecord& r) { return r.format == format; }));
}

// Casting the pointer, not the reference, gives nullptr for another network where a reference cast
// would throw.
SimulatedAdNetwork* simulatedAdNetwork(Engine& engine) { return dynamic_cast<SimulatedAdNetwork*>(&engine.ads()); }

}  // namespace engine
