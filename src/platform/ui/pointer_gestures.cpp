/*
 * Decides between pressing and scrolling for one held pointer. down records the view and the
 * target, move turns the wait into a drag past the slop, and up hands back the target if no drag
 * began, then resets the state.
 */
#include "platform/ui/pointer_gestures.h"

#include <cmath>

namespace platform {

PointerHit PointerGestures::down(const UiLayout& layout, float x, float y) {
    PointerHit hit = hitTest(layout, x, y);
    ScrollView* view = scrollViewAt(layout, x, y);
    held_ = view != nullptr;
    dragging_ = false;
    view_ = view;
    if (!view) {
        target_ = nullptr;
        return hit;
    }
    target_ = hit.target;
    startX_ = x;
    startY_ = y;
    lastY_ = y;
    return {};
}

bool PointerGestures::move(const UiLayout& layout, float x, float y) {
    ScrollView* view = view_.get();
    if (!held_ || !view)
        return false;
    if (!dragging_) {
        const float slop = kDragSlop * layout.pixelsPerUnit;
        if (std::hypot(x - startX_, y - startY_) <= slop)
            return false;
        dragging_ = true;
        target_ = nullptr;
    }
    const bool scrolls = layout.pixelsPerUnit > 0 && y != lastY_;
    // lastY_ stays at the starting point within the slop, so the first scroll covers the whole
    // distance: from y 500 to 460 at 2 pixels per unit scrolls 20 units.
    if (scrolls)
        view->ScrollBy((lastY_ - y) / layout.pixelsPerUnit);
    lastY_ = y;
    return scrolls;
}

Component* PointerGestures::up(const UiLayout& layout, float x, float y) {
    if (!held_)
        return nullptr;
    // The release point counts as a last move, so a jump past the slop cancels the press.
    move(layout, x, y);
    Component* press = dragging_ ? nullptr : target_.get();
    held_ = false;
    dragging_ = false;
    target_ = nullptr;
    view_ = nullptr;
    return press;
}

bool PointerGestures::wheel(const UiLayout& layout, float x, float y, float notches) {
    ScrollView* view = scrollViewAt(layout, x, y);
    if (!view)
        return false;
    view->ScrollBy(-notches * kWheelStep);
    return true;
}

}  // namespace platform
