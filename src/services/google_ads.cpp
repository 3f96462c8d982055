/*
 * Keeps a banner, an interstitial and a rewarded video on request through the run. onCreated fills
 * the empty identifiers; onFirstFrame then claims the class-wide instance, picks the Android
 * identifiers, initialises the service and sends the first requests. From there the network's
 * notifications drive the cycle: a closed interstitial reloads the scene and asks for the next
 * one, and a rewarded video's outcome goes to VideoAds before another load. The ads sit in
 * class-wide fields, so static code reaches them without an instance.
 */
#include "services/google_ads.h"

#include "platform/ads/ad_config.h"
#include "platform/ads/ad_network.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/scene/assets.h"
#include "privacy/privacy_policy.h"
#include "services/anal_helper.h"
#include "services/video_ads.h"

namespace starhop {
namespace {

void takeIfEmpty(std::string& field, const std::string& configured) {
    if (field.empty())
        field = configured;
}

// Null in a run without an ad network. Each caller tests it first, so the ad fields then stay
// empty and the show and hide methods find nothing to act on.
platform::AdvertisingService* service() {
    platform::AdNetwork* network = platform::engine().ads();
    return network ? &network->advertising() : nullptr;
}

}  // namespace

bool GoogleAds::InterstitialLoaded() {
    const std::shared_ptr<platform::InterstitialAd>& ad = AdmobInterstitial;
    return ad && ad->isLoaded();
}

void GoogleAds::onCreated() {
    // Only a component that may become the live one needs the identifiers.
    if (instance.get())
        return;
    const platform::Assets assets(platform::assetsDirectory());
    const platform::AdConfig config = platform::loadAdConfig(assets);
    takeIfEmpty(AdmobApp_Id_Android, config.android.applicationId);
    takeIfEmpty(AdmobBanner_Id_Android, config.android.bannerUnitId);
    takeIfEmpty(AdmobInterstitial_Id_Android, config.android.interstitialUnitId);
    takeIfEmpty(AdmobRewarded_Id_Android, config.android.rewardedUnitId);
    takeIfEmpty(AdmobApp_Id_IOS, config.ios.applicationId);
    takeIfEmpty(AdmobBanner_Id_IOS, config.ios.bannerUnitId);
    takeIfEmpty(AdmobInterstitial_Id_IOS, config.ios.interstitialUnitId);
    takeIfEmpty(AdmobRewarded_Id_IOS, config.ios.rewardedUnitId);
    testDevices = config.testDevices;
}

void GoogleAds::onFirstFrame() {
    platform::Engine& engine = platform::engine();
    // The instance is claimed here, not in onCreated, so two components created before either's
    // first frame both read the configuration, and the first to get here stays. The return keeps a
    // copy from initialising the service a second time.
    if (instance.get()) {
        gameObject().setActive(false);
        engine.destroy(gameObject());
        return;
    }
    instance = this;
    engine.keepAlive(gameObject());

    // This build is the Android one; the iOS identifiers wait for an iOS build.
    AdmobApp_Id = AdmobApp_Id_Android;
    AdmobBanner_Id = AdmobBanner_Id_Android;
    AdmobInterstitial_Id = AdmobInterstitial_Id_Android;
    AdmobRewarded_Id = AdmobRewarded_Id_Android;

    platform::AdvertisingService* ads = service();
    if (!ads) {
        engine.log().info("ads: this run has no ad network; no ad is requested");
        return;
    }
    ads->initialise(AdmobApp_Id);
    RequestAll();
}

void GoogleAds::RequestAll() {
    RequestAdmobInterstitial();
    RequestAdmobBanner();
    RequestRewardBasedVideo();
}

// Built anew for each load: a kept request would go on carrying the consent of the time it was
// made.
platform::AdRequest GoogleAds::BuildRequest() const {
    platform::AdRequest::Builder builder;
    for (const std::string& device : testDevices)
        builder.addTestDevice(device);
    builder.addExtra("npa", platform::npaExtra(PrivacyPolicy::isPersonalizedAds));
    return builder.build();
}

void GoogleAds::RequestAdmobInterstitial() {
    platform::AdvertisingService* ads = service();
    if (!ads)
        return;
    std::shared_ptr<platform::InterstitialAd> interstitial =
        ads->createInterstitial(AdmobInterstitial_Id);
    AdmobInterstitial = interstitial;
    // Every request makes a new ad object, so each one needs the handler, added before load() so
    // that it is in place whatever the load brings.
    interstitial->closed.add(this, &GoogleAds::HandleOnAdClosed);
    interstitial->load(BuildRequest());
}

void GoogleAds::RequestAdmobBanner() {
    platform::AdvertisingService* ads = service();
    if (!ads)
        return;
    AdmobBanner = ads->createBanner(AdmobBanner_Id, platform::BannerSize::Standard,
                                    platform::BannerPosition::Bottom);
    AdmobBanner->get()->load(BuildRequest());
    // Requested in its turn, but shown only once the privacy window has its answer: no ad
    // stands over or beside the consent question (an acceptance shows it then).
    if (PrivacyPolicy::PrivacyPolicyIsAgree)
        ShowAdmobBanner();
}

void GoogleAds::RequestRewardBasedVideo() {
    platform::AdvertisingService* ads = service();
    if (!ads)
        return;
    // The service has a single rewarded video, so the handlers are added on the first call only;
    // adding them at every request would report one reward several times.
    if (!rewardBasedVideo) {
        platform::RewardedVideoAd& video = ads->rewardedVideo();
        rewardBasedVideo = &video;
        video.rewarded.add(this, &GoogleAds::HandleRewardBasedVideoRewarded);
        video.closed.add(this, &GoogleAds::HandleRewardBasedVideoClosed);
        video.failedToLoad.add(this, &GoogleAds::HandleRewardBasedVideoFailedToLoad);
    }
    rewardBasedVideo.get()->load(BuildRequest(), AdmobRewarded_Id);
}

void GoogleAds::ShowAdmobBanner() {
    if (AdmobBanner.get())
        AdmobBanner->get()->show();
}

void GoogleAds::HideAdmobBanner() {
    if (AdmobBanner.get())
        AdmobBanner->get()->hide();
}

void GoogleAds::ShowAdmobInterstitial() {
    if (!InterstitialLoaded()) {
        RequestAdmobInterstitial();
        return;
    }
    platform::engine().log().info("ShowAdmobInterstitial");
    AdmobInterstitial->get()->show();
    AnalHelper::SendCustomEvent("AD_INT", "", false);
}

void GoogleAds::HandleOnAdClosed(const platform::InterstitialAd& /*sender*/) {
    platform::Engine& engine = platform::engine();
    // The restart waits for the ad's closing. This object outlives the reload through keepAlive,
    // so the same component can ask for the next interstitial.
    engine.loadScene(engine.activeSceneIndex());
    RequestAdmobInterstitial();
}

void GoogleAds::HandleRewardBasedVideoRewarded(const platform::RewardedVideoAd& /*sender*/,
                                               const platform::AdReward& /*reward*/) {
    // Set before the outcome is passed on, so that the closing that follows returns early: a
    // watched video gives one Finished and no Failed after it.
    rewarded = true;
    VideoAds::HandleShowResult(platform::ShowResult::Finished);
    RequestRewardBasedVideo();
}

void GoogleAds::HandleRewardBasedVideoClosed(const platform::RewardedVideoAd& /*sender*/) {
    // A closing that follows a granted reward has been answered already.
    if (rewarded)
        return;
    VideoAds::HandleShowResult(platform::ShowResult::Failed);
    RequestRewardBasedVideo();
}

void GoogleAds::HandleRewardBasedVideoFailedToLoad(const platform::RewardedVideoAd& /*sender*/,
                                                   const platform::AdError& /*error*/) {
    // Asked again at once and without limit; each answer takes the service's own latency.
    RequestRewardBasedVideo();
}

}  // namespace starhop
