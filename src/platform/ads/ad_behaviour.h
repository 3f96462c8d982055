#pragma once
// How the simulated ad network behaves: per kind of ad, what a load and a show come to,
// and how long loading and watching take in real time. The runner reads the per-kind part
// and the interstitial's close countdown from a text of the form
//     interstitial=ready,rewarded=close,reserve=none,interstitialclose=3
// any subset of the items, comma separated; an item not named keeps its value.

#include <string>
#include <string_view>

#include "platform/loaded.h"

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
    // Real seconds an interstitial is on the screen before its close button is live; at 0
    // it can be closed at once. A video's close button is always live: it skips the video.
    double interstitialCloseSeconds = 0;
};

// For usage texts.
inline constexpr std::string_view kAdBehaviourSyntax =
    "interstitial=ready|none,rewarded=complete|close|fail|none,reserve=complete|skip|fail|none,"
    "interstitialclose=SECONDS";

// Starts from `base`; an unknown kind or value, an item named twice, an empty item and a
// countdown that is not a number of seconds from 0 up are refused with a message that
// quotes it.
Loaded<AdBehaviour> parseAdBehaviour(std::string_view text, AdBehaviour base = {});

}  // namespace platform
