/*
 * Finds where a control lies on the screen and taps there through the engine's input gate, then
 * explains a tap that did not press it. Both public functions get the control's rectangle from the
 * same helper, which lays the interface out anew when the control is hidden. The tap itself is
 * blind: whatever lies at the centre receives it, and only afterwards is the pressed control
 * compared with the wanted one.
 */
#include "app/control_tap.h"

#include "platform/engine.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/window_animator.h"

namespace starhop::app {
namespace {

// The control's element: in the gate's own layout when it is shown, in one laid out as if
// everything were shown when it is not.
template <class Use>
auto withElement(platform::Engine& engine, const platform::Component& control, Use use) {
    platform::Input& input = engine.input();
    const platform::GameObject& object = control.gameObject();
    if (object.activeInHierarchy())
        return use(platform::elementOf(input.layout(), object));
    // The same screen size and insets go into this layout, so its points can be compared with the
    // screen's.
    const platform::ScreenShape& screen = input.screen();
    const platform::UiLayout everything = platform::layoutUi(
        engine, screen.width, screen.height, {.includeInactive = true, .insets = screen.insets});
    // The layout is local and ends with this call, so the callback must copy out what it needs and
    // not keep the element. Both calls of it must return the same type, since the return type is
    // deduced.
    return use(platform::elementOf(everything, object));
}

// The far edges are outside: on a screen 540 wide, x = 539.5 is on it and x = 540 is not.
bool onScreen(const platform::ScreenShape& screen, platform::Vec2 at) {
    return at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(screen.width) &&
           at.y < static_cast<float>(screen.height);
}

}  // namespace

std::optional<platform::Vec2> aimAt(platform::Engine& engine, const platform::Component& control) {
    return withElement(engine, control,
                       [](const platform::UiElement* element) -> std::optional<platform::Vec2> {
                           if (!element)
                               return std::nullopt;
                           return element->pixels.centre();
                       });
}

std::string_view tapControl(platform::Engine& engine, platform::Component& control,
                            std::string_view kind) {
    platform::Input& input = engine.input();
    const platform::GameObject& object = control.gameObject();
    const bool shown = object.activeInHierarchy();
    bool clippedOut = false;
    const std::optional<platform::Vec2> at = withElement(
        engine, control, [&](const platform::UiElement* element) -> std::optional<platform::Vec2> {
            if (!element)
                return std::nullopt;
            const platform::Vec2 centre = element->pixels.centre();
            // Only the centre counts: a control partly scrolled away still passes while its middle
            // lies inside the clip. Kept for later, because the tap has to be tried first.
            clippedOut = element->clipped && !element->clip.contains(centre.x, centre.y);
            return centre;
        });
    // No tap is sent without a point on the screen, so the gate has traced nothing and the refusal
    // is traced here.
    if (!at || !onScreen(input.screen(), *at)) {
        const std::string_view reason = !shown ? "hidden" : "off screen";
        input.traceRefusal(kind, reason, at, &object);
        return reason;
    }
    // Sent for a hidden control too, at the place it would have; it may then press something else
    // that is shown there.
    const platform::PointerResult result = input.tap(*at);
    if (result.pressed == &control)
        return {};
    // Entered when the gate took the tap but something else got it, or when the control is hidden,
    // whatever the gate said. The first reason that fits wins, from hidden to a closing window, a
    // window in front and clipping; "covered" is what remains.
    if (!shown || result.refusal == platform::InputRefusal::None) {
        std::string_view reason = "covered";
        const platform::WindowHold hold = platform::windowHold(engine, object);
        if (!shown)
            reason = "hidden";
        else if (hold.onClosingWindow)
            reason = "window closing";
        else if (hold.behindWindow)
            reason = "behind a window";
        else if (clippedOut)
            reason = "scrolled out of view";
        // The gate traced the tap it turned away; one that it took went elsewhere.
        if (result.refusal == platform::InputRefusal::None)
            input.traceRefusal(kind, reason, at, &object);
        return reason;
    }
    // The control is shown and the gate turned the tap away, so the gate's own reason is the
    // answer.
    return platform::describe(result.refusal);
}

}  // namespace starhop::app
