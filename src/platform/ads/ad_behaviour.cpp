/*
 * Turns a text of KIND=VALUE items into ad behaviour settings. parseAdBehaviour cuts the text at
 * commas and hands each item to apply, which changes a working copy and returns an empty string or
 * the reason for refusal. The first refusal ends the parse and the half-changed copy is dropped,
 * so callers get a full result or a message. Kinds with named values come from a table, while the
 * countdown, being a number, is handled apart.
 */
#include "platform/ads/ad_behaviour.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/scene/field_context.h"

namespace platform {
namespace {

// The values of a kind are listed in the order of its enumeration.
struct KindSetting {
    std::string_view kind;
    std::vector<std::string_view> values;
    void (*set)(AdBehaviour&, std::size_t value);
};

const std::array<KindSetting, 3>& kindSettings() {
    // The position in the list is cast straight to the enumeration. For "rewarded=fail" the index
    // is 2, which is RewardedOutcome::Fail, so reordering one side alone would select a different
    // outcome.
    static const std::array<KindSetting, 3> settings{{
        {"interstitial",
         {"ready", "none"},
         [](AdBehaviour& b, std::size_t v) { b.interstitial = static_cast<InterstitialFill>(v); }},
        {"rewarded",
         {"complete", "close", "fail", "none"},
         [](AdBehaviour& b, std::size_t v) { b.rewarded = static_cast<RewardedOutcome>(v); }},
        {"reserve",
         {"complete", "skip", "fail", "none"},
         [](AdBehaviour& b, std::size_t v) { b.reserve = static_cast<ReserveOutcome>(v); }},
    }};
    return settings;
}

constexpr std::string_view kInterstitialClose = "interstitialclose";

// "a, b or c"
std::string alternatives(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// Empty when the item is good.
std::string apply(std::string_view item, AdBehaviour& behaviour, std::vector<std::string>& seen) {
    // Only the first equals sign splits the item, so "rewarded=a=b" has the value "a=b" and is
    // refused as unknown.
    const auto eq = item.find('=');
    if (eq == std::string_view::npos)
        return quoted(item) + ": expected KIND=VALUE, e.g. rewarded=close";
    const std::string_view kind = item.substr(0, eq);
    const std::string_view value = item.substr(eq + 1);
    // Also records the kind when it is new, so it may run only once per item. It is called after
    // the kind is recognised, so a repeated unknown kind is still reported as unknown.
    auto givenTwice = [&] {
        for (const std::string& earlier : seen)
            if (earlier == kind)
                return true;
        seen.emplace_back(kind);
        return false;
    };
    if (kind == kInterstitialClose) {
        if (givenTwice())
            return quoted(kind) + " is given twice";
        double seconds = 0;
        const char* end = value.data() + value.size();
        // Parsing stops at the first character that does not fit, so "3s" leaves stop short of the
        // end and is refused. The finite test is needed because from_chars also accepts "inf" and
        // "nan".
        const auto [stop, error] = std::from_chars(value.data(), end, seconds);
        if (value.empty() || error != std::errc() || stop != end || !std::isfinite(seconds) ||
            seconds < 0)
            return quoted(item) + ": expected a number of seconds from 0 up, e.g. " +
                   std::string(kind) + "=3";
        behaviour.interstitialCloseSeconds = seconds;
        return {};
    }
    for (const KindSetting& setting : kindSettings()) {
        if (setting.kind != kind)
            continue;
        if (givenTwice())
            return quoted(kind) + " is given twice";
        for (std::size_t i = 0; i < setting.values.size(); ++i) {
            if (setting.values[i] == value) {
                setting.set(behaviour, i);
                return {};
            }
        }
        return quoted(item) + ": unknown value " + quoted(value) + " for " + std::string(kind) +
               " (expected " + alternatives(setting.values) + ")";
    }
    std::vector<std::string_view> kinds;
    for (const KindSetting& setting : kindSettings())
        kinds.push_back(setting.kind);
    kinds.push_back(kInterstitialClose);
    return quoted(item) + ": unknown ad kind " + quoted(kind) + " (expected " +
           alternatives(kinds) + ")";
}

}  // namespace

Loaded<AdBehaviour> parseAdBehaviour(std::string_view text, AdBehaviour base) {
    AdBehaviour behaviour = base;
    // An empty text means no items and yields the base, whereas an empty item between commas is
    // refused below.
    if (text.empty())
        return behaviour;
    std::vector<std::string> seen;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last item comma is npos, and substr cuts the oversized count to what remains.
        // After a trailing comma start equals the text's size, which gives an empty item.
        const std::string_view item = text.substr(start, comma - start);
        if (item.empty())
            return Refused{"an empty item in " + quoted(text) + " (items are KIND=VALUE, " +
                           "separated by single commas)"};
        if (std::string why = apply(item, behaviour, seen); !why.empty())
            return Refused{std::move(why)};
        if (comma == std::string_view::npos)
            return behaviour;
        start = comma + 1;
    }
}

}  // namespace platform
