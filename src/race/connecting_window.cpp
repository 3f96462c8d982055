#include "race/connecting_window.h"

#include <charconv>

#include "platform/engine.h"

namespace starhop {
namespace {

// A delay authored as 2.2 means 2.2 seconds. The float nearest to it lies a little above,
// by more than the clocks' tolerance, and would end one frame late.
double asAuthored(float seconds) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

}  // namespace

bool ConnectingWindow::coversRace() const {
    return WindowPanel && WindowPanel->activeInHierarchy();
}

void ConnectingWindow::onEnabled() {
    OnConnected->clear();
    traceState("open");
    startRoutine(ConnectAfterDelay());
}

platform::Routine ConnectingWindow::ConnectAfterDelay() {
    co_await platform::WaitSeconds{asAuthored(closeDelay)};
    Connected();
}

void ConnectingWindow::Connected() {
    platform::Engine& engine = platform::engine();
    if (engine.tracing())
        engine.trace("connect");
    OnConnected->invoke();
    Close();
}

}  // namespace starhop
