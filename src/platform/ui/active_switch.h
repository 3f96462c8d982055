#pragma once
// Lets scene data show or hide an object from a button, e.g. the start screen that goes
// when the race is started.

#include "platform/component.h"

namespace platform {

class ActiveSwitch : public Component {
public:
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }
};

}  // namespace platform
