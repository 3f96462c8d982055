#pragma once
// A button: a pointer going down on it, while it is interactable, runs its bindings in
// order, then the handlers that game code added to Clicked. One that is not interactable is
// drawn disabled and takes no press.

#include <string_view>
#include <vector>

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/ui/binding.h"

namespace platform {

class Engine;

class Button : public Component, public PointerTarget {
public:
    bool interactable = true;
    // Drawn disabled although it still takes a press: a button whose answer is "not now",
    // which the press itself gives (Buy with too few coins).
    bool drawnDisabled = false;
    std::vector<Binding> onClick;
    Callback<> Clicked;

    void onPointerDown() override;
    bool interactive() const override { return interactable; }
};

// The button of the scene bound to the handler ("Type.Operation", or a bare operation name),
// active or not; one that a player can reach is preferred, then an active one behind a
// window, then hierarchy order. None when no button is.
Button* findButtonBoundTo(Engine& engine, std::string_view handler);

}  // namespace platform
