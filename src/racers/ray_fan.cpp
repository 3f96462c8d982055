#include "racers/ray_fan.h"

#include <array>

#include "path/point.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "racers/character.h"

namespace starhop {
namespace {

// The z parts of the rotations (0, 0, z, 1), used unnormalised as they stand: the rays
// turn by 0, ±2.29, ±5.74 and ±8.05 degrees and grow longer by at most 1.00005.
constexpr std::array<float, 7> kTurns = {0.0f, 0.02f, -0.02f, 0.05f, -0.05f, 0.07f, -0.07f};

// The quaternion (0, 0, z, 1) applied to (u.x, u.y, 0).
platform::Vec2 turned(platform::Vec2 u, float z) {
    const float keep = 1.0f - 2.0f * z * z;
    return {keep * u.x - 2.0f * z * u.y, 2.0f * z * u.x + keep * u.y};
}

}  // namespace

bool rayFanSeesObstacle(const Character& racer, std::uint32_t layerMask) {
    if (!racer.NextPoint)
        return false;
    const platform::Vec2 origin = racer.transform().position().xy();
    const platform::Vec2 d = racer.NextPoint->transform().position().xy() - origin;
    const float length = d.length();
    const platform::Vec2 u = d.normalized();

    std::array<platform::Vec2, kTurns.size()> directions;
    for (std::size_t i = 0; i < kTurns.size(); ++i)
        directions[i] = turned(u, kTurns[i]);
    return platform::engine().physics().anyRayMeets(origin, directions, length, layerMask);
}

}  // namespace starhop
