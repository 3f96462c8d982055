/*
 * Computes the grid of a scrolled list and how far it can scroll. The layout is worked out anew on
 * each call, and cell and contentHeight share the same scaled cell size, so the cells and the
 * scroll range agree.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine.h"

namespace platform {

std::size_t ScrollView::cellCount() const {
    const GameObject* list = content.get();
    if (!list)
        return 0;
    const auto& children = list->transform().children();
    // A child that is switched off or about to be destroyed takes no cell, so the ones after it
    // move up.
    return static_cast<std::size_t>(std::count_if(
        children.begin(), children.end(),
        [](const GameObject* child) { return child->activeSelf() && !child->destroyRequested(); }));
}

Vec2 ScrollView::shownCellSize() const {
    if (!cellsOfText)
        return cellSize;
    const float scale = gameObject().engine().presentation().textScale;
    // At a textScale of 1.5, a cell 200 high becomes 450 high.
    return {cellSize.x, cellSize.y * scale * scale};
}

float ScrollView::contentHeight() const {
    const std::size_t cells = cellCount();
    if (cells == 0)
        return 0;
    const auto perRow = static_cast<std::size_t>(std::max(columns, 1));
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const std::size_t wholeRows = (cells + perRow - 1) / perRow;
    const auto rows = static_cast<float>(wholeRows);
    return rows * shownCellSize().y + (rows - 1) * spacing.y;
}

float ScrollView::maxScroll() const {
    const auto* rect = getComponent<RectTransform>();
    const float seen = rect ? rect->size.y : 0;
    // Content shorter than the view gives 0, which pins the scroll at the top.
    return std::max(0.0f, contentHeight() - seen);
}

void ScrollView::ScrollBy(float units) {
    scroll_ = std::clamp(scroll_ + units, 0.0f, maxScroll());
}

Rect ScrollView::cell(std::size_t index) const {
    const int perRow = std::max(columns, 1);
    const Vec2 size = shownCellSize();
    const std::size_t rowIndex = index / static_cast<std::size_t>(perRow);
    const auto column = static_cast<float>(index % static_cast<std::size_t>(perRow));
    const auto row = static_cast<float>(rowIndex);
    // With 3 columns of 200 by 200 and spacing 10, the grid is 620 wide; cell 4 is in column 1 of
    // row 1, so left is -310 + 210 = -100 and top is -210.
    const float gridWidth = perRow * size.x + (perRow - 1) * spacing.x;
    const float left = -gridWidth / 2 + column * (size.x + spacing.x);
    const float top = -row * (size.y + spacing.y);
    return {left, top - size.y, left + size.x, top};
}

}  // namespace platform
