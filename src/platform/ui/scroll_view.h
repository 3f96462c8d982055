#pragma once
// A vertical list the player scrolls: a view onto `content`, whose active children stand
// in a grid from the top down, `columns` cells of `cellSize` per row, `spacing` apart, the
// grid centred across the content. Each child hangs in its cell as in a parent rectangle.
// The backend clips the content to the view's rectangle and scrolls it by the wheel and by
// a drag. The view's own RectTransform gives the height that is seen. A text in a cell stands
// at its top, as a page reads.

#include <cstddef>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class ScrollView : public Component {
public:
    Ref<GameObject> content;
    int columns = 1;
    Vec2 cellSize{200, 200};
    Vec2 spacing{0, 0};
    // A view of long texts (the privacy policy): its cells grow taller with the player's
    // text size by its square, as a wrapped text does, its lines both taller and more.
    bool cellsOfText = false;

    // How far the content is scrolled down, in reference units: 0 shows its top.
    float scrollPosition() const { return scroll_; }
    void ScrollToTop() { scroll_ = 0; }
    // Positive scrolls further down; the content never leaves its top or bottom edge.
    void ScrollBy(float units);

    // Of the grid of the content's active children, in reference units.
    float contentHeight() const;
    float maxScroll() const;
    // Cell `index` (of the active children, in order) relative to the content's top
    // centre, y up: every cell lies at or below 0.
    Rect cell(std::size_t index) const;

private:
    std::size_t cellCount() const;
    // The cell's size at the player's text size.
    Vec2 shownCellSize() const;

    float scroll_ = 0;
};

}  // namespace platform
