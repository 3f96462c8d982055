#pragma once
// Input of one frame: pointer-downs on widgets and the keys held. Backends and the runner
// queue pointer-downs; the engine delivers them in the input step of the frame.

#include <vector>

#include "platform/ref.h"

namespace platform {

class Component;

enum class Key { Back, Tap };

// A component that reacts to a pointer going down on it (buttons, toggles, tap areas).
class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    virtual void onPointerDown() = 0;
};

class Input {
  public:
    void queuePointerDown(Component& target);
    void setKeyHeld(Key key, bool held) { held_[static_cast<int>(key)] = held; }
    bool keyHeld(Key key) const { return held_[static_cast<int>(key)]; }

    // Hands the queued pointer-downs to their live, active targets, in order.
    void deliver();

  private:
    std::vector<Ref<Component>> pointerDowns_;
    bool held_[2] = {false, false};
};

}  // namespace platform
