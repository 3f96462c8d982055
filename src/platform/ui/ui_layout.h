#pragma once
// Where the user interface stands on a screen of a given size: every element's rectangle in
// pixels, back to front, with the fade and scale of the window animation it is under and
// the clip of the scroll view it scrolls in. An element's own scale (its transform's local
// scale) grows, shrinks or mirrors it and its children about its pivot. The reference
// resolution is scaled to fit the screen's safe area, the part that no notch, rounded
// corner or system bar covers, so all of it is always seen; root elements hang in the safe
// area, so elements anchored to an edge follow that edge on any window shape, except a root
// element stretched over the whole of it (the race's tap area), which covers the whole
// screen. Drawing and pointer hit tests share it: the screen backends lay it out in their
// drawable pixels to draw, the input gate in screen points to hit-test, and as the layout
// only scales with the screen both find every element at the same place. It knows nothing
// of SDL.

#include <vector>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {

class Component;
class Engine;
class GameObject;
class RectTransform;
class ScrollView;

inline constexpr Vec2 kReferenceResolution{1080, 1920};
// The reference width is a phone about 360 density-independent pixels wide: what a phone's
// system draws at a size in dp (an ad, a close button) is 3 reference units a dp.
inline constexpr float kReferenceUnitsPerDp = 3;
// The least a button or toggle takes a finger in, each way: a phone's guidelines ask 48 dp.
inline constexpr float kTouchTargetDp = 48;

// Pixels per reference unit on a screen of the size: the reference resolution fits it.
float referenceScale(int width, int height);

// What a finger aims at on the object: its button or toggle, unlike the race's tap area.
// None when it has neither.
Component* fingerTargetOf(const GameObject& object);
// What takes a pointer on the object: its button, toggle, text field or tap area, if any.
Component* pointerTargetOf(const GameObject& object);

// Pixels, y down from the top left of the screen.
struct PixelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

struct UiElement {
    const GameObject* object = nullptr;
    const RectTransform* rect = nullptr;
    PixelRect pixels;
    float opacity = 1;
    float pixelsPerUnit = 1;  // of the reference resolution, window animation included
    // The panel of a window: it takes the pointers that land on it and miss its buttons.
    bool windowPanel = false;
    // Inside a scroll view only the part within `clip` is drawn and takes pointers.
    bool clipped = false;
    PixelRect clip;
    // Where a button or toggle takes a finger: its rectangle, grown about its middle to
    // kTouchTargetDp each way where it is smaller. The rectangle itself for the rest.
    PixelRect target;

    bool shows(float px, float py) const {
        return pixels.contains(px, py) && (!clipped || clip.contains(px, py));
    }
    bool reaches(float px, float py) const {
        return target.contains(px, py) && (!clipped || clip.contains(px, py));
    }
};

struct UiLayout {
    int width = 0;
    int height = 0;
    PixelRect safeArea;               // the screen less its insets
    float pixelsPerUnit = 1;          // of the reference resolution
    std::vector<UiElement> elements;  // back to front: hierarchy order
    // The front-most window's panel while a window is up: only what lies on it takes
    // pointers.
    const GameObject* modalPanel = nullptr;
    // The panels of closing windows: drawn while they fade, but they take no pointers.
    std::vector<const GameObject*> closingPanels;
};

struct LayoutOptions {
    // Lays out inactive elements too, as if shown: to check a layout without playing.
    bool includeInactive = false;
    // What covers the screen's edges, in pixels.
    Insets insets{};
};

UiLayout layoutUi(const Engine& engine, int width, int height, LayoutOptions options = {});

// Where the object is laid out; none when it is not (hidden, or not an element).
const UiElement* elementOf(const UiLayout& layout, const GameObject& object);

// What a pointer going down at a pixel meets.
struct PointerHit {
    // What takes it, as pointerTargetAt says; none when nothing does.
    Component* target = nullptr;
    // When nothing takes it because of a window, why (behind a window, window closing) and
    // the front-most element that the window kept from it: one behind the window up that
    // takes pointers, or one of a closing window, whose fading panel still covers what
    // lies behind it.
    InputRefusal refusal = InputRefusal::None;
    const GameObject* refusedObject = nullptr;
};

PointerHit hitTest(const UiLayout& layout, float x, float y);

// What a pointer going down at the pixel lands on: the front-most pointer target under it,
// any button before the tap area; where none is drawn under it, the front-most button or
// toggle whose touch target reaches it, before the tap area. None when nothing takes it. While a
// window is on screen only the front-most window's panel takes pointers: a window is modal.
// A closing window takes none, and covers what lies behind it until it has gone.
Component* pointerTargetAt(const UiLayout& layout, float x, float y);

// The scroll view that a pointer going down at the pixel would drag: the front-most one
// under it that a pointer may reach, as above.
ScrollView* scrollViewAt(const UiLayout& layout, float x, float y);

}  // namespace platform
