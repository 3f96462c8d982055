/*
 * Computes the size and opacity of the rays afresh each frame from the time since they were
 * enabled and the values kept at creation, so nothing adds up from frame to frame.
 */
#include "race/celebration.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/rect_transform.h"

namespace starhop {
namespace {

constexpr float kTau = 6.2831853f;

}  // namespace

void Celebration::onCreated() {
    if (!rays)
        return;
    if (const auto* rect = rays->getComponent<platform::RectTransform>())
        size_ = rect->size;
    colour_ = rays->color;
}

void Celebration::onEnabled() {
    time_ = 0;
    show();
}

void Celebration::onFrame() {
    time_ += platform::engine().clock().realDelta;
    show();
}

void Celebration::show() {
    if (!rays)
        return;
    // Out fast and a little past the full size, then settling: a burst.
    const float t = std::min(1.0f, time_ / burst);
    // At t = 0.5 this gives 1 - 0.25 * (-0.1) = 1.025; it peaks near 1.05 and ends at exactly 1.
    const float opened = 1 - (1 - t) * (1 - t) * (1 - 2.2f * t);
    const float breathing = 1 + breath * std::sin(kTau * time_ / period);
    if (auto* rect = rays->getComponent<platform::RectTransform>())
        rect->size = size_ * (opened * breathing);
    platform::Color colour = colour_;
    // The opacity swings between 0.7 and 1 of its own.
    colour.a *= t * (0.85f + 0.15f * std::sin(kTau * time_ / period + 1.3f));
    rays->color = colour;
}

}  // namespace starhop
