/*
 * Makes the service components known to the scene registry, together with the field and operation
 * names that scene data may use for them.
 */
#include "services/service_registration.h"

#include "services/crashlytics_init.h"
#include "services/google_ads.h"
#include "services/video_ads.h"

namespace starhop {

void registerServiceComponents(platform::ComponentRegistry& registry) {
    registry.component<CrashlyticsInit>("CrashlyticsInit");
    // No check refuses an empty identifier, because GoogleAds::onCreated fills it from the
    // configuration. The two banner calls are offered as operations; ShowAdmobInterstitial is not
    // among them.
    registry.component<GoogleAds>("GoogleAds")
        .field("AdmobApp_Id_Android", &GoogleAds::AdmobApp_Id_Android)
        .field("AdmobBanner_Id_Android", &GoogleAds::AdmobBanner_Id_Android)
        .field("AdmobInterstitial_Id_Android", &GoogleAds::AdmobInterstitial_Id_Android)
        .field("AdmobRewarded_Id_Android", &GoogleAds::AdmobRewarded_Id_Android)
        .field("AdmobApp_Id_IOS", &GoogleAds::AdmobApp_Id_IOS)
        .field("AdmobBanner_Id_IOS", &GoogleAds::AdmobBanner_Id_IOS)
        .field("AdmobInterstitial_Id_IOS", &GoogleAds::AdmobInterstitial_Id_IOS)
        .field("AdmobRewarded_Id_IOS", &GoogleAds::AdmobRewarded_Id_IOS)
        .operation("ShowAdmobBanner", &GoogleAds::ShowAdmobBanner)
        .operation("HideAdmobBanner", &GoogleAds::HideAdmobBanner);
    // These two may stay empty as well; VideoAds::onCreated completes them.
    registry.component<VideoAds>("VideoAds")
        .field("ReserveAdsIdAndroid", &VideoAds::ReserveAdsIdAndroid)
        .field("ReserveAdsIdIOS", &VideoAds::ReserveAdsIdIOS);
}

}  // namespace starhop
