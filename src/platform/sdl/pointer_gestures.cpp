/*
 * Tells a press from a scroll. Over a scroll view the target is held back at the press, dropped if
 * movement turns into a drag, and otherwise handed over at release; elsewhere it is returned at
 * once and nothing is held.
 */
#include "platform/sdl/pointer_gestures.h"

#include <cmath>

namespace platform::sdl {

Component* PointerGestures::down(const UiLayout& layout, float x, float y) {
    Component* target = pointerTargetAt(layout, x, y);
    ScrollView* view = scrollViewAt(layout, x, y);
    held_ = view != nullptr;
    dragging_ = false;
    view_ = view;
    if (!view) {
        target_ = nullptr;
        return target;
    }
    target_ = target;
    startX_ = x;
    startY_ = y;
    lastY_ = y;
    return nullptr;
}

void PointerGestures::move(const UiLayout& layout, float x, float y) {
    ScrollView* view = view_.get();
    if (!held_ || !view)
        return;
    if (!dragging_) {
        const float slop = kDragSlop * layout.pixelsPerUnit;
        if (std::hypot(x - startX_, y - startY_) <= slop)
            return;
        dragging_ = true;
        target_ = nullptr;
    }
    if (layout.pixelsPerUnit > 0)
        view->ScrollBy((lastY_ - y) / layout.pixelsPerUnit);
    // Not reached while within the slop, so the first scroll covers the whole distance since the
    // press.
    lastY_ = y;
}

Component* PointerGestures::up(const UiLayout& layout, float x, float y) {
    if (!held_)
        return nullptr;
    // The release position may itself pass the slop, which makes this a drag before the press is
    // decided.
    move(layout, x, y);
    Component* press = dragging_ ? nullptr : target_.get();
    held_ = false;
    dragging_ = false;
    target_ = nullptr;
    view_ = nullptr;
    return press;
}

void PointerGestures::wheel(const UiLayout& layout, float x, float y, float notches) {
    if (ScrollView* view = scrollViewAt(layout, x, y))
        view->ScrollBy(-notches * kWheelStep);
}

}  // namespace platform::sdl
