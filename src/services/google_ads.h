#pragma once
// The advertising service for the whole run: initialised once, it keeps a banner at the
// bottom of the screen, an interstitial ready for the scene restart and a rewarded video
// loaded for VideoAds. The first instance to start lives on across scene loads; a copy in a
// later scene removes its own object. Every load carries the test devices and the player's
// personalised-ads choice as "npa" ("0" allowed, "1" not), read when the load is asked.
//
// The identifiers are configuration: a field that the scene data leaves empty takes its
// value from assets/ads.json, which a bad file makes the run refuse with its key named.
// A run without an ad network requests nothing and shows nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_request.h"
#include "platform/ads/banner_ad.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class GoogleAds : public platform::Component {
public:
    static inline platform::ClassWideInstance<GoogleAds> instance{};

    std::string AdmobApp_Id_Android;
    std::string AdmobBanner_Id_Android;
    std::string AdmobInterstitial_Id_Android;
    std::string AdmobRewarded_Id_Android;
    std::string AdmobApp_Id_IOS;
    std::string AdmobBanner_Id_IOS;
    std::string AdmobInterstitial_Id_IOS;
    std::string AdmobRewarded_Id_IOS;

    // Written only here; a new interstitial replaces the last at every request.
    static inline platform::ClassWide<std::shared_ptr<platform::InterstitialAd>>
        AdmobInterstitial{};
    static inline platform::ClassWide<std::shared_ptr<platform::BannerAd>> AdmobBanner{};
    // The service's one rewarded video; none until the first rewarded request.
    static inline platform::ClassWide<platform::RewardedVideoAd*> rewardBasedVideo{nullptr};
    // The service has granted the reward of the video now on the screen.
    static inline platform::ClassWide<bool> rewarded{false};

    // Whether the current interstitial has loaded; what the scene restart asks first.
    static bool InterstitialLoaded();

    void RequestAll();
    // Each does nothing while there is no banner. For controls in the scene data.
    void ShowAdmobBanner();
    void HideAdmobBanner();
    // Without a loaded interstitial it asks for the next one instead.
    void ShowAdmobInterstitial();

    // The ad network's notifications.
    void HandleOnAdClosed(const platform::InterstitialAd& sender);
    void HandleRewardBasedVideoRewarded(const platform::RewardedVideoAd& sender,
                                        const platform::AdReward& reward);
    void HandleRewardBasedVideoClosed(const platform::RewardedVideoAd& sender);
    void HandleRewardBasedVideoFailedToLoad(const platform::RewardedVideoAd& sender,
                                            const platform::AdError& error);

protected:
    void onCreated() override;
    void onFirstFrame() override;

private:
    void RequestAdmobBanner();
    void RequestAdmobInterstitial();
    void RequestRewardBasedVideo();
    platform::AdRequest BuildRequest() const;

    std::string AdmobApp_Id;
    std::string AdmobBanner_Id;
    std::string AdmobInterstitial_Id;
    std::string AdmobRewarded_Id;
    std::vector<std::string> testDevices;
};

}  // namespace starhop
