/*
 * Parks a racer by linking racer and slot to each other, then moving the racer.
 */
#include "path/stop_point.h"

#include "racers/character.h"

namespace starhop {

void StopPoint::SetAsTaken(Character& character) {
    character.CurrentStopPointAt = this;
    characterTakenThePoint = &character;
    character.transform().setPosition(transform().position());
}

}  // namespace starhop
