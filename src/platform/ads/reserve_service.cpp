/*
 * Keeps one ready flag per placement name and takes each rewarded video through load, show and
 * reload. A load posts a delayed notification on the network's queue that sets the flag. A show
 * the screen accepts clears it, and the end of the video reports the result and loads again.
 * Failures travel through the same queue, so show itself does not call the handler.
 */
#include "platform/ads/reserve_service.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_trace.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/kept_records.h"

namespace platform {

ReserveService::ReserveService(AdNetwork& network, std::vector<std::string> placements)
    : network_(network) {
    // These entries are the full set of placements, since load is only called with names from this
    // map. A name given twice gets one entry.
    for (std::string& placement : placements)
        ready_.emplace(std::move(placement), false);
}

bool ReserveService::isSupported() const {
    return network_.behaviour.reserveSupported;
}

void ReserveService::takeConsentFrom(Consent personalisedAllowed) {
    consent_ = std::move(personalisedAllowed);
}

void ReserveService::initialise(std::string gameId, bool testMode) {
    if (initialised_)
        return;
    if (!isSupported()) {
        engine().log().error("ads: the reserve service is not supported on this device");
        return;
    }
    initialised_ = true;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    for (auto& [placement, ready] : ready_)
        load(placement);
}

bool ReserveService::isReady(std::string_view placement) const {
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
}

void ReserveService::load(const std::string& placement) {
    // With no consent function set, consent_ tests false and is not called, so the load is
    // non-personalised.
    const bool personalised = consent_ && consent_();
    loads_.push_back({.placement = placement, .personalised = personalised});
    keepNewest(loads_);
    traceAdRequested(AdSource::Reserve, AdKind::Rewarded, npaExtra(personalised));
    if (network_.behaviour.reserve == ReserveOutcome::None)
        return;
    network_.queue().post(network_.behaviour.loadSeconds, [this, placement] {
        ready_[placement] = true;
        traceAd(AdSource::Reserve, AdKind::Rewarded, AdEvent::Loaded);
    });
}

void ReserveService::fail(ResultHandler onResult) {
    // A delay of 0 still means a later frame, because the queue never delivers in the frame of the
    // post.
    network_.queue().post(0, [onResult = std::move(onResult)] {
        traceAd(AdSource::Reserve, AdKind::Rewarded, AdEvent::Failed);
        onResult(ShowResult::Failed);
    });
}

void ReserveService::show(std::string_view placement, ResultHandler onResult) {
    auto it = ready_.find(placement);
    const std::string named = "ads: the reserve placement \"" + std::string(placement) + "\" ";
    if (it == ready_.end()) {
        engine().log().error(named + "is not one of the game's");
        fail(std::move(onResult));
        return;
    }
    if (!it->second) {
        engine().log().error(named + "was asked to show before it was ready");
        fail(std::move(onResult));
        return;
    }
    const ReserveOutcome outcome = network_.behaviour.reserve;
    // This failure leaves the flag set, so the placement can be shown again without a new load.
    if (outcome == ReserveOutcome::Fail) {
        fail(std::move(onResult));
        return;
    }
    const bool finishes = outcome == ReserveOutcome::Complete;
    // onResult is copied here, since the refusal below still has to move the original into fail.
    auto onEnd = [this, name = it->first, onResult, finishes](bool closedByViewer) {
        const bool finished = finishes && !closedByViewer;
        if (finished)
            traceAd(AdSource::Reserve, AdKind::Rewarded, AdEvent::Rewarded);
        traceAd(AdSource::Reserve, AdKind::Rewarded, AdEvent::Closed);
        onResult(finished ? ShowResult::Finished : ShowResult::Skipped);
        load(name);
    };
    if (!network_.screen().present(AdSource::Reserve, AdKind::Rewarded,
                                   network_.behaviour.watchSeconds, onEnd)) {
        engine().log().error(named + "cannot be shown while another ad is on screen");
        fail(std::move(onResult));
        return;
    }
    // Cleared only once the screen has accepted the video, so a refused show keeps it ready.
    it->second = false;
    traceAd(AdSource::Reserve, AdKind::Rewarded, AdEvent::Shown);
}

}  // namespace platform
