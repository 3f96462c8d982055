#include "app/script_player.h"

#include <string>
#include <string_view>

#include "app/control_tap.h"
#include "platform/ads/ad_network.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/ui/ad_card.h"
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
        case ScriptAction::Kind::TapAt:
            tapAt(action.point);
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
            closeAd();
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

// A point off the screen is one that no finger can tap.
void ScriptPlayer::tapAt(platform::Vec2 point) {
    const platform::ScreenShape& screen = engine_.input().screen();
    std::string_view reason;
    if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(screen.width) ||
        point.y >= static_cast<float>(screen.height)) {
        reason = "off screen";
        engine_.input().traceRefusal("tap", reason, point);
    } else {
        reason = platform::describe(engine_.input().tap(point).refusal);
    }
    if (!reason.empty())
        engine_.trace("tap", {{"clicked", false}, {"reason", reason}});
}

void ScriptPlayer::press(const ScriptAction& action) {
    platform::Button* button = findButton(action);
    std::string_view reason;
    if (!button) {
        reason = "no button";
        engine_.input().traceRefusal("press", reason);
    } else {
        reason = tapControl(engine_, *button, "press");
    }
    platform::TraceFields fields{{"handler", action.target}, {"clicked", reason.empty()}};
    if (!reason.empty())
        fields["reason"] = reason;
    engine_.trace("press", std::move(fields));
}

// A toggle that already stands as asked is left alone, as a player would leave it.
void ScriptPlayer::toggle(const ScriptAction& action) {
    platform::Toggle* toggle =
        action.index ? platform::findToggleHeldIn(engine_, action.target, *action.index)
                     : platform::findToggleHeldIn(engine_, action.target);
    std::string_view reason;
    if (!toggle) {
        reason = "no toggle";
        engine_.input().traceRefusal("toggle", reason);
    } else if (toggle->isOn != action.on) {
        reason = tapControl(engine_, *toggle, "toggle");
    }
    platform::TraceFields fields{
        {"field", action.target}, {"on", action.on}, {"set", reason.empty()}};
    if (!reason.empty())
        fields["reason"] = reason;
    engine_.trace("toggle", std::move(fields));
}

// A tap on the close button of the ad card, where the window and the page draw it.
void ScriptPlayer::closeAd() {
    const platform::AdNetwork* ads = engine_.ads();
    if (!ads || !ads->shownAd()) {
        engine_.log().info("runner: no ad on screen to close");
        engine_.input().traceRefusal("ad close", platform::describe(platform::InputRefusal::NoAd));
        return;
    }
    const platform::ScreenShape& screen = engine_.input().screen();
    const platform::Vec2 button =
        platform::layoutAdCard(screen.width, screen.height).closeButton.centre();
    const platform::PointerResult result = engine_.input().tap(button);
    if (result.refusal != platform::InputRefusal::None)
        engine_.log().info("runner: the ad's close button turned the tap away (" +
                           std::string(platform::describe(result.refusal)) + ")");
}

}  // namespace starhop::app
