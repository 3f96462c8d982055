#pragma once
// Pointers over the interface as a phone's list takes them. A pointer that goes down on a
// scroll view drags it once it has moved more than a few pixels, and then presses nothing;
// one that comes up before that presses what it went down on. Anywhere else a pointer
// presses at once as it goes down. The wheel scrolls the view under the mouse. Positions
// are pixels of the layout given; it knows nothing of SDL.

#include "platform/ref.h"
#include "platform/sdl/ui_layout.h"
#include "platform/ui/scroll_view.h"

namespace platform::sdl {

// How far a pointer may wander, in reference units, and still press what it went down on.
inline constexpr float kDragSlop = 16;
// Reference units scrolled by one notch of the wheel.
inline constexpr float kWheelStep = 120;

class PointerGestures {
public:
    // Each returns the target to press now, if any.
    Component* down(const UiLayout& layout, float x, float y);
    Component* up(const UiLayout& layout, float x, float y);
    void move(const UiLayout& layout, float x, float y);
    // Notches as the wheel reports them: positive away from the player, towards the top.
    void wheel(const UiLayout& layout, float x, float y, float notches);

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

}  // namespace platform::sdl
