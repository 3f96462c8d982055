#pragma once
// One parking place around a point, where a racer waits between hops.

#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class Character;

class StopPoint : public platform::Component {
public:
    platform::Ref<Character> characterTakenThePoint;

    // A racer that has been destroyed no longer holds the slot.
    bool IsTaken() const { return static_cast<bool>(characterTakenThePoint); }
    // Parks the racer here and puts it exactly on the slot, depth included.
    void SetAsTaken(Character& character);
    void MakeAsFree() { characterTakenThePoint = nullptr; }
};

}  // namespace starhop
