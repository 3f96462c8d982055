#pragma once
// The last-chance window: opened by the player's death, it offers one continue per race.
// A rewarded video watched to the end brings the racer back where it was; otherwise a
// countdown in real time (full for a second, then empty over three) runs out and the race
// restarts. After a continue, a second death in the same scene restarts at once.
//
// While a full-screen ad covers the game the countdown holds still, as the game behind an
// ad does on the phone: a video's outcome reaches the window before its next step.
//
// A window built without its indicator, label or button still counts down, and one in a
// scene without a ScenesController reports the loss but reloads nothing.

#include "platform/class_wide.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "windows/window.h"

namespace starhop {

class LastChance : public Window {
public:
    static inline platform::ClassWideInstance<LastChance> instance{};

    // Its fill runs from 1 down to 0.
    platform::Ref<platform::Image> fillImage;
    static constexpr float timerDelay = 3.0f;
    // A continue was granted during the countdown now running: it ends without a restart.
    bool isContinue = false;
    // A continue was granted in this scene.
    bool invoked = false;
    // The restart button's label: hidden when the countdown starts, faded in during it.
    platform::Ref<platform::Text> RestartButton;
    // The continue-by-video button.
    platform::Ref<platform::Button> adsButton;

    using Window::Open;
    // Shows the window and starts the countdown; after a continue, restarts the race.
    void Open() override;

    // Buttons: both ask for a rewarded video.
    void Continue();
    void ContinueHeart();
    // The video was watched to the end: the racer returns and the game resumes.
    void AdsCallbackContinue();
    // The video did not complete: the race restarts without an interstitial.
    void AdsCallbackFailded();
    // Reports the loss and reloads the scene, after an interstitial when asked and ready.
    void Restart(bool showInterstetial);

protected:
    void onCreated() override;

private:
    platform::Routine Timer();
};

}  // namespace starhop
