/*
 * Plays a rewarded video for a window and brings the outcome back to it. ShowVideoAd stores the
 * request code, then tries the advertising service's video, the reserve service's and last a
 * toast. Both services end in HandleShowResult, the first through the handlers of GoogleAds, the
 * second as a direct callback, and the stored code picks the window. That path is static, so it
 * needs no live component; the instance only sets up the reserve service.
 */
#include "services/video_ads.h"

#include <string>

#include "localization/localizator.h"
#include "platform/ads/ad_config.h"
#include "platform/ads/ad_network.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/scene/assets.h"
#include "privacy/privacy_policy.h"
#include "racers/player.h"
#include "services/anal_helper.h"
#include "services/google_ads.h"
#include "windows/last_chance.h"
#include "windows/win.h"

namespace starhop {
namespace {

void send(std::string_view name, const std::string& value = "") {
    AnalHelper::SendCustomEvent(name, value, false);
}

// With 12 finished races and point 7 this gives "12_7", which is logged as "AD_REW_ADDL_12_7".
std::string countAndPoint() {
    return std::to_string(Win::GetWinKatka()) + "_" + std::to_string(Player::GetCurrentPoint());
}

}  // namespace

void VideoAds::onCreated() {
    platform::Engine& engine = platform::engine();
    if (instance.get()) {
        gameObject().setActive(false);
        engine.destroy(gameObject());
        return;
    }
    instance = this;
    engine.keepAlive(gameObject());
    // The configuration is read only when an identifier is missing, and each is filled separately,
    // so one set in the scene data stays. Initialize needs the result.
    if (ReserveAdsIdAndroid.empty() || ReserveAdsIdIOS.empty()) {
        const platform::AdConfig config =
            platform::loadAdConfig(platform::Assets(platform::assetsDirectory()));
        if (ReserveAdsIdAndroid.empty())
            ReserveAdsIdAndroid = config.android.reserveGameId;
        if (ReserveAdsIdIOS.empty())
            ReserveAdsIdIOS = config.ios.reserveGameId;
    }
    Initialize();
}

void VideoAds::Initialize() {
    platform::AdNetwork* network = platform::engine().ads();
    if (!network)
        return;
    platform::ReserveService& reserve = network->reserve();
    if (reserve.isSupported() && !reserve.isInitialized()) {
        // The same consent as every request of the advertising service: personalised only
        // once the player has accepted the policy and allowed them, read at each load.
        reserve.takeConsentFrom([] { return PrivacyPolicy::isPersonalizedAds.get(); });
        reserve.initialise(ReserveAdsIdAndroid, false);
    }
}

void VideoAds::ShowVideoAd(int i) {
    // Stored before a video shows, because the outcome carries no code of its own.
    adsResult = i;
    platform::RewardedVideoAd* video = GoogleAds::rewardBasedVideo;
    if (video && video->isLoaded()) {
        // Clears the grant of the previous video. Left true, it would make the closing handler
        // treat an unfinished video as answered, and the window would never hear of the failure.
        GoogleAds::rewarded = false;
        video->show();
        return;
    }
    platform::AdNetwork* network = platform::engine().ads();
    if (network && network->reserve().isReady(reservePlacement)) {
        network->reserve().show(reservePlacement, &VideoAds::HandleShowResult);
        return;
    }
    // The device posts it to its own interface thread; the game goes on at once.
    platform::engine().device().toast(Localizator::GetTextValue(notReadyKey));
}

void VideoAds::HandleShowResult(platform::ShowResult result) {
    switch (result) {
        case platform::ShowResult::Failed:
            if (adsResult == 1) {
                if (Win* win = Win::instance.get())
                    win->ADSCallbackFaild();
            } else if (adsResult == 0) {
                if (LastChance* lastChance = LastChance::instance.get())
                    lastChance->AdsCallbackFailded();
            }
            return;
        case platform::ShowResult::Skipped:
            // Neither window is told of a skipped video, and no event is sent.
            return;
        case platform::ShowResult::Finished:
            break;
    }
    send("AD_REW");
    if (adsResult == 1) {
        send("AD_REW_X2");
        if (Win* win = Win::instance.get())
            win->ADSCallback();
    } else if (adsResult == 0) {
        // One continue is logged three ways: plain, by race count, and by count and point. The
        // figures are read before the window is told, so they describe the moment before the
        // continue takes effect.
        send("AD_REW_ADDL");
        send("AD_REW_ADDL", std::to_string(Win::GetWinKatka()));
        send("AD_REW_ADDL", countAndPoint());
        if (LastChance* lastChance = LastChance::instance.get())
            lastChance->AdsCallbackContinue();
    }
}

}  // namespace starhop
