/*
 * Runs a button's bindings on a press, and finds a button by the handler it is bound to.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/window_animator.h"

namespace platform {

void Button::onPointerDown() {
    if (!interactable)
        return;
    // A handler may destroy the button, or rebind it; the press runs what was bound.
    const std::vector<Binding> bound = onClick;
    // Clicked is a member, unlike the copied bindings, so it may be touched only if the button
    // outlived its own handlers.
    Ref<Button> alive(this);
    for (const Binding& binding : bound)
        binding.invoke();
    if (alive)
        Clicked.invoke();
}

// One pass: the first reachable match ends the search, while the first match behind a window and
// the first inactive one are kept as fallbacks.
Button* findButtonBoundTo(Engine& engine, std::string_view handler) {
    Button* behind = nullptr;
    Button* inactive = nullptr;
    for (Button* button : engine.findComponents<Button>(true)) {
        bool bound = std::any_of(button->onClick.begin(), button->onClick.end(),
                                 [&](const Binding& b) { return b.boundTo(handler); });
        if (!bound)
            continue;
        if (!button->gameObject().activeInHierarchy()) {
            if (!inactive)
                inactive = button;
        } else if (liesBehindWindow(engine, button->gameObject())) {
            if (!behind)
                behind = button;
        } else {
            return button;
        }
    }
    return behind ? behind : inactive;
}

}  // namespace platform
