#pragma once
// The tuning of a racer's flight, set in the scene data.

#include "platform/math.h"

namespace starhop {

struct CharacterData {
    int Velocity = 10;  // world units per second of scaled time
    // Carried with the tuning for the finish screen's look; nothing in the race reads it.
    platform::Color FinishColor{0, 0, 0, 0};
};

}  // namespace starhop
