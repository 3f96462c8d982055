/*
 * Holds at most one full-screen ad and reports its end through the notification queue. present
 * posts a timed finish if the ad has a length; close cancels that and posts one without delay, so
 * both routes end in finish.
 */
#include "platform/ads/ad_screen.h"

#include <algorithm>
#include <cassert>

namespace platform {

double ShownAd::secondsOnScreen(const Clock& clock) const {
    return clock.realTime - shownAt;
}

std::optional<double> ShownAd::secondsLeft(const Clock& clock) const {
    if (!endsAt)
        return std::nullopt;
    return std::max(0.0, *endsAt - clock.realTime);
}

double ShownAd::secondsUntilClosable(const Clock& clock) const {
    // A closing ad is not closable either, so the clamp keeps its passed countdown from turning
    // negative.
    return closableAtTime(clock.realTime) ? 0.0 : std::max(0.0, closableFrom - clock.realTime);
}

bool ShownAd::closableAtTime(double realTime) const {
    // The tolerance lets a clock that falls short by a rounding error count as having arrived.
    return !closing && realTime + kClockTolerance >= closableFrom;
}

bool AdScreen::present(AdSource source, AdKind kind, std::optional<double> length, EndHandler onEnd,
                       double closableAfter) {
    assert(kind != AdKind::Banner && onEnd && closableAfter >= 0);
    if (shown_)
        return false;
    const double now = queue_.now();
    shown_ = ShownAd{.source = source,
                     .kind = kind,
                     .shownAt = now,
                     .endsAt = length ? std::optional<double>(now + *length) : std::nullopt,
                     .closableFrom = now + closableAfter};
    onEnd_ = std::move(onEnd);
    if (length)
        pendingEnd_ = queue_.post(*length, [this] { finish(false); });
    return true;
}

bool AdScreen::close() {
    if (!shown_ || !shown_->closableAtTime(queue_.now()))
        return false;
    // Without this, the timed end could call finish again after the handler is gone.
    queue_.cancel(pendingEnd_);
    shown_->closing = true;
    pendingEnd_ = queue_.post(0, [this] { finish(true); });
    return true;
}

void AdScreen::finish(bool closedByViewer) {
    // The handler may put the next ad on the screen at once.
    EndHandler onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    // State is cleared before the handler runs, so that present succeeds from inside it and its
    // new pendingEnd_ is not overwritten.
    shown_.reset();
    pendingEnd_ = 0;
    onEnd(closedByViewer);
}

}  // namespace platform
