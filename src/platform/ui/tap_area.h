#pragma once
// A screen area that reports every pointer going down on it, e.g. the race's tap area.
// Game code subscribes to PointerDown.

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/input.h"

namespace platform {

class TapArea : public Component, public PointerTarget {
public:
    Callback<> PointerDown;

    void onPointerDown() override { PointerDown.invoke(); }
};

}  // namespace platform
