#pragma once
// The race's own controls, such as the pause button: shown while a race is under way,
// that is once the start press has taken the start screen away and while no window stands
// over the race (the pause, win and last-chance windows bring their own buttons, and the
// connecting window holds the race back until it has begun).

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class Window;

class RaceHud : public platform::Component {
public:
    // Shown by this component only; inactive in the scene data, as on the start screen.
    platform::Ref<platform::GameObject> controls;
    // The start screen that the start press hides.
    platform::Ref<platform::GameObject> startScreen;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    std::vector<platform::Ref<Window>> windows_;
};

}  // namespace starhop
