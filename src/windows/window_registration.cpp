#include "windows/window_registration.h"

#include "platform/scene/scene_view.h"
#include "race/time_scale_manager.h"
#include "windows/last_chance.h"
#include "windows/win.h"
#include "windows/window.h"

namespace starhop {
namespace {

using platform::Refusal;

// Every open and close goes through the scene's pause bookkeeping.
Refusal checkTimeScaleManagerForWindows(platform::Engine&, const platform::SceneView& scene) {
    const auto windows = scene.components<Window>();
    if (windows.empty() || !scene.components<TimeScaleManager>().empty())
        return std::nullopt;
    return "the window on object \"" + windows.front()->gameObject().name() +
           "\" needs a TimeScaleManager in the scene, and there is none";
}

}  // namespace

void registerWindowComponents(platform::ComponentRegistry& registry) {
    registry.component<Window>("Window")
        .field("WindowAnimator", &Window::WindowAnimator)
        .field("WindowPanel", &Window::WindowPanel)
        .operation("Open", static_cast<void (Window::*)()>(&Window::Open))
        .operation("Close", static_cast<void (Window::*)()>(&Window::Close))
        .check([](const Window& window) -> Refusal {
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
    registry.sceneCheck(checkTimeScaleManagerForWindows);
}

}  // namespace starhop
