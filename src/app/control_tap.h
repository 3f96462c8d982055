#pragma once
// How the runner presses a control as a player does: a tap at the centre of the control's
// rectangle as it is laid out on the screen, through the engine's input gate, whatever lies
// there. The script and the autoplay share it.

#include <optional>
#include <string_view>

#include "platform/math.h"

namespace platform {
class Component;
class Engine;
}  // namespace platform

namespace starhop::app {

// Where a player would tap the control on the screen now: the centre of its rectangle, as
// laid out were it shown; none when it has no rectangle there.
std::optional<platform::Vec2> aimAt(platform::Engine& engine, const platform::Component& control);

// Taps at the control's centre and says why the tap did not press it: "hidden", "off
// screen", the gate's reason, "behind a window", "window closing", "scrolled out of view"
// or "covered"; empty when it did. A tap that went elsewhere, or none, is traced as an
// "input" event of that kind ("press", "toggle") unless the gate traced its own.
std::string_view tapControl(platform::Engine& engine, platform::Component& control,
                            std::string_view kind);

}  // namespace starhop::app
