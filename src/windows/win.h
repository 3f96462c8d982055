#pragma once
// The win window: the end of a race at the finish. The player's finish tells it how many
// computer racers came in first, then opens it. It shows the place, pays the coins of the
// place, offers to double them for a rewarded video, and leaves the race by reloading the
// scene. It also keeps the stored count of finished races, which the rest of the game reads
// as the player's experience level.
//
// A window built without its labels, button or image still pays and counts, and one in a
// scene without a ScenesController leaves the race to whoever reloads the scene.

#include <string_view>
#include <vector>

#include "platform/class_wide.h"
#include "platform/ref.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "windows/window.h"

namespace starhop {

class Win : public Window {
public:
    static constexpr std::string_view saveKey_winkatka = "saveKey_winkatka";
    static inline platform::ClassWideInstance<Win> instance{};

    platform::Ref<platform::Text> num;     // the place, 1-based
    platform::Ref<platform::Text> reward;  // the coins of this race
    platform::Ref<platform::Button> X2Button;
    platform::Ref<platform::Image> skin;  // the player's chosen skin
    // Coins by 0-based place; every place past the table pays its last entry.
    std::vector<int> rewardValue{200, 100, 50, 25, 10};
    // Paid for this race; doubled after a completed video.
    int Reward = 0;

    // The stored number of races the player has finished, at any place: the player's
    // experience level.
    static int GetWinKatka();

    // A finish behind `racersAhead` computer racers (0: first place). The caller opens the
    // window.
    void OnWin(int racersAhead);
    // Buttons.
    void X2();
    void Continue();
    // The rewarded video of X2 was watched to the end, or did not complete.
    void ADSCallback();
    void ADSCallbackFaild();

    // 1-based, as the last finish told it; 0 before any finish in this scene.
    int place() const { return place_; }

protected:
    void onCreated() override;

private:
    // Puts the finished-race count plus 1 into the finish; it stops at the largest int.
    static void AddWinKatka(platform::SettingsStore::Batch& finish);
    // Credits the bonus at once, then counts the label up to the doubled reward in real time.
    platform::Routine SetReward();

    int place_ = 0;
};

}  // namespace starhop
