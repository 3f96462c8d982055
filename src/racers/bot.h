#pragma once
// A computer racer.

#include "racers/character.h"

namespace starhop {

class Bot : public Character {};

}  // namespace starhop
