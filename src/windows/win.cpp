/*
 * Pays for a finished race, shows the result and leaves by reloading the scene. OnWin stores the
 * tutorial's end, the coins and the raised count in one commit and then fills the labels; the
 * video callbacks either double the reward or disable the button and continue. Reward is the state
 * they share: the amount OnWin paid, which SetReward doubles and Continue reports.
 */
#include "windows/win.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "economy/coin_count.h"
#include "economy/skins.h"
#include "platform/dev_log.h"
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
    if (AudioManager* audio = AudioManager::instance.get())
        audio->PlayMusic(AudioManager::MusicType::StartScreen);
}

}  // namespace

int Win::GetWinKatka() {
    return platform::engine().store().getInt(saveKey_winkatka, 0);
}

void Win::AddWinKatka(platform::SettingsStore::Batch& finish) {
    finish.setInt(saveKey_winkatka, platform::saturatedAdd(GetWinKatka(), 1));
}

void Win::onCreated() {
    instance = this;
}

void Win::OnWin(int racersAhead) {
    // Read before the commit raises it, so EV_WIN carries the number of races finished before this
    // one.
    const std::string count = std::to_string(GetWinKatka());
    place_ = racersAhead + 1;
    const int last = static_cast<int>(rewardValue.size()) - 1;
    // Seven racers ahead clamp to index 4 and pay 10 with the default table. The table needs at
    // least one entry, as last would otherwise be -1.
    Reward = rewardValue[static_cast<std::size_t>(std::clamp(racersAhead, 0, last))];

    // The lesson's end, the reward and the count are one finish: a store that cannot take
    // it all keeps none of it, so no count is raised without its coins.
    platform::SettingsStore::Batch finish;
    Tutorial::EndTutorial(finish);
    CoinCount::Add(finish, Reward);
    AddWinKatka(finish);
    if (!platform::engine().store().commit(finish)) {
        platform::engine().log().error("Win: the finish could not be stored; no coins were paid");
        // The label then shows 0, and a later doubling adds nothing.
        Reward = 0;
    }

    AnalHelper::SendCustomEvent("EV_WIN", count, false);
    AnalHelper::SendCustomEvent("EV_WIN", count + "_" + std::to_string(place_), false);
    show(num, place_);
    show(reward, Reward);
    if (skin && Skins::instance.get()) {
        skin->sprite = Skins::GetPlayerSkin();
        skin->SetNativeSize();
    }
    AudioManager::Play(AudioManager::SoundType::Win);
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
    // Credited before the count-up, so a reload during it leaves the bonus paid. A reward of 200
    // counts from 200 to 400 in 200 steps of 0.01 s.
    CoinCount::Add(Reward);
    Reward *= 2;
    while (counter < Reward) {
        ++counter;
        show(reward, counter);
        AudioManager::Play(AudioManager::SoundType::Coin);
        co_await platform::WaitRealSeconds{0.01};
    }
}

void Win::ADSCallbackFaild() {
    if (X2Button)
        X2Button->interactable = false;
    Continue();
}

void Win::Continue() {
    // Read after the finish, so a stored finish is already in this count, unlike in EV_WIN.
    AnalHelper::SendCustomEvent(
        "EV_EAR", std::to_string(GetWinKatka()) + "_" + std::to_string(Reward), false);
    playStartScreenMusic();
    if (ScenesController* scenes = ScenesController::instance.get())
        scenes->Restart(true);
}

}  // namespace starhop
