#pragma once
// Which service an ad comes from and what kind of ad it is, with the names the trace and a
// backend's card use.

#include <string_view>

namespace platform {

enum class AdSource { Ads, Reserve };
enum class AdKind { Banner, Interstitial, Rewarded };

constexpr std::string_view adSourceName(AdSource source) {
    return source == AdSource::Ads ? "ads" : "reserve";
}

constexpr std::string_view adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
    }
    return "";
}

}  // namespace platform
