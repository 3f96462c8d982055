/*
 * Counts each burst and overwrites the record of when and where the last one was played.
 */
#include "platform/render/particle_burst.h"

#include "platform/engine.h"

namespace platform {

void ParticleBurst::Play() {
    const Clock& clock = gameObject().engine().clock();
    timesPlayed_ += 1;
    playedFrame_ = clock.frame;
    playedAt_ = clock.scaledTime;
    playedPosition_ = transform().position();
}

}  // namespace platform
