#pragma once
// The one entry point for rewarded videos. A window asks for a video with its request code
// (0: the last-chance continue, 1: the win window's double reward); the advertising
// service's video shows when one is loaded, else the reserve service's, else a short toast
// says that none is ready and nothing else happens. The outcome reaches the window that the
// code in force at that moment names. The first instance lives on across scene loads; a
// copy in a later scene removes its own object.
//
// A reserve identifier that the scene data leaves empty takes its value from
// assets/ads.json.

#include <string>
#include <string_view>

#include "platform/ads/show_result.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class VideoAds : public platform::Component {
public:
    // The text table's key of the toast that says no video is ready.
    static constexpr std::string_view notReadyKey = "VideoNotReady";
    static constexpr std::string_view reservePlacement = "RewardedVideoReserve";

    static inline platform::ClassWideInstance<VideoAds> instance{};
    std::string ReserveAdsIdAndroid;
    std::string ReserveAdsIdIOS;

    static void ShowVideoAd(int i);
    // Delivers a video's outcome by the request code asked for last.
    static void HandleShowResult(platform::ShowResult result);

protected:
    void onCreated() override;

private:
    void Initialize();

    static inline platform::ClassWide<int> adsResult{0};
};

}  // namespace starhop
