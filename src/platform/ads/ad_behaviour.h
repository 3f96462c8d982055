#pragma once
// How the simulated ad network behaves: per kind of ad, what a load and a show come to,
// and how long loading and watching take in real time. The runner reads the per-kind part
// from a text of the form
//     interstitial=ready,rewarded=close,reserve=none
// any subset of the kinds, comma separated; a kind not named keeps its value.

#include <string>
#include <string_view>

namespace platform {

// None: no interstitial is ever filled; every load fails after the latency.
enum class InterstitialFill { Ready, None };

// Complete: watched to the end, rewarded then closed. Close: the viewer closes it early,
// closed without reward. Fail: every load fails. None: loads never come back.
enum class RewardedOutcome { Complete, Close, Fail, None };

// Complete: finished. Skip: the viewer skips it. Fail: every show fails at once.
// None: the placement never becomes ready.
enum class ReserveOutcome { Complete, Skip, Fail, None };

struct AdBehaviour {
    InterstitialFill interstitial = InterstitialFill::Ready;
    RewardedOutcome rewarded = RewardedOutcome::Complete;
    ReserveOutcome reserve = ReserveOutcome::Complete;
    bool reserveSupported = true;  // whether this device runs the reserve service
    // Real seconds from a request to its answer; banners always fill.
    double loadSeconds = 0.5;
    // Real seconds a video is on the screen before it ends by itself, watched or given up.
    double watchSeconds = 5;
};

// For usage texts.
inline constexpr std::string_view kAdBehaviourSyntax =
    "interstitial=ready|none,rewarded=complete|close|fail|none,reserve=complete|skip|fail|none";

struct ParsedAdBehaviour {
    AdBehaviour behaviour;
    std::string error;  // empty when the text is good; else the behaviour is the base
};

// Starts from `base`; an unknown kind or value, a kind named twice or an empty item is
// refused with a message that quotes it.
ParsedAdBehaviour parseAdBehaviour(std::string_view text, AdBehaviour base = {});

}  // namespace platform
