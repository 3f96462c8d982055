// The scroll view's grid and its scroll position: cells from the top down, centred across
// the content, inactive children left out, and a position that never leaves the content.

#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_engine.h"

namespace {

using platform::Rect;
using platform::ScrollView;
using testing_support::TestEngine;

// The pointers stay null until build() is called, so each test begins with it.
class Grid : public testing::Test {
protected:
    TestEngine run;
    ScrollView* view = nullptr;
    platform::GameObject* content = nullptr;

    // A view 500 high onto `cells` children, `columns` to a row of 200x300 cells 20 apart.
    void build(int cells, int columns) {
        // The objects are created unborn and brought to life at the end, when the tree is complete
        // and the fields of the view are set.
        platform::GameObject& object = run->createUnbornObject("View");
        object.addComponent<platform::RectTransform>().size = {700, 500};
        view = &object.addComponent<ScrollView>();
        content = &run->createUnbornObject("Content", &object);
        content->addComponent<platform::RectTransform>();
        view->content = content;
        view->columns = columns;
        view->cellSize = {200, 300};
        view->spacing = {20, 20};
        for (int i = 0; i < cells; ++i)
            run->createUnbornObject("Cell" + std::to_string(i), content);
        run->bringToLife();
    }
};

// maxScroll is what the content has beyond the 500 of the view, and 0 when it fits.
struct Height {
    int cells;
    int columns;
    float content;
    float maxScroll;
};

class ContentHeight : public Grid, public testing::WithParamInterface<Height> {};

// Rows are cells divided by columns, rounded up, with a gap between rows but none after the last.
// Seven cells in three columns make 3 rows: 3 * 300 + 2 * 20 = 940, and 940 - 500 = 440 to scroll.
// No cells give 0, not a negative gap.
TEST_P(ContentHeight, IsTheRowsOfCellsWithTheGapsBetweenThem) {
    build(GetParam().cells, GetParam().columns);
    EXPECT_FLOAT_EQ(view->contentHeight(), GetParam().content);
    EXPECT_FLOAT_EQ(view->maxScroll(), GetParam().maxScroll);
}

INSTANTIATE_TEST_SUITE_P(ByCellsAndColumns, ContentHeight,
                         testing::Values(Height{0, 3, 0, 0}, Height{1, 3, 300, 0},
                                         Height{3, 3, 300, 0}, Height{4, 3, 620, 120},
                                         Height{7, 3, 940, 440}, Height{3, 1, 940, 440}));

TEST_F(Grid, CellsFillRowsLeftToRightCentredAcrossTheContent) {
    build(5, 3);
    // A full row is 3 * 200 + 2 * 20 = 640 wide, so it starts at -320. The top is 0 and y falls
    // downwards: the second row begins at -(300 + 20) = -320. Its two cells keep the columns of a
    // full row and are not centred on their own.
    const Rect expected[] = {{-320, -300, -120, 0},
                             {-100, -300, 100, 0},
                             {120, -300, 320, 0},
                             {-320, -620, -120, -320},
                             {-100, -620, 100, -320}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Rect cell = view->cell(i);
        EXPECT_FLOAT_EQ(cell.xMin, expected[i].xMin);
        EXPECT_FLOAT_EQ(cell.yMin, expected[i].yMin);
        EXPECT_FLOAT_EQ(cell.xMax, expected[i].xMax);
        EXPECT_FLOAT_EQ(cell.yMax, expected[i].yMax);
    }
}

TEST_F(Grid, AnInactiveChildTakesNoCell) {
    build(4, 3);
    EXPECT_FLOAT_EQ(view->contentHeight(), 620);
    // Three cells are left and fit in one row. The height follows at once, without a frame in
    // between.
    content->transform().children()[1]->setActive(false);
    EXPECT_FLOAT_EQ(view->contentHeight(), 300);
}

TEST_F(Grid, ScrollingStaysBetweenTheTopAndTheLastRow) {
    build(7, 3);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
    view->ScrollBy(100);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 100);
    view->ScrollBy(1000);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 440);
    // Counted from the end at 440, not from the 1100 asked for: what goes beyond the limit is
    // dropped.
    view->ScrollBy(-50);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 390);
    view->ScrollBy(-1000);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
}

TEST_F(Grid, ScrollToTopShowsTheFirstRowAgain) {
    build(7, 3);
    view->ScrollBy(300);
    view->ScrollToTop();
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
}

// At 150 % a wrapped text's lines are half as tall again and half as many again.
TEST_F(Grid, CellsOfTextGrowWithTheSquareOfTheTextSizeAndOthersKeepTheirSize) {
    build(3, 1);
    run->presentation().textScale = 1.5f;
    EXPECT_FLOAT_EQ(view->contentHeight(), 940);
    view->cellsOfText = true;
    // A cell becomes 300 * 1.5 * 1.5 = 675 high, while the gaps stay at 20. The second cell
    // therefore starts at -(675 + 20) = -695 and ends 675 lower, at -1370.
    EXPECT_FLOAT_EQ(view->contentHeight(), 3 * 675 + 2 * 20);
    const Rect second = view->cell(1);
    EXPECT_FLOAT_EQ(second.yMax, -695);
    EXPECT_FLOAT_EQ(second.yMin, -1370);
    EXPECT_FLOAT_EQ(second.xMax - second.xMin, 200);
}

TEST_F(Grid, ContentThatFitsDoesNotScroll) {
    // One row of 300 in a view of 500 leaves a maxScroll of 0.
    build(3, 3);
    view->ScrollBy(50);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
}

}  // namespace
