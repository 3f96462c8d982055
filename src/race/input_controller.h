#pragma once
// The race's tap area: every pointer going down on the area is a touch, passed on as
// TouchDown unless the first-run lesson holds it back. It sits on the same scene object
// as the platform's TapArea and listens to it.

#include "platform/callback.h"
#include "platform/component.h"

namespace starhop {

class InputController : public platform::Component {
public:
    // Raised for each touch that passes the tutorial gate. The player's racer adds its hop
    // handler when the race begins; before that a touch reaches nobody.
    platform::Callback<> TouchDown;

    // The touch handler: a pointer went down on the area.
    void OnPointerDown();

protected:
    void onCreated() override;
};

}  // namespace starhop
