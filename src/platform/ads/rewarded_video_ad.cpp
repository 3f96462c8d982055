/*
 * Drives one reusable rewarded video. A load records its request and posts an outcome that either
 * sets the loaded flag or reports a failure; show spends that flag, and the screen's end callback
 * leads to end, which notifies the game. Load and show each read the configured outcome when
 * called.
 */
#include "platform/ads/rewarded_video_ad.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_trace.h"
#include "platform/dev_log.h"
#include "platform/engine.h"

namespace platform {

void RewardedVideoAd::load(const AdRequest& request, const std::string& unitId) {
    unitId_ = unitId;
    network_.advertising().recordRequest(AdKind::Rewarded, unitId_, request);
    loaded_ = false;
    network_.queue().cancel(pendingLoad_);
    // The None outcome posts nothing, so the cancelled id is cleared here.
    pendingLoad_ = 0;
    const RewardedOutcome outcome = network_.behaviour.rewarded;
    if (outcome == RewardedOutcome::None)
        return;
    pendingLoad_ = network_.queue().post(network_.behaviour.loadSeconds, [this, outcome] {
        // Cleared before the failure handler runs: the handler may call load, whose new id must
        // not be overwritten.
        pendingLoad_ = 0;
        if (outcome == RewardedOutcome::Fail) {
            traceAd(AdSource::Ads, AdKind::Rewarded, AdEvent::Failed);
            failedToLoad.invoke(*this, AdError{"no fill"});
            return;
        }
        loaded_ = true;
        traceAd(AdSource::Ads, AdKind::Rewarded, AdEvent::Loaded);
    });
}

void RewardedVideoAd::show() {
    if (!loaded_) {
        engine().log().error("ads: the rewarded video was asked to show before it was loaded");
        return;
    }
    const bool watched = network_.behaviour.rewarded != RewardedOutcome::Close;
    auto onEnd = [this, watched](bool closedByViewer) { end(watched && !closedByViewer); };
    if (!network_.screen().present(AdSource::Ads, AdKind::Rewarded, network_.behaviour.watchSeconds,
                                   onEnd)) {
        engine().log().error(
            "ads: the rewarded video cannot be shown while another ad is on screen");
        return;
    }
    // Spent only once the screen has accepted the video; a refused one stays loaded.
    loaded_ = false;
    traceAd(AdSource::Ads, AdKind::Rewarded, AdEvent::Shown);
}

// Leaves loaded_ alone, so a load completed while the video was playing still counts afterwards.
void RewardedVideoAd::end(bool earnsReward) {
    if (earnsReward) {
        traceAd(AdSource::Ads, AdKind::Rewarded, AdEvent::Rewarded);
        rewarded.invoke(*this, AdReward{"reward", 1});
    }
    traceAd(AdSource::Ads, AdKind::Rewarded, AdEvent::Closed);
    closed.invoke(*this);
}

}  // namespace platform
