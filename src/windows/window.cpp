/*
 * Opening and closing a window keep four things in step: the open flag, the trace, the panel or
 * its animation, and the game's pause. The forms without a speed pass 1.0 to the virtual forms
 * with one, which do the work. The flag is set and traced before the panel or the manager is
 * touched.
 */
#include "windows/window.h"

#include <cxxabi.h>

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine.h"
#include "race/time_scale_manager.h"

namespace starhop {
namespace {

TimeScaleManager& timeScaleManager() {
    TimeScaleManager* manager = TimeScaleManager::instance.get();
    assert(manager && "a scene with windows was checked to hold a TimeScaleManager");
    return *manager;
}

}  // namespace

void Window::Open() {
    Open(1.0f);
}

void Window::Open(float animationSpeed) {
    if (opened)
        return;
    opened = true;
    traceState("open");
    WindowPanel->setActive(true);
    if (WindowAnimator) {
        // The sign is dropped, so -2 plays the clip forwards at speed 2.
        WindowAnimator->speed = std::fabs(animationSpeed);
        WindowAnimator->Play("Open");
    }
    timeScaleManager().Pause();
}

void Window::Close() {
    Close(1.0f);
}

void Window::Close(float animationSpeed) {
    opened = false;
    traceState("close");
    if (!WindowAnimator) {
        WindowPanel->setActive(false);
    } else {
        // The panel stays active: the "Close" animation hides it at its end.
        WindowAnimator->speed = std::fabs(animationSpeed);
        WindowAnimator->Play("Close");
    }
    timeScaleManager().Unpause();
}

void Window::CloseMainEvent() {
    opened = false;
    traceState("close");
    timeScaleManager().Unpause();
}

std::string Window::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "starhop::Win" becomes "Win"; a name without "::" is kept whole.
    const std::size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void Window::traceState(const char* state) const {
    platform::Engine& engine = platform::engine();
    // The name is demangled only when a trace is wanted.
    if (engine.tracing())
        engine.trace("window", {{"type", typeName()}, {"state", state}});
}

}  // namespace starhop
