#pragma once
// Eases the scene's camera towards the player's racer every frame, in scaled time: towards
// the racer itself while it flies, otherwise towards the midpoint between its point and
// the next one, so that the coming hop is in view. A vertical offset by race phase lifts
// the target; the camera keeps its own depth. On the finish the camera stays put. With
// reduced motion it frames the hop in flight too and never glides: it cuts to each new
// target (the start screen's opening, the next hop) and holds there.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace starhop {

class Player;

class CameraController : public platform::Component {
public:
    platform::Ref<Player> player;
    platform::Vec3 targetPos;           // the last frame's target, before the offset
    float followSpeed = 3;              // share of the remaining way per second of scaled time
    platform::Vec3 correctTargetPos2D;  // the target lifted by the offset, at the camera's depth
    float offsetYStart = 0.3f;          // before the race has started
    float offsetYMain = 1;              // in the race, while the player is parked
    float offsetYPlayer = 1;            // in the race, while the player flies
    float offsetY = 0;                  // this frame's

protected:
    void onFrame() override;
};

}  // namespace starhop
