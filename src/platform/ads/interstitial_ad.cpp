/*
 * Loads a full-screen ad through the notification queue and hands it to the network's screen to
 * show. The load's notification sets the loaded flag that show requires, and the screen's end
 * callback traces the close and tells the game.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_trace.h"
#include "platform/dev_log.h"
#include "platform/engine.h"

namespace platform {

InterstitialAd::InterstitialAd(AdNetwork& network, std::string unitId)
    : network_(network), unitId_(std::move(unitId)) {}

void InterstitialAd::load(const AdRequest& request) {
    network_.advertising().recordRequest(AdKind::Interstitial, unitId_, request);
    loaded_ = false;
    network_.queue().cancel(pendingLoad_);
    // Decided when the load is asked for, so a later change of behaviour does not alter a load
    // under way.
    const bool fills = network_.behaviour.interstitial == InterstitialFill::Ready;
    pendingLoad_ =
        network_.queue().post(network_.behaviour.loadSeconds, [self = shared_from_this(), fills] {
            self->pendingLoad_ = 0;
            self->loaded_ = fills;
            traceAd(AdSource::Ads, AdKind::Interstitial, fills ? AdEvent::Loaded : AdEvent::Failed);
        });
}

void InterstitialAd::show() {
    if (!loaded_) {
        engine().log().error("ads: an interstitial was asked to show before it was loaded");
        return;
    }
    // The screen keeps the ad alive until its closed notification has run.
    auto onEnd = [self = shared_from_this()](bool) {
        traceAd(AdSource::Ads, AdKind::Interstitial, AdEvent::Closed);
        self->closed.invoke(*self);
    };
    // A refusal returns before the loaded flag is cleared, so the ad can be shown again once the
    // screen is free.
    if (!network_.screen().present(AdSource::Ads, AdKind::Interstitial, std::nullopt, onEnd,
                                   network_.behaviour.interstitialCloseSeconds)) {
        engine().log().error("ads: an interstitial cannot be shown while another ad is on screen");
        return;
    }
    loaded_ = false;
    traceAd(AdSource::Ads, AdKind::Interstitial, AdEvent::Shown);
}

}  // namespace platform
