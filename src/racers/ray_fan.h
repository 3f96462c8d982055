#pragma once
// The computer racers' look ahead, for any racer: a fan of seven 2D rays from the racer
// towards the centre of its next point, about 16 degrees wide and exactly as long as the
// way to that centre. It sees the obstacles that lie between the racer and that centre,
// and none beyond it.

#include <cstdint>

namespace starhop {

class Character;

// Whether any of the seven rays meets a collider on a layer of `layerMask`. A racer with
// no next point (on the finish) has no way to look along: false.
bool rayFanSeesObstacle(const Character& racer, std::uint32_t layerMask);

}  // namespace starhop
