/*
 * Runs the lesson as a routine that other code steps forward. Creation resets the class-wide step
 * and reads the stored flag; the start press launches the routine, which raises the step to 1,
 * freezes time and waits until AddStep moves it on. The stored flag is written separately by
 * EndTutorial, so playing the hints through does not complete the tutorial.
 */
#include "race/tutorial.h"

#include <cassert>
#include <string>

#include "platform/engine.h"
#include "platform/store/settings_store.h"
#include "services/anal_helper.h"

namespace starhop {
namespace {

void traceStep(int value) {
    platform::Engine& engine = platform::engine();
    if (engine.tracing())
        engine.trace("tutorial", {{"step", value}});
}

}  // namespace

bool Tutorial::IsActive() {
    return platform::engine().store().getInt(saveKey, 0) == 0;
}

void Tutorial::onCreated() {
    instance = this;
    step = 0;
    isActive = IsActive();
    if (!isActive)
        return;
    traceStep(0);
    for (const platform::Binding& handler : TutorIsActive)
        handler.invoke();
}

void Tutorial::SetStep(int value) {
    if (value == step)
        return;
    step = value;
    traceStep(value);
}

void Tutorial::AddStep() {
    SetStep(step + 1);
}

void Tutorial::OnClick_Start() {
    if (isActive)
        startRoutine(Lesson());
}

void Tutorial::EndTutorial() {
    platform::SettingsStore::Batch change;
    EndTutorial(change);
    (void)platform::engine().store().commit(change);
}

void Tutorial::EndTutorial(platform::SettingsStore::Batch& change) {
    if (platform::engine().store().getInt(saveKey, 0) != 0)
        return;
    change.setInt(saveKey, 1);
    // The event travels with the batch that carries the flag. Once the flag is stored, a further
    // call returns above and adds neither.
    change.onStored([] { AnalHelper::SendCustomEvent("EV_TUTCMPLT", "", false); });
}

platform::Routine Tutorial::Lesson() {
    assert(tutorialSteps.size() == 2 && "the scene data was checked to give two hints");
    platform::Engine& engine = platform::engine();
    AnalHelper::SendCustomEvent("EV_TUTSTART", std::to_string(step), false);
    co_await platform::WaitSeconds{1.5};

    SetStep(1);
    AnalHelper::SendCustomEvent("EV_TUTSTART", std::to_string(step), false);
    tutorialSteps[0]->setActive(true);
    // The lesson freezes time itself, outside the windows' pause bookkeeping.
    engine.setTimeScale(0);
    // Waits by frames, because scaled time stands still here and a wait in scaled seconds would
    // not end. AddStep takes the step from 1 to 2, which ends the loop.
    while (step == 1)
        co_await platform::NextFrame{};

    // Has to precede the waits below, which need scaled time to run.
    engine.setTimeScale(1);
    tutorialSteps[0]->setActive(false);
    co_await platform::WaitSeconds{1};

    tutorialSteps[1]->setActive(true);
    co_await platform::WaitSeconds{2};
    tutorialSteps[1]->setActive(false);
}

}  // namespace starhop
