#include "platform/ui/button.h"

#include <algorithm>

#include "platform/engine.h"

namespace platform {

void Button::onPointerDown() {
    if (!interactable)
        return;
    // A handler may destroy the button, or rebind it; the press runs what was bound.
    const std::vector<Binding> bound = onClick;
    Ref<Button> alive(this);
    for (const Binding& binding : bound)
        binding.invoke();
    if (alive)
        Clicked.invoke();
}

Button* findButtonBoundTo(Engine& engine, std::string_view handler) {
    Button* inactive = nullptr;
    for (Button* button : engine.findComponents<Button>(true)) {
        bool bound = std::any_of(button->onClick.begin(), button->onClick.end(),
                                 [&](const Binding& b) { return b.boundTo(handler); });
        if (!bound)
            continue;
        if (button->gameObject().activeInHierarchy())
            return button;
        if (!inactive)
            inactive = button;
    }
    return inactive;
}

}  // namespace platform
