#include "app/script_player.h"

#include <string_view>

#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/window_animator.h"

namespace starhop::app {

void ScriptPlayer::runDue() {
    const double now = engine_.clock().realTime + platform::kClockTolerance;
    while (next_ < actions_.size() && actions_[next_].at <= now)
        run(actions_[next_++]);
}

void ScriptPlayer::run(const ScriptAction& action) {
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            tap();
            break;
        case ScriptAction::Kind::Press:
            press(action);
            break;
        case ScriptAction::Kind::Toggle:
            toggle(action);
            break;
        case ScriptAction::Kind::Key:
            // A quick press: held in this frame only.
            engine_.input().backKeyDown();
            engine_.input().backKeyUp();
            break;
        case ScriptAction::Kind::CloseAd:
            if (!engine_.input().closeAd())
                engine_.log().info("runner: no ad on screen to close");
            break;
        case ScriptAction::Kind::Quit:
            engine_.quit();
            break;
    }
}

// A button bound to the handler (and the script's argument, when it gives one) that a
// player can reach wins over one behind a window, and that over a hidden one, unless the
// script counts them by index.
platform::Button* ScriptPlayer::findButton(const ScriptAction& action) const {
    platform::Button* behind = nullptr;
    platform::Button* hidden = nullptr;
    std::size_t counted = 0;
    for (platform::Button* button : engine_.findComponents<platform::Button>(true)) {
        for (const platform::Binding& binding : button->onClick) {
            if (!binding.boundTo(action.target))
                continue;
            if (!action.arg.is_null() && binding.argument() != action.arg)
                continue;
            if (action.index) {
                if (counted++ == *action.index)
                    return button;
                break;
            }
            if (!button->gameObject().activeInHierarchy()) {
                if (!hidden)
                    hidden = button;
            } else if (platform::liesBehindWindow(engine_, button->gameObject())) {
                if (!behind)
                    behind = button;
            } else {
                return button;
            }
        }
    }
    return behind ? behind : hidden;
}

// A tap that the gate turns away is traced; one that it takes shows in what it does.
void ScriptPlayer::tap() {
    const platform::InputRefusal refusal = engine_.input().tapKey();
    if (refusal == platform::InputRefusal::NoTapArea)
        engine_.log().error("runner: the scene has no active tap area to tap");
    else if (refusal != platform::InputRefusal::None)
        engine_.trace("tap", {{"clicked", false}, {"reason", platform::describe(refusal)}});
}

void ScriptPlayer::press(const ScriptAction& action) {
    platform::Button* button = findButton(action);
    std::string_view reason;
    if (!button)
        reason = "no button";
    else if (!button->gameObject().activeInHierarchy())
        reason = "not shown";
    else if (!button->interactable)
        reason = "not interactable";
    else
        reason = platform::describe(engine_.input().press(*button));
    platform::TraceFields fields{{"handler", action.target}, {"clicked", reason.empty()}};
    if (!reason.empty())
        fields["reason"] = reason;
    engine_.trace("press", std::move(fields));
}

// Sets the toggle as code does, shown or not: a window may hold a choice that the player
// meets only later, and a script may want it made before.
void ScriptPlayer::toggle(const ScriptAction& action) {
    platform::Toggle* toggle = platform::findToggleHeldIn(engine_, action.target);
    platform::TraceFields fields{
        {"field", action.target}, {"on", action.on}, {"set", toggle != nullptr}};
    if (!toggle)
        fields["reason"] = "no toggle";
    engine_.trace("toggle", std::move(fields));
    if (toggle)
        toggle->setIsOn(action.on);
}

}  // namespace starhop::app
