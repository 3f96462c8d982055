#include "race/input_controller.h"

#include <cassert>

#include "platform/ui/tap_area.h"
#include "race/tutorial.h"

namespace starhop {

void InputController::onCreated() {
    platform::TapArea* area = getComponent<platform::TapArea>();
    assert(area && "the scene data was checked to put a TapArea beside the InputController");
    area->PointerDown.add(this, &InputController::OnPointerDown);
}

void InputController::OnPointerDown() {
    if (Tutorial::isActive) {
        // Until the first hint is up, the lesson keeps the racer on the start point.
        if (Tutorial::step < 1)
            return;
        TouchDown.invoke();
        if (Tutorial::step == 1)
            Tutorial::AddStep();
        return;
    }
    TouchDown.invoke();
}

}  // namespace starhop
