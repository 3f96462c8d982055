#pragma once
// The win window: the end of a race at the finish. The player's finish tells it how many
// computer racers came in first, then opens it.

#include <string_view>

#include "platform/class_wide.h"
#include "platform/ref.h"
#include "windows/window.h"

namespace starhop {

class Win : public Window {
public:
    static constexpr std::string_view saveKey_winkatka = "saveKey_winkatka";
    static inline platform::ClassWide<platform::Ref<Win>> instance{};

    // The stored number of races the player has finished, at any place: the player's
    // experience level.
    static int GetWinKatka();

    // A finish behind `finished` computer racers (0: first place).
    void OnWin(int finished);
    // 1-based, as the last finish told it; 0 before any finish in this scene.
    int place() const { return place_; }

protected:
    void onCreated() override;

private:
    int place_ = 0;
};

}  // namespace starhop
