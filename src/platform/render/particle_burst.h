#pragma once
// A one-shot particle effect, such as a racer's explosion. Play() starts a burst at the
// object's position; the backend draws it from when it was played, and tests read that.

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class ParticleBurst : public Component {
public:
    int count = 30;      // particles in one burst
    float lifetime = 1;  // seconds of scaled time
    Color color;

    void Play();

    int timesPlayed() const { return timesPlayed_; }
    // The frame and the scaled time of the latest Play; meaningful once played.
    std::uint64_t playedFrame() const { return playedFrame_; }
    double playedAt() const { return playedAt_; }
    Vec3 playedPosition() const { return playedPosition_; }

private:
    int timesPlayed_ = 0;
    std::uint64_t playedFrame_ = 0;
    double playedAt_ = 0;
    Vec3 playedPosition_;
};

}  // namespace platform
