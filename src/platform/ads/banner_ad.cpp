/*
 * Keeps two independent flags, loaded and shown, for a banner. A load sets the first through the
 * notification queue, while show and hide flip the second at once and trace real changes only.
 */
#include "platform/ads/banner_ad.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_trace.h"

namespace platform {

BannerAd::BannerAd(AdNetwork& network, std::string unitId, BannerSize size, BannerPosition position)
    : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerAd::load(const AdRequest& request) {
    network_.advertising().recordRequest(AdKind::Banner, unitId_, request);
    loaded_ = false;
    // A reload replaces the pending one; with none pending the id is 0, which cancel ignores.
    network_.queue().cancel(pendingLoad_);
    // The captured shared pointer keeps the banner alive until the notification is delivered or
    // cancelled.
    pendingLoad_ =
        network_.queue().post(network_.behaviour.loadSeconds, [self = shared_from_this()] {
            self->pendingLoad_ = 0;
            self->loaded_ = true;
            traceAd(AdSource::Ads, AdKind::Banner, AdEvent::Loaded);
        });
}

void BannerAd::show() {
    if (shown_)
        return;
    shown_ = true;
    traceAd(AdSource::Ads, AdKind::Banner, AdEvent::Shown);
}

void BannerAd::hide() {
    if (!shown_)
        return;
    shown_ = false;
    traceAd(AdSource::Ads, AdKind::Banner, AdEvent::Closed);
}

}  // namespace platform
