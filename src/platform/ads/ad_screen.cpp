#include "platform/ads/ad_screen.h"

#include <algorithm>
#include <cassert>

#include "platform/clock.h"

namespace platform {

double ShownAd::secondsOnScreen(const Clock& clock) const {
    return clock.realTime - shownAt;
}

std::optional<double> ShownAd::secondsLeft(const Clock& clock) const {
    if (!endsAt)
        return std::nullopt;
    return std::max(0.0, *endsAt - clock.realTime);
}

bool AdScreen::present(AdSource source, AdKind kind, std::optional<double> length,
                       EndHandler onEnd) {
    assert(kind != AdKind::Banner && onEnd);
    if (shown_)
        return false;
    const double now = queue_.now();
    shown_ = ShownAd{.source = source,
                     .kind = kind,
                     .shownAt = now,
                     .endsAt = length ? std::optional<double>(now + *length) : std::nullopt};
    onEnd_ = std::move(onEnd);
    if (length)
        pendingEnd_ = queue_.post(*length, [this] { finish(false); });
    return true;
}

bool AdScreen::close() {
    if (!shown_ || shown_->closing)
        return false;
    queue_.cancel(pendingEnd_);
    shown_->closing = true;
    pendingEnd_ = queue_.post(0, [this] { finish(true); });
    return true;
}

void AdScreen::finish(bool closedByViewer) {
    // The handler may put the next ad on the screen at once.
    EndHandler onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    shown_.reset();
    pendingEnd_ = 0;
    onEnd(closedByViewer);
}

}  // namespace platform
