/*
 * Runs the countdown between the player's death and the restart of the race. Open starts the Timer
 * routine, which steps in real time until it runs out or finds isContinue set; the video callbacks
 * either set that flag and close the window or restart at once. The flag invoked outlives the
 * countdown, so the next Open in the same scene goes straight to the restart.
 */
#include "windows/last_chance.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "platform/engine.h"
#include "race/scenes_controller.h"
#include "racers/player.h"
#include "services/anal_helper.h"
#include "services/video_ads.h"
#include "windows/win.h"

namespace starhop {
namespace {

constexpr float kFadeSpeed = 3.0f;

void playStartScreenMusic() {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->PlayMusic(AudioManager::MusicType::StartScreen);
}

// The race is lost: the sound of it goes on through the reload.
void playLoss() {
    AudioManager::Play(AudioManager::SoundType::Lose);
    playStartScreenMusic();
}

void restartScene(bool showInterstetial) {
    if (ScenesController* scenes = ScenesController::instance.get())
        scenes->Restart(showInterstetial);
}

}  // namespace

void LastChance::onCreated() {
    instance = this;
}

void LastChance::Open() {
    Open(1.0f);
    if (invoked) {
        playLoss();
        restartScene(true);
    }
    // Also after the restart above: the reload ends it.
    startRoutine(Timer());
}

platform::Routine LastChance::Timer() {
    const platform::Clock& clock = platform::engine().clock();
    isContinue = false;
    platform::Color colour = RestartButton ? RestartButton->color : platform::Color{1, 1, 1, 1};
    colour.a = 0;
    if (RestartButton)
        RestartButton->color = colour;
    if (fillImage)
        fillImage->fillAmount = 1;
    float t = 0;
    // The fill stays full for this second, which t does not count, so the restart comes about four
    // seconds after opening.
    co_await platform::WaitRealSeconds{1};

    for (;;) {
        // Tested after each wait, so a continue granted during the wait wins even when the time is
        // up as well.
        if (t >= timerDelay || isContinue) {
            if (!isContinue)
                Restart(true);
            co_return;
        }
        const float frame = clock.realDelta;
        t += frame;
        // At t = 1.5 the fill is 1 - 1.5 / 3 = 0.5; the last step can pass timerDelay, and max
        // keeps the fill from going below 0.
        if (fillImage)
            fillImage->fillAmount = std::max(0.0f, 1 - t / timerDelay);
        if (t > 1.0f) {
            // Closes a share of the remaining gap: a frame of 0.02 s takes 0.06 of it, and min
            // stops a frame longer than a third of a second from overshooting.
            colour.a += (1 - colour.a) * std::min(1.0f, kFadeSpeed * frame);
            if (RestartButton)
                RestartButton->color = colour;
        }
        co_await platform::WaitRealSeconds{frame};
    }
}

void LastChance::Continue() {
    VideoAds::ShowVideoAd(0);
}

void LastChance::ContinueHeart() {
    VideoAds::ShowVideoAd(0);
}

void LastChance::AdsCallbackContinue() {
    isContinue = true;
    invoked = true;
    // A video that ends after its race has been reloaded finds no racer to bring back.
    if (Player::GetInstance())
        Player::ComeBack();
    Close();
}

void LastChance::AdsCallbackFailded() {
    if (adsButton)
        adsButton->interactable = false;
    LastChance* window = instance.get();
    (window ? window : this)->Restart(false);
}

void LastChance::Restart(bool showInterstetial) {
    const std::string count = std::to_string(Win::GetWinKatka());
    AnalHelper::SendCustomEvent("EV_LOSE", count + "_" + std::to_string(Player::GetCurrentPoint()),
                                false);
    AnalHelper::SendCustomEvent("EV_LOSE", count, false);
    playLoss();
    restartScene(showInterstetial);
}

}  // namespace starhop
