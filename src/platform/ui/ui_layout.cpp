/*
 * Walks the scene from its roots, turning anchors, sizes and pivots into rectangles in reference
 * units and then in pixels. Each visited object with a RectTransform adds one element, parents
 * before children, so the list reads back to front. Scale, fade and clip go down the recursion by
 * value, so one branch's changes do not reach its siblings. Hit tests read the finished list from
 * its end, through one shared walk that applies the window rules: first by what is drawn, then by
 * finger-sized targets. The layout holds plain pointers to scene objects, so it is good only while
 * those objects live.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/window_animator.h"

namespace platform {
namespace {

// A rectangle of the reference space: y up from the screen's bottom left.
struct RefRect {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
};

// Scales pixels about a point, each axis on its own; a negative factor mirrors:
// p' = p * k + t.
struct Warp {
    float kx = 1;
    float ky = 1;
    float tx = 0;
    float ty = 0;

    // Scales by (sx, sy) about the pixel (cx, cy).
    static Warp about(float sx, float sy, float cx, float cy) {
        // The shift keeps the centre where it is: scaling by 0.8 about x = 100 gives tx = 20, so
        // 100 stays at 100 and 200 moves to 180.
        return {sx, sy, cx * (1 - sx), cy * (1 - sy)};
    }
    // This one first, then the outer one.
    Warp then(const Warp& outer) const {
        // Substituting p * k + t into the outer warp scales this shift by the outer factor too.
        // The order matters: swapping the two gives another shift.
        return {kx * outer.kx, ky * outer.ky, tx * outer.kx + outer.tx, ty * outer.ky + outer.ty};
    }
    // A negative factor swaps the ends, so they are sorted again: x 10, w 20 under kx = -1, tx =
    // 100 maps to 90 and 70, which gives x 70, w 20. Widths and heights stay non-negative, as the
    // pixel tests expect.
    PixelRect apply(const PixelRect& r) const {
        const float x0 = r.x * kx + tx;
        const float x1 = (r.x + r.w) * kx + tx;
        const float y0 = r.y * ky + ty;
        const float y1 = (r.y + r.h) * ky + ty;
        return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    }
    // How much a length grows: texts and nine-slice borders keep their shape.
    float size() const { return std::min(std::abs(kx), std::abs(ky)); }
};

// What a scroll view lets be seen of the elements beneath it.
struct Clip {
    bool on = false;
    PixelRect rect;

    // Nested scroll views narrow the clip to the part they share. Rectangles that do not meet give
    // a size of 0 with the clip still on, so nothing beneath is shown or hit.
    Clip within(const PixelRect& r) const {
        if (!on)
            return {true, r};
        const float x0 = std::max(rect.x, r.x);
        const float y0 = std::max(rect.y, r.y);
        const float x1 = std::min(rect.x + rect.w, r.x + r.w);
        const float y1 = std::min(rect.y + rect.h, r.y + r.h);
        return {true, {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
    }
};

struct WindowLook {
    float scale = 1;
    float opacity = 1;
};

// One axis of an element: a fixed size at the anchor point, or the span between anchors.
void placeAxis(float parentMin, float parentMax, float anchorMin, float anchorMax, float size,
               float pivot, float offset, float& lo, float& hi) {
    const float span = parentMax - parentMin;
    const float a0 = parentMin + anchorMin * span;
    const float a1 = parentMin + anchorMax * span;
    // Only equal anchors use the size; a stretched axis ignores it. In a parent from 0 to 1000
    // with pivot 0.5 and offset 30, anchors at 0.5 and size 200 give 430 to 630, while anchors 0
    // and 1 give 30 to 1030.
    const float extent = anchorMin == anchorMax ? size : a1 - a0;
    const float pivotAt = a0 + pivot * (a1 - a0) + offset;
    lo = pivotAt - pivot * extent;
    hi = lo + extent;
}

// The offset is the element's position plus those of any ancestors without a rectangle between it
// and its parent rectangle.
RefRect place(const RectTransform& rect, const RefRect& parent, Vec2 offset) {
    RefRect out;
    placeAxis(parent.xMin, parent.xMax, rect.anchorMin.x, rect.anchorMax.x, rect.size.x,
              rect.pivot.x, offset.x, out.xMin, out.xMax);
    placeAxis(parent.yMin, parent.yMax, rect.anchorMin.y, rect.anchorMax.y, rect.size.y,
              rect.pivot.y, offset.y, out.yMin, out.yMax);
    return out;
}

// The least side is 48 * 3 = 144 reference units. At 0.5 pixels a unit that is 72 pixels, so a
// button at x 100, 40 wide, becomes x 84, 72 wide, with its middle unmoved.
PixelRect grownToFinger(PixelRect r, float pixelsPerUnit) {
    const float least = kTouchTargetDp * kReferenceUnitsPerDp * pixelsPerUnit;
    if (r.w < least) {
        r.x -= (least - r.w) / 2;
        r.w = least;
    }
    if (r.h < least) {
        r.y -= (least - r.h) / 2;
        r.h = least;
    }
    return r;
}

// Does one layout pass: the constructor collects what windows and scroll views will do to their
// objects, then visit looks each object up by address as it reaches it.
class Walker {
public:
    Walker(const Engine& engine, UiLayout& layout, LayoutOptions options)
        : layout_(layout), options_(options) {
        for (const WindowAnimator* animator : engine.findComponents<WindowAnimator>()) {
            const GameObject* panel = animator->panel.get();
            if (!panel)
                continue;
            // Entered before the state is looked at, so a window's panel is marked as one even
            // when it has no look of its own.
            panels_.insert(panel);
            float shown = 1;
            if (animator->state() == "Open")
                shown = animator->progress();
            else if (animator->closing())
                shown = 1 - animator->progress();
            else
                continue;
            // Halfway through opening, shown is 0.5: scale 0.9 and opacity 0.5. Closing runs the
            // same look backwards, so at progress 0.25 the scale is 0.95 and the opacity 0.75.
            looks_[panel] = {0.8f + 0.2f * shown, shown};
        }
        for (const ScrollView* view : engine.findComponents<ScrollView>(options_.includeInactive))
            if (const GameObject* content = view->content.get())
                scrolled_[content] = view;
    }

    void visit(const GameObject& object, const RefRect& parent, Vec2 offset, Warp warp,
               float opacity, Clip clip) {
        // Returning here drops the whole branch, not just this object.
        if (!options_.includeInactive && !object.activeInHierarchy())
            return;
        const Vec2 at = offset + object.transform().localPosition().xy();
        const auto look = looks_.find(&object);
        const auto scrolled = scrolled_.find(&object);
        // An object without a RectTransform adds no element: it hands its parent's rectangle on
        // and adds its own position to the offset its children start from.
        RefRect own = parent;
        Vec2 childOffset = at;
        Clip childClip = clip;
        if (const auto* rect = object.getComponent<RectTransform>()) {
            own = place(*rect, parent, at);
            // The position is already part of this rectangle, so the children start from zero;
            // passing it on would count it twice.
            childOffset = {};
            if (scrolled != scrolled_.end()) {
                // With y up, a growing scroll position raises the content. Moving the rectangle
                // before the children are placed carries all of them along.
                own.yMin += scrolled->second->scrollPosition();
                own.yMax += scrolled->second->scrollPosition();
            }
            // These pixels are still unscaled. Children are placed against the unscaled rectangle
            // as well, and the warp alone applies scale, so no scale counts twice.
            const PixelRect pixels = toPixels(own);
            if (const Vec3 scale = object.transform().localScale(); scale.x != 1 || scale.y != 1) {
                // The pivot's y counts from the bottom but pixels count from the top, hence 1 -
                // pivot.y: a pivot of 1 lies at pixels.y. The object's own scale comes first, then
                // the ancestors' warp.
                const float px = pixels.x + rect->pivot.x * pixels.w;
                const float py = pixels.y + (1 - rect->pivot.y) * pixels.h;
                warp = Warp::about(scale.x, scale.y, px, py).then(warp);
            }
            if (look != looks_.end()) {
                const float s = look->second.scale;
                warp =
                    Warp::about(s, s, pixels.x + pixels.w / 2, pixels.y + pixels.h / 2).then(warp);
                opacity *= look->second.opacity;
            }
            const PixelRect seen = warp.apply(pixels);
            // Takes the clip handed down, not the one made below, so a scroll view does not clip
            // its own element, only what lies beneath it.
            layout_.elements.push_back({&object, rect, seen, opacity,
                                        layout_.pixelsPerUnit * warp.size(),
                                        panels_.contains(&object), clip.on, clip.rect, seen});
            // The least size is scaled by the same warp as the element, so a target shrinks along
            // with a window that is opening or closing.
            if (fingerTargetOf(object))
                layout_.elements.back().target =
                    grownToFinger(seen, layout_.pixelsPerUnit * warp.size());
            if (object.getComponent<ScrollView>())
                childClip = clip.within(seen);
        } else if (look != looks_.end()) {
            // Without a rectangle there is no middle to scale about, so such a panel only fades.
            opacity *= look->second.opacity;
        }
        // The content's children take their places from the grid rather than from its rectangle,
        // so the usual loop below must not visit them as well.
        if (scrolled != scrolled_.end() && object.getComponent<RectTransform>()) {
            visitCells(object, *scrolled->second, own, warp, opacity, childClip);
            return;
        }
        for (const GameObject* child : object.transform().children())
            visit(*child, own, childOffset, warp, opacity, childClip);
    }

private:
    // A scroll view's content: each active child hangs in its cell of the grid, the first
    // at the content's top.
    void visitCells(const GameObject& content, const ScrollView& view, const RefRect& own,
                    Warp warp, float opacity, Clip clip) {
        const float centre = (own.xMin + own.xMax) / 2;
        std::size_t index = 0;
        for (const GameObject* child : content.transform().children()) {
            RefRect cellRect = own;
            // Only children that count take a cell number, so those after a hidden or doomed child
            // close up the gap. A child that does not count is still visited, against the whole
            // content rectangle.
            if (child->activeSelf() && !child->destroyRequested()) {
                const Rect cell = view.cell(index++);
                // Cells are measured from the content's centre line and top edge. With the centre
                // at 540, a cell from -100 to 100 across spans 440 to 640.
                cellRect = {centre + cell.xMin, own.yMax + cell.yMin, centre + cell.xMax,
                            own.yMax + cell.yMax};
            }
            visit(*child, cellRect, {}, warp, opacity, clip);
        }
    }

    // Flips y, since a rectangle's top is its yMax: on a screen 960 high at 0.5 pixels a unit,
    // yMax 1920 lands at y 0. The full screen height is right here even with insets, because
    // reference coordinates start at the screen's corner.
    PixelRect toPixels(const RefRect& r) const {
        const float s = layout_.pixelsPerUnit;
        return {r.xMin * s, static_cast<float>(layout_.height) - r.yMax * s, (r.xMax - r.xMin) * s,
                (r.yMax - r.yMin) * s};
    }

    UiLayout& layout_;
    LayoutOptions options_;
    std::unordered_set<const GameObject*> panels_;
    std::unordered_map<const GameObject*, WindowLook> looks_;
    std::unordered_map<const GameObject*, const ScrollView*> scrolled_;  // by content
};

}  // namespace

// The first match in component order wins, whether or not it can be pressed at the moment.
Component* fingerTargetOf(const GameObject& object) {
    for (const auto& component : object.components())
        if (dynamic_cast<PointerTarget*>(component.get()) &&
            !dynamic_cast<TapArea*>(component.get()))
            return component.get();
    return nullptr;
}

// The tighter axis decides: 540 by 1200 gives 0.5 across and 0.625 down, so the scale is 0.5.
// Insets play no part here, unlike in layoutUi.
float referenceScale(int width, int height) {
    return std::min(width / kReferenceResolution.x, height / kReferenceResolution.y);
}

UiLayout layoutUi(const Engine& engine, int width, int height, LayoutOptions options) {
    UiLayout layout;
    layout.width = width;
    layout.height = height;
    // A screen without area gets an empty layout. Together with the floor of 1 on the safe sides
    // below, this keeps the scale above 0, so the divisions by it hold.
    if (width <= 0 || height <= 0)
        return layout;
    const Insets& in = options.insets;
    const float safeWidth = std::max(1.0f, width - in.left - in.right);
    const float safeHeight = std::max(1.0f, height - in.top - in.bottom);
    layout.safeArea = {in.left, in.top, safeWidth, safeHeight};
    const float s =
        std::min(safeWidth / kReferenceResolution.x, safeHeight / kReferenceResolution.y);
    layout.pixelsPerUnit = s;
    // Both rectangles are in reference units from the screen's bottom left, which is why the safe
    // one starts at the bottom inset. The axis that is not the tighter one comes out longer than
    // the reference resolution.
    const RefRect screen{0, 0, width / s, height / s};
    const RefRect safe{in.left / s, in.bottom / s, (in.left + safeWidth) / s,
                       (in.bottom + safeHeight) / s};
    // Kept in the layout so that hit tests need no engine and use the windows as they stood when
    // it was made.
    layout.modalPanel = frontWindowPanel(engine);
    layout.closingPanels = closingWindowPanels(engine);
    Walker walker(engine, layout, options);
    for (const GameObject* root : engine.roots()) {
        const auto* rect = root->getComponent<RectTransform>();
        const bool coversScreen =
            rect && rect->anchorMin == Vec2{0, 0} && rect->anchorMax == Vec2{1, 1};
        walker.visit(*root, coversScreen ? screen : safe, {}, Warp{}, 1, Clip{});
    }
    return layout;
}

Component* pointerTargetOf(const GameObject& object) {
    for (const auto& component : object.components())
        if (dynamic_cast<PointerTarget*>(component.get()))
            return component.get();
    return nullptr;
}

// The result points into the layout's own list, so it lasts only as long as that list is
// unchanged.
const UiElement* elementOf(const UiLayout& layout, const GameObject& object) {
    for (const UiElement& element : layout.elements)
        if (element.object == &object)
            return &element;
    return nullptr;
}

namespace {

// The elements that may take a pointer at the pixel, front to back: those drawn under it,
// or with `byTarget` those whose touch target reaches it. With `refused`, what a window
// keeps from the pointer goes there: the front-most element behind the window up that
// has a pointer target (the walk goes on, and the window may still take it), or the
// element of a closing window under it, which ends the walk: the fading panel still
// covers what lies behind it.
template <class Visit>
void forEachReachableAt(const UiLayout& layout, float x, float y, Visit visit,
                        bool byTarget = false, PointerHit* refused = nullptr) {
    const GameObject* panel = layout.modalPanel;
    for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
        const bool under = byTarget ? it->reaches(x, y) : it->shows(x, y);
        // Asked again here because a layout may include inactive objects, and one may have been
        // hidden since it was made.
        if (!under || !it->object->activeInHierarchy())
            continue;
        if (std::any_of(
                layout.closingPanels.begin(), layout.closingPanels.end(),
                [&](const GameObject* closing) { return it->object->liesUnder(*closing); })) {
            if (refused && !byTarget) {
                refused->refusal = InputRefusal::WindowClosing;
                refused->refusedObject = it->object;
                return;
            }
            // Without a refusal to fill in, or when going by touch target, a closing window's
            // elements are passed over and the walk goes on behind them.
            continue;
        }
        if (panel && !it->object->liesUnder(*panel)) {
            if (refused && !refused->refusedObject && pointerTargetOf(*it->object)) {
                refused->refusal = InputRefusal::BehindWindow;
                refused->refusedObject = it->object;
            }
            continue;
        }
        if (visit(*it))
            return;
        // The panel takes the pointers that land on it and miss its buttons.
        if (it->windowPanel && !byTarget)
            return;
    }
}

}  // namespace

PointerHit hitTest(const UiLayout& layout, float x, float y) {
    PointerHit hit;
    Component* found = nullptr;
    Component* tapArea = nullptr;
    forEachReachableAt(
        layout, x, y,
        [&](const UiElement& element) {
            for (const auto& component : element.object->components()) {
                if (!dynamic_cast<PointerTarget*>(component.get()))
                    continue;
                if (!dynamic_cast<TapArea*>(component.get())) {
                    found = component.get();
                    return true;
                }
                // Only the front-most tap area is remembered, and the walk goes on, so a button
                // drawn behind it still wins.
                if (!tapArea)
                    tapArea = component.get();
            }
            return false;
        },
        false, &hit);
    // Stops before the wider search, which could otherwise hand the touch to a button beside the
    // fading window.
    if (hit.refusal == InputRefusal::WindowClosing)
        return hit;
    if (!found) {
        // A finger that lands just beside a small button meant the button, even one that
        // cannot be pressed now.
        forEachReachableAt(
            layout, x, y,
            [&](const UiElement& element) {
                found = fingerTargetOf(*element.object);
                return found != nullptr;
            },
            true);
    }
    hit.target = found ? found : tapArea;
    // Assigning a fresh hit clears any refusal noted before the target turned up, so a hit carries
    // either a target or a refusal, not both.
    if (hit.target)
        hit = {.target = hit.target};
    return hit;
}

Component* pointerTargetAt(const UiLayout& layout, float x, float y) {
    return hitTest(layout, x, y).target;
}

// A touch usually lands on something inside the list. Such elements are passed over until the walk
// reaches the view itself, which comes earlier in the list than its contents.
ScrollView* scrollViewAt(const UiLayout& layout, float x, float y) {
    ScrollView* found = nullptr;
    forEachReachableAt(layout, x, y, [&](const UiElement& element) {
        found = element.object->getComponent<ScrollView>();
        return found != nullptr;
    });
    return found;
}

}  // namespace platform
