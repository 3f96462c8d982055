#pragma once
// A friend's racer from a race code, raced beside the player: drawn translucent in the
// friend's skin, it hops at the recorded moments, explodes where the friend died, comes
// back where the friend was revived and climbs the mini-map with an icon of its own. It
// touches nothing and nothing counts it: it has no collider, takes no parking slot and is
// no racer of the race. Where it stands is worked out from the race's clock alone, so it
// flies the same at any frame rate.

#include <optional>
#include <vector>

#include "challenge/race_code.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/sprite.h"

namespace starhop {

class Point;

class Ghost : public platform::Component {
public:
    platform::Ref<platform::SpriteRenderer> spriteRenderer;  // translucent in the scene data
    // A child of the ghost in the scene data; the first explosion takes it out of it.
    platform::Ref<platform::ParticleBurst> explosionParticles;
    platform::Color iconClr;  // of its mini-map icon

    // Starts following `friendRacer` on the scene's path, flying at `velocity`.
    void Begin(const RacerRecord& friendRacer, platform::Sprite skin, float velocity);
    // Puts the ghost where the friend was `seconds` of scaled time after the race began,
    // with the trace's ghost events for every recorded moment passed since the last call.
    void Follow(double seconds);

    // Points the friend had reached at `seconds`, the start counting as none.
    int PointsReachedAt(double seconds) const;
    bool Finished() const { return record_.finish.has_value(); }
    double FinishSeconds() const;

private:
    platform::Vec3 PointAt(int index) const;
    double ArrivalSeconds(int hop) const;
    bool DeadAt(double seconds) const;
    void TraceMoment(const char* what, std::uint32_t ms, int hop = -1) const;

    RacerRecord record_;
    std::vector<platform::Ref<Point>> points_;
    float velocity_ = 10;
    platform::Ref<platform::GameObject> icon_;
    // The moments already passed: hops, deaths, revivals, the finish.
    std::size_t hopsPassed_ = 0;
    std::size_t deathsPassed_ = 0;
    std::size_t revivalsPassed_ = 0;
    bool finishPassed_ = false;
    bool following_ = false;
};

}  // namespace starhop
