#include "racers/character.h"

namespace starhop {

Character::~Character() = default;

void Character::IsMovingToTheNextPoint(bool value) {
    if (value)
        isMovingToTheNextPoint = true;
}

void Character::Initialize() {}

void Character::Deactivate() {}

}  // namespace starhop
