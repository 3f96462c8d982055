#pragma once
// The advertising service: banners, interstitials and the one rewarded video, each loaded
// with an ad request. Initialise it with the application identifier before the first load.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_kind.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/banner_ad.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"

namespace platform {

class AdNetwork;

// One load asked of the service, for tests and the runner to read back.
struct AdRequestRecord {
    AdKind kind = AdKind::Banner;
    std::string unitId;
    AdRequest request;
    double at = 0;  // real time
};

class AdvertisingService {
public:
    explicit AdvertisingService(AdNetwork& network);
    AdvertisingService(const AdvertisingService&) = delete;
    AdvertisingService& operator=(const AdvertisingService&) = delete;

    // A second call changes nothing.
    void initialise(std::string applicationId);
    bool initialised() const { return initialised_; }
    const std::string& applicationId() const { return applicationId_; }

    std::shared_ptr<BannerAd> createBanner(std::string unitId, BannerSize size,
                                           BannerPosition position);
    // A new object at every call, with no handlers yet.
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
    // The same object at every call.
    RewardedVideoAd& rewardedVideo() { return rewarded_; }

    // The loads asked of the service lately, oldest first: at least the newest
    // kKeptRecords (kept_records.h).
    const std::vector<AdRequestRecord>& requests() const { return requests_; }
    // The banners that still exist, oldest first: a backend draws those on screen.
    std::vector<std::shared_ptr<const BannerAd>> banners() const;

private:
    friend class BannerAd;
    friend class InterstitialAd;
    friend class RewardedVideoAd;
    void recordRequest(AdKind kind, const std::string& unitId, const AdRequest& request);

    AdNetwork& network_;
    bool initialised_ = false;
    std::string applicationId_;
    RewardedVideoAd rewarded_;
    std::vector<std::weak_ptr<BannerAd>> banners_;
    std::vector<AdRequestRecord> requests_;
};

}  // namespace platform
