#pragma once
// The one place on the screen for a full-screen ad (an interstitial or a rewarded video),
// and what a backend reads to draw it as a card with a countdown and a close button. An
// ad stays until it ends by itself (a video at the end of its length) or the viewer closes
// it; either way it leaves, and its end reaches the game, in a later frame. The close
// button may wait a few seconds before it is live, as some interstitials make it.

#include <functional>
#include <optional>

#include "platform/ads/ad_kind.h"
#include "platform/ads/notification_queue.h"
#include "platform/clock.h"

namespace platform {

struct ShownAd {
    AdSource source = AdSource::Ads;
    AdKind kind = AdKind::Interstitial;
    double shownAt = 0;            // real time
    std::optional<double> endsAt;  // when it ends by itself; none: it stays until closed
    double closableFrom = 0;       // real time from which the close button is live
    bool closing = false;          // the viewer has closed it; it goes in the next frame

    double secondsOnScreen(const Clock& clock) const;
    // Until it ends by itself; none for an ad that only the viewer can close.
    std::optional<double> secondsLeft(const Clock& clock) const;
    // Whether a press of the close button would close it now: not while its countdown runs,
    // nor once it is closing.
    bool closable(const Clock& clock) const { return closableAtTime(clock.realTime); }
    // Until the close button is live; 0 once it is.
    double secondsUntilClosable(const Clock& clock) const;

private:
    friend class AdScreen;
    bool closableAtTime(double realTime) const;
};

class AdScreen {
public:
    // Told whether the viewer closed the ad, once it has left the screen.
    using EndHandler = std::function<void(bool closedByViewer)>;

    explicit AdScreen(NotificationQueue& queue) : queue_(queue) {}
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    const std::optional<ShownAd>& shown() const { return shown_; }

    // Shows the ad for `length` seconds of real time, or until closed when none, with its
    // close button live after `closableAfter` seconds of real time. False, and nothing
    // changes, while another ad is on the screen.
    bool present(AdSource source, AdKind kind, std::optional<double> length, EndHandler onEnd,
                 double closableAfter = 0);
    // The viewer presses the close button. False, and nothing changes, when no ad is shown,
    // while its close countdown runs, or when it is closing already.
    bool close();

private:
    void finish(bool closedByViewer);

    NotificationQueue& queue_;
    std::optional<ShownAd> shown_;
    EndHandler onEnd_;
    NotificationQueue::Id pendingEnd_ = 0;
};

}  // namespace platform
