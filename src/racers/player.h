#pragma once
// The human player's racer. The path tells it apart from the computer racers: only the
// player's passage greys out the points it leaves.

#include "racers/character.h"

namespace starhop {

class Player : public Character {};

}  // namespace starhop
