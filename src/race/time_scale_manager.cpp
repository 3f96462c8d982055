#include "race/time_scale_manager.h"

#include "platform/engine.h"

namespace starhop {

void TimeScaleManager::onCreated() {
    isPause = false;
    instance = this;
}

void TimeScaleManager::onSceneLoaded() {
    isPause = false;
    platform::engine().setTimeScale(1);
}

void TimeScaleManager::Pause() {
    actualTimeScale = platform::engine().timeScale();
    platform::engine().setTimeScale(0);
    isPause = true;
}

void TimeScaleManager::Unpause() {
    platform::engine().setTimeScale(actualTimeScale);
    actualTimeScale = 1;
    startRoutine(ClearPauseLater());
}

void TimeScaleManager::ChangeTimeScale(float target) {
    platform::engine().setTimeScale(target);
}

platform::Routine TimeScaleManager::ClearPauseLater() {
    // Real time: the game may be frozen again by then, and this clear still happens.
    co_await platform::WaitRealSeconds{0.5};
    isPause = false;
}

}  // namespace starhop
