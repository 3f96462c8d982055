/*
 * Ties the race components to scene data: which fields it may set, which operations can be called
 * by name, and which values are refused. The checks guard what the components later rely on
 * without testing, such as references they follow and numbers they divide by. Each check returns
 * nothing to accept, or a text naming the first fault, so later tests in it may build on earlier
 * ones.
 */
#include "race/race_registration.h"

#include <string>

#include "path/path_manager.h"
#include "platform/ui/tap_area.h"
#include "race/celebration.h"
#include "race/connecting_window.h"
#include "race/count_down_window.h"
#include "race/game_controller.h"
#include "race/input_controller.h"
#include "race/scenes_controller.h"
#include "race/tap_cue.h"
#include "race/time_scale_manager.h"
#include "race/tutorial.h"

namespace starhop {
namespace {

using platform::Refusal;

Refusal checkGameController(const GameController& controller) {
    if (!controller.pathManager)
        return "pathManager: the race needs a path manager";
    if (!controller.countDownWindow)
        return std::string("countDownWindow must name the scene's CountDownWindow");
    if (!controller.connectionWindow)
        return std::string("connectionWindow must name the object of the ConnectingWindow");
    // The reference was tested above, so it can be followed here. The controller only activates
    // this object and then waits for OnConnected; without the component nothing would raise it,
    // and a normal race would not begin.
    if (!controller.connectionWindow->getComponent<ConnectingWindow>())
        return "connectionWindow names object \"" + controller.connectionWindow->name() +
               "\", which carries no ConnectingWindow";
    return std::nullopt;
}

Refusal checkTutorial(const Tutorial& tutorial) {
    // The count must be exact: a list of one panel is refused with "got 1", and a list of three
    // with "got 3".
    if (tutorial.tutorialSteps.size() != 2)
        return "tutorialSteps needs 2 hint panels (the first tap, after it), got " +
               std::to_string(tutorial.tutorialSteps.size());
    // The message gives the place counted from 0, so an empty second entry is reported as
    // tutorialSteps[1].
    for (std::size_t i = 0; i < tutorial.tutorialSteps.size(); ++i)
        if (!tutorial.tutorialSteps[i])
            return "tutorialSteps[" + std::to_string(i) + "] names no object";
    return std::nullopt;
}

}  // namespace

void registerRaceComponents(platform::ComponentRegistry& registry) {
    // The list of racers is not a field, because the controller fills it from the scene in its
    // first frame.
    registry.component<GameController>("GameController")
        .field("pathManager", &GameController::pathManager)
        .field("countDownWindow", &GameController::countDownWindow)
        .field("connectionWindow", &GameController::connectionWindow)
        .operation("StartGame", &GameController::StartGame)
        .check(checkGameController);

    // It has no fields, and offers Restart to buttons.
    registry.component<ScenesController>("ScenesController")
        .operation("Restart", &ScenesController::Restart);

    registry.component<TimeScaleManager>("TimeScaleManager")
        .operation("Pause", &TimeScaleManager::Pause)
        .operation("Unpause", &TimeScaleManager::Unpause)
        .operation("ChangeTimeScale", &TimeScaleManager::ChangeTimeScale);

    registry.component<ConnectingWindow>("ConnectingWindow")
        .base<Window>()
        .field("closeDelay", &ConnectingWindow::closeDelay)
        .check([](const ConnectingWindow& window) -> Refusal {
            // Accepting on this comparison, instead of refusing on the opposite one, also refuses
            // a delay that is not a number. 0 is accepted.
            if (window.closeDelay >= 0)
                return std::nullopt;
            return "closeDelay is not negative, got " + std::to_string(window.closeDelay);
        });
    registry.component<CountDownWindow>("CountDownWindow")
        .field("currentNumber", &CountDownWindow::currentNumber)
        .field("currentNumberText", &CountDownWindow::currentNumberText)
        .operation("Execution", &CountDownWindow::Execution)
        .check([](const CountDownWindow& countdown) -> Refusal {
            // Below 1 the count would never run out.
            if (countdown.currentNumber < 1)
                return "currentNumber is 1 or more, got " + std::to_string(countdown.currentNumber);
            // The countdown skips a missing label when it shows a number, so without this test it
            // would run unseen.
            if (!countdown.currentNumberText)
                return std::string("currentNumberText must name the label of the number");
            return std::nullopt;
        });

    registry.component<InputController>("InputController")
        .check([](const InputController& input) -> Refusal {
            // The component looks up its TapArea on the same object when it is created and follows
            // the pointer at once.
            if (input.getComponent<platform::TapArea>())
                return std::nullopt;
            return std::string("needs a TapArea on its own object to hear the touches");
        });
    registry.component<Tutorial>("Tutorial")
        .field("tutorialSteps", &Tutorial::tutorialSteps)
        .field("TutorIsActive", &Tutorial::TutorIsActive)
        .operation("OnClick_Start", &Tutorial::OnClick_Start)
        .check(checkTutorial);
    // The layer matters only with whenClear set, since otherwise the cue taps without looking for
    // obstacles.
    registry.component<TapCue>("TapCue")
        .field("hand", &TapCue::hand)
        .field("ring", &TapCue::ring)
        .field("period", &TapCue::period)
        .field("press", &TapCue::press)
        .field("ringGrowth", &TapCue::ringGrowth)
        .field("whenClear", &TapCue::whenClear)
        .field("layer", &TapCue::layer)
        .check([](const TapCue& cue) -> Refusal {
            if (!cue.hand || !cue.ring)
                return std::string("hand and ring must name the hint's two images");
            // The cue takes the remainder of its time by the period and divides by it; a period of
            // 0 would give a phase that is not a number.
            if (cue.period <= 0 || cue.ringGrowth <= 0)
                return std::string("period and ringGrowth are above 0");
            return std::nullopt;
        });
    // The breath is left unchecked: at 0 the rays keep a steady size once they have opened.
    registry.component<Celebration>("Celebration")
        .field("rays", &Celebration::rays)
        .field("burst", &Celebration::burst)
        .field("period", &Celebration::period)
        .field("breath", &Celebration::breath)
        .check([](const Celebration& party) -> Refusal {
            if (!party.rays)
                return std::string("rays must name the image of the rays");
            // Both are divisors in the animation. With a period of 0 the very first frame would
            // divide 0 by 0 and leave the rays without a valid size.
            if (party.burst <= 0 || party.period <= 0)
                return std::string("burst and period are above 0");
            return std::nullopt;
        });
}

}  // namespace starhop
