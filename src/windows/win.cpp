#include "windows/win.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "economy/coin_count.h"
#include "economy/skins.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"
#include "race/scenes_controller.h"
#include "race/tutorial.h"
#include "services/anal_helper.h"
#include "services/video_ads.h"

namespace starhop {
namespace {

void show(const platform::Ref<platform::Text>& label, int value) {
    if (label)
        label->text = std::to_string(value);
}

void playStartScreenMusic() {
    if (AudioManager* audio = AudioManager::instance->get())
        audio->PlayMusic(AudioManager::MusicType::StartScreen);
}

}  // namespace

int Win::GetWinKatka() {
    return platform::engine().store().getInt(saveKey_winkatka, 0);
}

void Win::AddWinKatka() {
    platform::engine().store().setInt(saveKey_winkatka, GetWinKatka() + 1);
}

void Win::onCreated() {
    instance = platform::Ref<Win>(this);
}

void Win::OnWin(int num) {
    Tutorial::EndTutorial();
    const std::string count = std::to_string(GetWinKatka());
    place_ = num + 1;
    AnalHelper::SendCustomEvent("EV_WIN", count, false);
    AnalHelper::SendCustomEvent("EV_WIN", count + "_" + std::to_string(place_), false);
    show(this->num, place_);

    const int last = static_cast<int>(rewardValue.size()) - 1;
    Reward = rewardValue[static_cast<std::size_t>(std::clamp(num, 0, last))];
    CoinCount::Add(Reward);
    show(reward, Reward);

    if (skin && Skins::instance->get()) {
        skin->sprite = Skins::GetPlayerSkin();
        skin->SetNativeSize();
    }
    AddWinKatka();
}

void Win::X2() {
    VideoAds::ShowVideoAd(1);
}

void Win::ADSCallback() {
    if (X2Button)
        X2Button->gameObject().setActive(false);
    startRoutine(SetReward());
}

platform::Routine Win::SetReward() {
    int counter = Reward;
    CoinCount::Add(Reward);
    Reward *= 2;
    while (counter < Reward) {
        ++counter;
        show(reward, counter);
        co_await platform::WaitRealSeconds{0.01};
    }
}

void Win::ADSCallbackFaild() {
    if (X2Button)
        X2Button->interactable = false;
    Continue();
}

void Win::Continue() {
    AnalHelper::SendCustomEvent(
        "EV_EAR", std::to_string(GetWinKatka()) + "_" + std::to_string(Reward), false);
    playStartScreenMusic();
    if (ScenesController* scenes = ScenesController::instance->get())
        scenes->Restart(true);
}

}  // namespace starhop
