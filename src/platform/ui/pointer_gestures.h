#pragma once
// Pointers over the interface as a phone's list takes them. A pointer that goes down on a
// scroll view drags it once it has moved more than a few points, and then presses nothing;
// one that comes up before that presses what it went down on. Anywhere else a pointer
// presses at once as it goes down. The wheel scrolls the view under the pointer. Positions
// are in the units of the layout given.

#include "platform/ref.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_layout.h"

namespace platform {

// How far a pointer may wander, in reference units, and still press what it went down on.
inline constexpr float kDragSlop = 16;
// Reference units scrolled by one notch of the wheel.
inline constexpr float kWheelStep = 120;

class PointerGestures {
public:
    // What the pointer meets; its target is pressed now, and is none when the press waits
    // for the pointer to come up.
    PointerHit down(const UiLayout& layout, float x, float y);
    // The target to press now, if any.
    Component* up(const UiLayout& layout, float x, float y);
    // Each says whether it scrolled a view.
    bool move(const UiLayout& layout, float x, float y);
    bool wheel(const UiLayout& layout, float x, float y, float notches);

    bool held() const { return held_; }
    bool dragging() const { return dragging_; }

private:
    Ref<ScrollView> view_;
    Ref<Component> target_;  // pressed on release unless the pointer dragged
    bool held_ = false;
    bool dragging_ = false;
    float startX_ = 0;
    float startY_ = 0;
    float lastY_ = 0;
};

}  // namespace platform
