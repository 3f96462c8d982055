/*
 * Tells the component registry how scene data may fill, drive and check the windows and the
 * components that go with them. Each registration binds names from the data to members: fields to
 * be read, operations to be called. A check returns nullopt to accept and a message to refuse, and
 * the message is meant to tell the author of the scene what to mend. Checks on one component see
 * only that component, while the last registration adds one that sees the whole scene.
 */
#include "windows/window_registration.h"

#include <string>
#include <string_view>

#include "platform/scene/scene_view.h"
#include "race/time_scale_manager.h"
#include "windows/accessibility.h"
#include "windows/accessibility_switch.h"
#include "windows/ios_preferences.h"
#include "windows/last_chance.h"
#include "windows/pause.h"
#include "windows/race_hud.h"
#include "windows/rate.h"
#include "windows/settings.h"
#include "windows/win.h"
#include "windows/window.h"

namespace platform {

// An accessibility row's choice is written by its name.
template <>
struct FieldCodec<starhop::Accessibility::Choice> {
    // Compares the JSON value itself, so a number or null matches no name and ends in the same
    // refusal as a misspelt string. For 3 the message ends in "got 3". On refusal the choice is
    // left as it was.
    static void read(const nlohmann::json& value, starhop::Accessibility::Choice& out,
                     FieldContext& at) {
        using Choice = starhop::Accessibility::Choice;
        if (value == "colorBlindAssist")
            out = Choice::colorBlindAssist;
        else if (value == "textScale")
            out = Choice::textScale;
        else if (value == "reduceMotion")
            out = Choice::reduceMotion;
        else
            at.fail("expected \"colorBlindAssist\", \"textScale\" or \"reduceMotion\", got " +
                    value.dump());
    }
};

}  // namespace platform

namespace starhop {
namespace {

using platform::Refusal;

// Every open and close goes through the scene's pause bookkeeping.
Refusal checkTimeScaleManagerForWindows(platform::Engine&, const platform::SceneView& scene) {
    // A scene without windows passes even when it has no manager.
    const auto windows = scene.components<Window>();
    if (windows.empty() || !scene.components<TimeScaleManager>().empty())
        return std::nullopt;
    // One manager serves the whole scene, so naming the first window is enough to lead to the
    // remedy.
    return "the window on object \"" + windows.front()->gameObject().name() +
           "\" needs a TimeScaleManager in the scene, and there is none";
}

// The comment field comes and goes with the window's own animations.
Refusal checkRate(const Rate& rate) {
    // An empty list is refused here because the loop below would pass it without a word.
    if (rate.StarImages.empty())
        return std::string("StarImages must name the stars, the first one first");
    // The index in the message counts from zero: a missing third star is reported as
    // StarImages[2].
    for (std::size_t i = 0; i < rate.StarImages.size(); ++i)
        if (!rate.StarImages[i])
            return "StarImages[" + std::to_string(i) + "] must name a star's Image";
    if (!rate.sendBtn || !rate.laterBtn || !rate.backBtn)
        return std::string("sendBtn, laterBtn and backBtn must name the window's buttons");
    // The animator is optional for a window, so its clips are required only when there is one.
    if (rate.WindowAnimator) {
        for (std::string_view clip : {Rate::ShowCommentAnimation, Rate::CloseWithCommentAnimation})
            if (!rate.WindowAnimator->has(clip))
                return "the WindowAnimator of a rate window needs a clip named \"" +
                       std::string(clip) + "\"";
    }
    return std::nullopt;
}

}  // namespace

void registerWindowComponents(platform::ComponentRegistry& registry) {
    // Open and Close are overloaded, and the casts pick the forms without a speed. Both are
    // virtual, so calling through these pointers still reaches a subclass's override.
    registry.component<Window>("Window")
        .field("WindowAnimator", &Window::WindowAnimator)
        .field("WindowPanel", &Window::WindowPanel)
        .operation("Open", static_cast<void (Window::*)()>(&Window::Open))
        .operation("Close", static_cast<void (Window::*)()>(&Window::Close))
        .check([](const Window& window) -> Refusal {
            // Window::Open uses the panel without testing it, so a window lacking one must be
            // refused here.
            if (!window.WindowPanel)
                return std::string("WindowPanel must name the panel that the window shows");
            return std::nullopt;
        });
    registry.component<Win>("Win")
        .base<Window>()
        .field("num", &Win::num)
        .field("reward", &Win::reward)
        .field("X2Button", &Win::X2Button)
        .field("skin", &Win::skin)
        .operation("X2", &Win::X2)
        .operation("Continue", &Win::Continue);
    registry.component<LastChance>("LastChance")
        .base<Window>()
        .field("fillImage", &LastChance::fillImage)
        .field("RestartButton", &LastChance::RestartButton)
        .field("adsButton", &LastChance::adsButton)
        .operation("Continue", &LastChance::Continue)
        .operation("ContinueHeart", &LastChance::ContinueHeart)
        .operation("Restart", &LastChance::Restart);
    registry.component<Pause>("Pause").base<Window>().operation("Restart", &Pause::Restart);
    // "Open" is the base's: it reaches the windows' own Open.
    registry.component<Settings>("Settings")
        .base<Window>()
        .operation("MoreGame", &Settings::MoreGame);
    registry.component<Rate>("Rate")
        .base<Window>()
        .field("starsPanel", &Rate::starsPanel)
        .field("StarImages", &Rate::StarImages)
        .field("starColor_enabled", &Rate::starColor_enabled)
        .field("starColor_disabled", &Rate::starColor_disabled)
        .field("starSprite_enabled", &Rate::starSprite_enabled)
        .field("starSprite_disabled", &Rate::starSprite_disabled)
        .field("sendBtn", &Rate::sendBtn)
        .field("laterBtn", &Rate::laterBtn)
        .field("backBtn", &Rate::backBtn)
        .operation("ResetStars", &Rate::ResetStars)
        .operation("OnClickStar", &Rate::OnClickStar)
        .operation("ShowCommentField", &Rate::ShowCommentField)
        .operation("CloseWithShowedComment", &Rate::CloseWithShowedComment)
        .operation("ThankForComment", &Rate::ThankForComment)
        .check(checkRate);
    // Registered without Window as its base, as are the HUD and the accessibility components
    // below, so Open, Close and the panel check are not given to them here.
    registry.component<IOSPreferences>("IOSPreferences")
        .field("DisableObjects", &IOSPreferences::DisableObjects)
        .field("EnableObjects", &IOSPreferences::EnableObjects);
    registry.component<RaceHud>("RaceHud")
        .field("controls", &RaceHud::controls)
        .field("startScreen", &RaceHud::startScreen)
        .check([](const RaceHud& hud) -> Refusal {
            if (!hud.controls || !hud.startScreen)
                return std::string(
                    "controls and startScreen must name the race's controls "
                    "and the start screen");
            return std::nullopt;
        });
    registry.component<Accessibility>("Accessibility");
    // What a row must name depends on its choice, so the check reads the choice first.
    registry.component<AccessibilitySwitch>("AccessibilitySwitch")
        .field("choice", &AccessibilitySwitch::choice)
        .field("objON", &AccessibilitySwitch::objON)
        .field("objOFF", &AccessibilitySwitch::objOFF)
        .field("value", &AccessibilitySwitch::value)
        .operation("Change", &AccessibilitySwitch::Change)
        .check([](const AccessibilitySwitch& row) -> Refusal {
            // The condition chooses between two tests: for textScale only the value label counts,
            // for any other choice both objects do. A reduceMotion row with objON but no objOFF is
            // refused, while a textScale row may leave both out.
            if (row.choice == Accessibility::Choice::textScale ? !row.value
                                                               : !row.objON || !row.objOFF)
                return std::string(
                    "a text size row needs its value label, a switch its objON and objOFF");
            return std::nullopt;
        });
    // The need for a manager spans objects, so it cannot be a check on a single component.
    registry.sceneCheck(checkTimeScaleManagerForWindows);
}

}  // namespace starhop
