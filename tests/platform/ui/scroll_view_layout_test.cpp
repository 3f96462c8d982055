// A scroll view on screen: its cells stand in their grid and move with the scroll, what
// lies outside the view is cut off for drawing and for pointers, and the pointer drags the
// list without pressing the cell it started on, while a click still presses it.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_checks.h"
#include "platform/ui/pointer_gestures.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_layout.h"

using layout_testing::elementOf;
using layout_testing::expectRect;
using platform::kDragSlop;
using platform::kWheelStep;
using platform::layoutUi;
using platform::PixelRect;
using platform::PointerGestures;
using platform::ScrollView;
using platform::UiLayout;
using scene_testing::findObject;
using scene_testing::SceneFixture;

namespace {

// Gives "" for no component, which is how the cases below write a press that lands on nothing.
std::string nameOf(const platform::Component* component) {
    return component ? component->gameObject().name() : "";
}

// On a 1080x1920 screen (one pixel a unit): a view 600x300 at the centre, from pixel row
// 810 to 1110, onto nine 180x180 cells, three to a row, 30 apart: the second row (rows
// 1020 to 1200) is partly hidden, the third wholly; the list scrolls by up to 300.
class ScrollLayout : public SceneFixture {
protected:
    void SetUp() override {
        std::string cells;
        // Each cell begins with a comma because the cells are appended after the last object of
        // the list below. They ask to be stretched over their whole parent, yet the tests find
        // them 180 square: the grid's placing overrides their own anchors.
        for (int i = 0; i < 9; ++i)
            cells += R"(, {"id": "cell)" + std::to_string(i) + R"(", "name": "Cell)" +
                     std::to_string(i) + R"(", "parent": "content", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Button"}]})";
        // The content is given no height of its own, so the range of the scroll comes from the
        // grid: three rows of 180 with two gaps of 30 make 600, less the view's 300 leaves 300.
        // "Outside" stands 600 below the centre, on pixel rows 1510 to 1610, well clear of the
        // view.
        files.write("scenes/list.json", R"({"objects": [
            {"id": "view", "name": "View", "components": [
                {"type": "RectTransform", "fields": {"size": [600, 300]}},
                {"type": "ScrollView", "fields": {"content": "content", "columns": 3,
                                                  "cellSize": [180, 180], "spacing": [30, 30]}}]},
            {"id": "content", "name": "Content", "parent": "view", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                      "pivot": [0.5, 1], "size": [0, 0]}}]},
            {"id": "outside", "name": "Outside", "position": [0, -600, 0], "components": [
                {"type": "RectTransform", "fields": {"size": [200, 100]}}, {"type": "Button"}]})" +
                                            cells + "]}");
        loadScene("list");
        view = findObject(*run, "View")->getComponent<ScrollView>();
    }

    // A layout is a picture of the scroll at the moment it is made. The tests call this again
    // after each scroll or pointer step, since an older layout would still show the cells in their
    // former places.
    UiLayout layout() { return layoutUi(*run, 1080, 1920); }

    ScrollView* view = nullptr;
};

TEST_F(ScrollLayout, CellsStandInTheGridFromTheViewsTop) {
    const UiLayout shown = layout();
    // The view's left edge is 540 - 300 = 240 and its top is 960 - 150 = 810. Cells follow one
    // another every 180 + 30 = 210 pixels, so Cell4, the middle one of the second row, stands at
    // 240 + 210 = 450 and 810 + 210 = 1020.
    expectRect(elementOf(shown, "Cell0")->pixels, {240, 810, 180, 180});
    expectRect(elementOf(shown, "Cell2")->pixels, {660, 810, 180, 180});
    expectRect(elementOf(shown, "Cell4")->pixels, {450, 1020, 180, 180});
    EXPECT_FLOAT_EQ(view->maxScroll(), 300);
}

TEST_F(ScrollLayout, ScrollingMovesTheContentUp) {
    // Scrolling by 100 takes 100 from each cell's pixel row, 810 to 710 and 1020 to 920, while the
    // view stays put. Cell0 keeps its full rectangle although part of it is now above the view:
    // cutting is left to the clip.
    view->ScrollBy(100);
    const UiLayout shown = layout();
    expectRect(elementOf(shown, "Cell0")->pixels, {240, 710, 180, 180});
    expectRect(elementOf(shown, "Cell4")->pixels, {450, 920, 180, 180});
    expectRect(elementOf(shown, "View")->pixels, {240, 810, 600, 300});
}

TEST_F(ScrollLayout, WhatLiesInTheViewIsCutToItAndTheViewItselfIsNot) {
    const UiLayout shown = layout();
    // Cell3 begins the second row and hangs below the view's lower edge at 1110. Its clip is the
    // whole view's rectangle, not the part of the cell that remains.
    const auto* cell = elementOf(shown, "Cell3");
    ASSERT_TRUE(cell->clipped);
    expectRect(cell->clip, {240, 810, 600, 300});
    EXPECT_FALSE(elementOf(shown, "View")->clipped);
    EXPECT_FALSE(elementOf(shown, "Outside")->clipped);
}

// One press on the list after it has been scrolled by so many pixels; lands is the name of the
// object that takes it, or "" when none does.
struct Press {
    const char* where;
    float scroll;
    float x;
    float y;
    const char* lands;
};

class ScrollPointer : public ScrollLayout, public testing::WithParamInterface<Press> {};

TEST_P(ScrollPointer, GoesOnlyToTheShownPartOfACell) {
    // The scroll has to come before layout(), which is made inside the check and so sees the cells
    // already moved.
    view->ScrollBy(GetParam().scroll);
    EXPECT_EQ(nameOf(pointerTargetAt(layout(), GetParam().x, GetParam().y)), GetParam().lands);
}

// The misses lie close to a cell. Row 1150 is on Cell4, which reaches 1200, but below the view's
// edge at 1110; column 435 is in the gap between 420 and 450. Scrolled by 200, Cell0 covers rows
// 610 to 790, so row 700 is on it but above the view's top at 810. Scrolled by 210, the second row
// stands exactly where the first was.
INSTANTIATE_TEST_SUITE_P(
    Scrolled, ScrollPointer,
    testing::Values(Press{"OnAShownCell", 0, 300, 850, "Cell0"},
                    Press{"OnTheShownPartOfTheSecondRow", 0, 500, 1080, "Cell4"},
                    Press{"OnTheHiddenPartOfTheSecondRow", 0, 500, 1150, ""},
                    Press{"BetweenCells", 0, 435, 850, ""},
                    Press{"OnACellScrolledAway", 200, 300, 700, ""},
                    Press{"WhereTheFirstRowWasAfterScrolling", 210, 500, 850, "Cell4"}),
    [](const auto& testInfo) { return std::string(testInfo.param.where); });

TEST_F(ScrollLayout, TheViewUnderThePointerIsTheOneToDrag) {
    const UiLayout shown = layout();
    EXPECT_EQ(platform::scrollViewAt(shown, 300, 850), view);
    EXPECT_EQ(platform::scrollViewAt(shown, 540, 1560), nullptr);
}

// Going down on a cell gives no target yet, because the press may still turn into a drag. The cell
// is handed out by up(), provided the pointer stayed within the slop.
TEST_F(ScrollLayout, AClickOnACellPressesItWhenReleased) {
    PointerGestures gestures;
    EXPECT_EQ(gestures.down(layout(), 300, 850).target, nullptr);
    gestures.move(layout(), 300 + kDragSlop / 2, 850);
    EXPECT_EQ(nameOf(gestures.up(layout(), 300 + kDragSlop / 2, 850)), "Cell0");
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
}

// The scroll follows the whole way from where the pointer went down, the slop included: 1000 - 960
// = 40, then 1000 - 900 = 100. Once dragging, the release gives no target even if it is over a
// cell.
TEST_F(ScrollLayout, ADragScrollsWithThePointerAndPressesNothing) {
    PointerGestures gestures;
    gestures.down(layout(), 300, 1000);
    gestures.move(layout(), 300, 960);
    EXPECT_TRUE(gestures.dragging());
    EXPECT_FLOAT_EQ(view->scrollPosition(), 40);
    gestures.move(layout(), 300, 900);
    EXPECT_EQ(gestures.up(layout(), 300, 900), nullptr);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 100);
}

// No move() comes between, so up() itself has to notice the 50 pixels, scroll by them and drop the
// press.
TEST_F(ScrollLayout, AReleaseFarFromWhereItWentDownPressesNothing) {
    PointerGestures gestures;
    gestures.down(layout(), 300, 1000);
    EXPECT_EQ(gestures.up(layout(), 300, 950), nullptr);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 50);
}

// With no list to drag there is nothing to wait for: down() gives the target straight away, and
// up() returns null so that the same press is not delivered twice.
TEST_F(ScrollLayout, APointerOutsideTheViewPressesAtOnce) {
    PointerGestures gestures;
    EXPECT_EQ(nameOf(gestures.down(layout(), 540, 1560).target), "Outside");
    EXPECT_EQ(gestures.up(layout(), 540, 1560), nullptr);
}

// A negative turn scrolls down the list, and a large positive one stops at 0. The last turn is
// negative because from 0 a positive one would change nothing even if it did reach the view.
TEST_F(ScrollLayout, TheWheelScrollsTheViewUnderTheMouseOnly) {
    PointerGestures gestures;
    gestures.wheel(layout(), 300, 850, -1);
    EXPECT_FLOAT_EQ(view->scrollPosition(), kWheelStep);
    gestures.wheel(layout(), 300, 850, 5);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
    gestures.wheel(layout(), 540, 1560, -1);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
}

struct BadView {
    const char* name;
    const char* viewFields;
    const char* because;
};

class BadScrollView : public SceneFixture, public testing::WithParamInterface<BadView> {};

// Loads through run directly so that the SceneError can be caught here and its message searched.
// If the load goes through, FAIL() ends the test; an exception of another type is not caught and
// fails it too.
TEST_P(BadScrollView, IsRefusedAtLoad) {
    files.write("scenes/bad.json", std::string(R"({"objects": [
        {"id": "view", "components": [{"type": "RectTransform"},
            {"type": "ScrollView", "fields": )") +
                                       GetParam().viewFields +
                                       R"(}]},
        {"id": "content", "parent": "view", "components": [{"type": "RectTransform"}]},
        {"id": "elsewhere", "components": [{"type": "RectTransform"}]}
    ]})");
    run->setScenes({"bad"}, loader.builder());
    try {
        run->loadScene(0);
        FAIL() << "the scroll view was accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().because), std::string::npos)
            << error.what();
    }
}

// Each case has one thing wrong, so the message has to name that very field. "elsewhere" is an
// object that exists, which makes the refusal about its place in the tree and not about an unknown
// id.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadScrollView,
    testing::Values(BadView{"NoContent", "{}", "content must name the object whose children"},
                    BadView{"ContentElsewhere", R"({"content": "elsewhere"})",
                            "content must lie beneath the ScrollView's object"},
                    BadView{"NoColumns", R"({"content": "content", "columns": 0})",
                            "columns is at least 1, got 0"},
                    BadView{"FlatCells", R"({"content": "content", "cellSize": [100, 0]})",
                            "cellSize is above 0 on both axes"},
                    BadView{"OverlappingCells", R"({"content": "content", "spacing": [-1, 0]})",
                            "spacing is not negative"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
