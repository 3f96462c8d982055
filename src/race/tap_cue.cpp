#include "race/tap_cue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/window_animator.h"
#include "racers/player.h"
#include "racers/ray_fan.h"

namespace starhop {
namespace {

// Of one period: the hand goes down, touches, and comes back up by the end of kUp.
constexpr float kTouch = 0.2f;
constexpr float kUp = 0.4f;
// The ring spreads from the touch to the end of the period.
constexpr float kHandWaiting = 0.35f;  // the hand's opacity while it is not time to tap

platform::RectTransform* rectOf(const platform::Image& image) {
    return image.getComponent<platform::RectTransform>();
}

}  // namespace

void TapCue::onCreated() {
    if (hand) {
        handAt_ = hand->transform().localPosition();
        handColour_ = hand->color;
    }
    if (ring) {
        if (const platform::RectTransform* rect = rectOf(*ring))
            ringSize_ = rect->size;
        ringColour_ = ring->color;
    }
}

void TapCue::onEnabled() {
    showHint(!platform::frontWindowPanel(platform::engine()));
    time_ = 0;
    show(0, timeToTap());
}

void TapCue::onFrame() {
    showHint(!platform::frontWindowPanel(platform::engine()));
    const bool tapping = timeToTap();
    // While it waits the tap starts over, so the first tap shows as soon as the way clears.
    time_ = tapping ? time_ + platform::engine().clock().realDelta : 0;
    show(std::fmod(time_, period) / period, tapping);
}

// The hint is this object's children: its text, the hand and the ring.
void TapCue::showHint(bool shown) {
    if (shown == hintShown_)
        return;
    hintShown_ = shown;
    for (platform::GameObject* part : gameObject().transform().children())
        part->setActive(shown);
}

bool TapCue::timeToTap() const {
    if (!whenClear)
        return true;
    // While a window holds the world still no gap comes, whatever the rays see.
    if (platform::engine().clock().timeScale == 0)
        return false;
    const Character* racer = Player::GetInstance();
    if (!racer || racer->IsMovingToTheNextPoint())
        return false;
    return !rayFanSeesObstacle(*racer, static_cast<std::uint32_t>(layer));
}

void TapCue::show(float phase, bool tapping) {
    const bool whileStill = whenClear && platform::engine().clock().timeScale == 0;
    if (hand) {
        // Down to the touch, then back up: a tap.
        const float down =
            phase < kTouch ? phase / kTouch : std::max(0.0f, 1 - (phase - kTouch) / (kUp - kTouch));
        const float dip = tapping ? press * down : 0;
        hand->transform().setLocalPosition(handAt_ - platform::Vec3{0, dip, 0});
        platform::Color colour = handColour_;
        colour.a *= tapping ? 1 : whileStill ? 0 : kHandWaiting;
        hand->color = colour;
    }
    if (ring) {
        const float spread = tapping && phase >= kTouch ? (phase - kTouch) / (1 - kTouch) : 0;
        if (platform::RectTransform* rect = rectOf(*ring))
            rect->size = ringSize_ * (0.4f + (ringGrowth - 0.4f) * spread);
        platform::Color colour = ringColour_;
        colour.a *= spread > 0 ? 1 - spread : 0;
        ring->color = colour;
    }
}

}  // namespace starhop
