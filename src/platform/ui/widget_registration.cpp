/*
 * Ties the widgets' members to the names that scene data uses for them, and adds checks that turn
 * down values a widget cannot work with. A check returns a message that says what is wrong, or
 * nullopt to accept. The checks of ScrollView and Toggle follow references and climb through
 * parents, so their answer holds only once the objects are linked and in their places in the
 * hierarchy.
 */
#include "platform/ui/widget_registration.h"

#include <string>

#include "platform/scene/component_registry.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/window_animator.h"

namespace platform {
namespace {

// Reports only the first failure. The order matters: content is known to be set before its
// components and parents are asked for.
Refusal refuseScrollView(const ScrollView& view) {
    if (!view.getComponent<RectTransform>())
        return std::string("a ScrollView needs a RectTransform on its object: the part seen");
    const GameObject* content = view.content.get();
    if (!content)
        return std::string("content must name the object whose children scroll");
    if (!content->getComponent<RectTransform>())
        return std::string("content needs a RectTransform: its top is where the grid begins");
    // The climb starts at the content's parent, so content that is the view's own object is
    // refused. With a view holding a frame that holds the content, it passes the frame and stops
    // at the view; running out of parents means the content lies elsewhere.
    const GameObject* above = content->transform().parent();
    while (above && above != &view.gameObject())
        above = above->transform().parent();
    if (!above)
        return std::string("content must lie beneath the ScrollView's object, which clips it");
    if (view.columns < 1)
        return "columns is at least 1, got " + std::to_string(view.columns);
    // A cell needs some extent on both axes, while the spacing below may be 0, which leaves the
    // cells touching.
    if (view.cellSize.x <= 0 || view.cellSize.y <= 0)
        return std::string("cellSize is above 0 on both axes");
    if (view.spacing.x < 0 || view.spacing.y < 0)
        return std::string("spacing is not negative on either axis");
    return std::nullopt;
}

}  // namespace

// The quoted names are what scene data is written against, so renaming one here means changing the
// data that uses it; renaming a C++ member alone does not.
void registerWidgetComponents(ComponentRegistry& registry) {
    registry.component<ActiveSwitch>("ActiveSwitch")
        .operation("Show", &ActiveSwitch::Show)
        .operation("Hide", &ActiveSwitch::Hide);
    registry.component<RectTransform>("RectTransform")
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot)
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .check([](const RectTransform& rect) -> Refusal {
            // A value that is not a number fails both comparisons, so it is refused too.
            auto fraction = [](float f) { return f >= 0 && f <= 1; };
            const Vec2 lo = rect.anchorMin;
            const Vec2 hi = rect.anchorMax;
            // Equal anchors are accepted, as they mean a fixed size at one point. Reversed ones
            // would turn the rectangle inside out: 0.7 and 0.3 in a parent 1000 wide give an
            // extent of -400.
            if (fraction(lo.x) && fraction(lo.y) && fraction(hi.x) && fraction(hi.y) &&
                lo.x <= hi.x && lo.y <= hi.y)
                return std::nullopt;
            return std::string(
                "anchorMin and anchorMax are fractions from 0 to 1, anchorMin no greater "
                "than anchorMax on either axis");
        });
    registry.component<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("minFontSize", &Text::minFontSize)
        .field("margins", &Text::margins)
        .field("fromTop", &Text::fromTop)
        .field("outline", &Text::outline)
        .field("keepEnd", &Text::keepEnd)
        .field("outlineColor", &Text::outlineColor)
        .check([](const Text& text) -> Refusal {
            // The font is rendered at this size; a screen is about 2000 points high.
            constexpr int kLargestFont = 1000;
            if (text.fontSize < 1 || text.fontSize > kLargestFont)
                return "fontSize is from 1 to " + std::to_string(kLargestFont) + ", got " +
                       std::to_string(text.fontSize);
            // Comes after the check of fontSize, so the upper bound used here is already known to
            // lie within range. With fontSize 40, a value of 40 passes and 41 does not.
            if (text.minFontSize < 0 || text.minFontSize > text.fontSize)
                return "minFontSize is from 0 (three fifths of fontSize) to fontSize, got " +
                       std::to_string(text.minFontSize);
            if (text.margins.x < 0 || text.margins.y < 0)
                return std::string("margins are not negative at either end");
            // An edge wider than a glyph's stroke would swallow the glyph.
            if (text.outline < 0 || text.outline > 12)
                return "outline is from 0 to 12 reference units, got " +
                       std::to_string(text.outline);
            // Text, colours and the two switches have no rule here, so whatever the data gives for
            // them is accepted.
            return std::nullopt;
        });
    registry.component<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount);
    registry.component<InputField>("InputField")
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("counter", &InputField::counter)
        .operation("Clear", &InputField::clear);
    registry.component<ScrollView>("ScrollView")
        .field("content", &ScrollView::content)
        .field("columns", &ScrollView::columns)
        .field("cellSize", &ScrollView::cellSize)
        .field("spacing", &ScrollView::spacing)
        .field("cellsOfText", &ScrollView::cellsOfText)
        .operation("ScrollToTop", &ScrollView::ScrollToTop)
        .check(refuseScrollView);
    // The isOn field is bound straight to the member, so setting it that way does not go through
    // setIsOn and runs no bindings; the SetIsOn operation does both parts of a change.
    registry.component<Toggle>("Toggle")
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .field("interactable", &Toggle::interactable)
        .operation("SetIsOn", &Toggle::setIsOn)
        .check([](const Toggle& toggle) -> Refusal {
            // A toggle may go without a graphic. Otherwise the climb begins at the toggle's own
            // object: for a toggle in a row in a panel, an image on any of those three is refused,
            // and one on a child of the toggle passes.
            const Image* image = toggle.graphic.get();
            if (!image)
                return std::nullopt;
            // Hiding the graphic must never hide the toggle that brings it back.
            for (const GameObject* at = &toggle.gameObject(); at; at = at->transform().parent())
                if (at == &image->gameObject())
                    return std::string(
                        "graphic must be an image on another object than the toggle's own "
                        "and its parents, e.g. a child of the toggle");
            return std::nullopt;
        });
    // A record rather than a component, since a clip is an entry in an animator's list and does
    // not sit on an object by itself.
    registry.record<WindowClip>("WindowClip")
        .field("name", &WindowClip::name)
        .field("duration", &WindowClip::duration)
        .field("hidesPanelAtEnd", &WindowClip::hidesPanelAtEnd)
        .field("shows", &WindowClip::shows)
        .field("hides", &WindowClip::hides);
    // Clips may be left empty, in which case the animator falls back on its standard Open and
    // Close.
    registry.component<WindowAnimator>("WindowAnimator")
        .field("panel", &WindowAnimator::panel)
        .field("clips", &WindowAnimator::clips)
        .field("speed", &WindowAnimator::speed);
}

}  // namespace platform
