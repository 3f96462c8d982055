/*
 * Hands out banners and interstitials and records the loads requested through the service. Callers
 * own these ads through shared pointers; the service holds banners weakly, so it can list them
 * without keeping them alive. initialise must come before the first recorded request, and a
 * recorded request is also traced with its "npa" extra.
 */
#include "platform/ads/advertising_service.h"

#include "platform/kept_records.h"

#include <algorithm>
#include <cassert>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_trace.h"

namespace platform {

AdvertisingService::AdvertisingService(AdNetwork& network)
    : network_(network), rewarded_(network) {}

void AdvertisingService::initialise(std::string applicationId) {
    if (initialised_)
        return;
    initialised_ = true;
    applicationId_ = std::move(applicationId);
}

std::shared_ptr<BannerAd> AdvertisingService::createBanner(std::string unitId, BannerSize size,
                                                           BannerPosition position) {
    std::shared_ptr<BannerAd> banner(new BannerAd(network_, std::move(unitId), size, position));
    // Dropping expired entries at each creation keeps the list from growing with banners that are
    // gone.
    std::erase_if(banners_, [](const std::weak_ptr<BannerAd>& b) { return b.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdvertisingService::createInterstitial(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(network_, std::move(unitId)));
}

std::vector<std::shared_ptr<const BannerAd>> AdvertisingService::banners() const {
    std::vector<std::shared_ptr<const BannerAd>> live;
    // lock gives null for a banner already destroyed; otherwise the returned pointer keeps the
    // banner alive while the caller holds it.
    for (const std::weak_ptr<BannerAd>& banner : banners_)
        if (auto kept = banner.lock())
            live.push_back(std::move(kept));
    return live;
}

void AdvertisingService::recordRequest(AdKind kind, const std::string& unitId,
                                       const AdRequest& request) {
    assert(initialised_ && "the advertising service loads nothing before it is initialised");
    requests_.push_back(AdRequestRecord{
        .kind = kind, .unitId = unitId, .request = request, .at = network_.queue().now()});
    keepNewest(requests_);
    traceAdRequested(AdSource::Ads, kind, request.extra("npa"));
}

}  // namespace platform
