/*
 * Turns the developer's text of advertising options into an AdNetworkOptions, and gives formats
 * and errors their text form. The parser cuts the text at commas and hands each item to applyItem,
 * which changes one local set of options that began at the defaults, so later items override
 * earlier ones. Value readers check their text before the options are touched, and refusals go
 * through fail. The first bad item ends the parse and the half-changed options are dropped.
 */
#include "engine/ads/ad_network_options.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace engine {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the three enumerators; it keeps the result a usable string.
    return "advertisement";
}

std::string AdError::toString() const { return message + " (code " + std::to_string(code) + ")"; }

namespace {

// One hour in milliseconds; 3600000 itself is still accepted.
constexpr int kMaxMs = 3'600'000;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Returns false so that a caller can report and leave in one statement; a null `error` just loses
// the text.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// "banner+rewarded" or "all" into a mask by AdFormat.
bool readFormats(std::string_view text, std::array<bool, 3>& mask, std::string* error) {
    // The caller's mask arrives all true for the case without a list, so a written list must start
    // from nothing: "banner+rewarded" gives {true, false, true}.
    mask = {false, false, false};
    if (text.empty()) return fail(error, "a list of formats is empty");
    while (!text.empty()) {
        const std::size_t plus = text.find('+');
        const std::string_view name = trim(text.substr(0, plus));
        if (name == "all")
            mask = {true, true, true};
        else if (name == "banner")
            mask[0] = true;
        else if (name == "interstitial")
            mask[1] = true;
        else if (name == "rewarded")
            mask[2] = true;
        else
            return fail(error, "unknown advertisement format \"" + std::string(name) +
                                   "\" (valid: banner, interstitial, rewarded, all)");
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    return true;
}

bool readMs(std::string_view key, std::string_view text, int& out, std::string* error) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing text such as "2000ms"; empty or overflowing text is caught by
    // `ec`. `out` is written only after all checks pass.
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > kMaxMs)
        return fail(error, std::string(key) + " wants milliseconds from 0 to " + std::to_string(kMaxMs) + ", got \"" +
                               std::string(text) + "\"");
    out = v;
    return true;
}

bool applyItem(std::string_view item, AdNetworkOptions& o, std::string* error) {
    const std::size_t eq = item.find('=');
    const std::string_view key = trim(item.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? trim(item.substr(eq + 1)) : std::string_view();
    // A bare '=' counts as a value, so "slow=" is refused too.
    auto noValue = [&] {
        if (hasValue) return fail(error, std::string(key) + " takes no value");
        return true;
    };
    std::array<bool, 3> mask{true, true, true};

    if (key == "offline" || key == "online") {
        if (!noValue()) return false;
        o.offline = key == "offline";
    } else if (key == "fill" || key == "nofill" || key == "showfail") {
        if (hasValue && !readFormats(value, mask, error)) return false;
        // Without a list the mask is still all true, so the banner is quietly taken out; a written
        // list that includes it is refused.
        if (key == "showfail" && mask[0]) {
            if (hasValue) return fail(error, "a banner is not shown, so it cannot fail to show");
            mask[0] = false;
        }
        // Only the chosen formats change, so items add up: "nofill,fill=banner" ends with fill
        // {true, false, false}.
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (!mask[i]) continue;
            if (key == "showfail")
                o.showFails[i] = true;
            else
                o.fill[i] = key == "fill";
        }
    } else if (key == "slow") {
        if (!noValue()) return false;
        o.latencyMs = kSlowAdLatencyMs;
    } else if (key == "latency") {
        if (!readMs(key, value, o.latencyMs, error)) return false;
    } else if (key == "adtime") {
        if (!readMs(key, value, o.adTimeMs, error)) return false;
    } else if (key == "autoclose") {
        if (!noValue()) return false;
        o.autoClose = true;
    } else {
        return fail(error, "unknown advertising option \"" + std::string(key) +
                               "\" (valid: offline, online, fill, nofill, showfail, slow, latency, adtime, autoclose)");
    }
    return true;
}

}  // namespace

std::optional<AdNetworkOptions> parseAdNetworkOptions(const std::string& text, std::string* error) {
    AdNetworkOptions options;
    std::string_view rest = text;
    while (!trim(rest).empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = trim(rest.substr(0, comma));
        if (item.empty()) {
            fail(error, "an empty item in the advertising options \"" + text + "\"");
            return std::nullopt;
        }
        if (!applyItem(item, options, error)) return std::nullopt;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
        // Without this check the loop condition would end the loop here and "slow," would pass as
        // "slow".
        if (trim(rest).empty()) {
            fail(error, "the advertising options end with a comma");
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace engine
