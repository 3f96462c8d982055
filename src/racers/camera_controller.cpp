#include "racers/camera_controller.h"

#include <algorithm>

#include "path/point.h"
#include "platform/engine.h"
#include "race/game_controller.h"
#include "racers/player.h"

namespace starhop {

void CameraController::onFrame() {
    Player* racer = player.get();
    if (!racer)
        return;
    if (!GameController::isStarted)
        offsetY = offsetYStart;
    else
        offsetY = racer->isMove() ? offsetYPlayer : offsetYMain;

    platform::Engine& engine = platform::engine();
    // Following the racer swings the camera back to the point it leaves at each hop's
    // start; a player who asked for less motion has it frame the hop instead, so that it
    // only ever moves on.
    const bool followRacer = racer->isMove() && !engine.presentation().reduceMotion;
    platform::Vec3 target;
    if (followRacer) {
        target = racer->transform().position();
    } else {
        // On the finish there is no coming hop to frame.
        if (!racer->NextPoint || !racer->CurrentPointAt)
            return;
        target = (racer->CurrentPointAt->transform().position() +
                  racer->NextPoint->transform().position()) *
                 0.5f;
    }

    const platform::Vec3 position = transform().position();
    targetPos = target;
    correctTargetPos2D = {target.x, target.y + offsetY, position.z};
    // With less motion asked for the camera never glides: it cuts to the target while the
    // race's time runs, and holds while it stands.
    const float scaled = engine.clock().scaledDelta;
    const float fraction = engine.presentation().reduceMotion
                               ? (scaled > 0 ? 1.0f : 0.0f)
                               : std::min(scaled * followSpeed, 1.0f);
    transform().setPosition(position + (correctTargetPos2D - position) * fraction);
}

}  // namespace starhop
