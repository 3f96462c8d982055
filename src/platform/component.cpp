/*
 * Forwards a component's requests to the engine that its object belongs to, so object_ must be set
 * before any of these calls.
 */
#include "platform/component.h"

#include "platform/engine.h"

namespace platform {
namespace {
// Takes fn by value so that it lives in the coroutine's frame throughout the wait.
Routine callLater(double seconds, std::function<void()> fn) {
    co_await WaitSeconds{seconds};
    fn();
}
}  // namespace

RoutineHandle Component::startRoutine(Routine routine) {
    return object_->engine().routines().start(std::move(routine), lifeToken());
}

void Component::restLateFrame() {
    object_->engine().restLateFrame(*this);
}

void Component::wakeLateFrame() {
    object_->engine().wakeLateFrame(*this);
}

RoutineHandle Component::callAfter(float scaledSeconds, std::function<void()> fn) {
    return startRoutine(callLater(scaledSeconds, std::move(fn)));
}

}  // namespace platform
