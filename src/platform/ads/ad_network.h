#pragma once
// The simulated ad network behind both advertising services. Loads answer after a latency
// of real time, shown ads stay on the screen until they end or are closed, and every
// notification waits for the frame loop: the engine calls deliverDue once per frame, right
// after its clocks advance, so handlers run at the start of a frame later than the call
// that caused them, on the frame loop's thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_behaviour.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/advertising_service.h"
#include "platform/ads/notification_queue.h"
#include "platform/ads/reserve_service.h"

namespace platform {

struct Clock;

class AdNetwork {
public:
    explicit AdNetwork(AdBehaviour initialBehaviour = {},
                       std::vector<std::string> reservePlacements = {"RewardedVideoReserve"});
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Read when an ad is asked to load or to show; changing it affects later asks only.
    AdBehaviour behaviour;

    AdvertisingService& advertising() { return advertising_; }
    ReserveService& reserve() { return reserve_; }

    void deliverDue(const Clock& clock) { queue_.deliverDue(clock); }

    // The viewer presses the close button of the full-screen ad: it goes in the next frame,
    // and a video goes without its reward. False, and nothing changes, when no ad is on the
    // screen or its close countdown still runs.
    bool closeShownAd() { return screen_.close(); }
    const std::optional<ShownAd>& shownAd() const { return screen_.shown(); }

    NotificationQueue& queue() { return queue_; }
    AdScreen& screen() { return screen_; }

private:
    NotificationQueue queue_;
    AdScreen screen_{queue_};
    AdvertisingService advertising_{*this};
    ReserveService reserve_;
};

}  // namespace platform
