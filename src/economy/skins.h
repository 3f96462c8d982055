#pragma once
// The skin shop's window and its table of skins, in shop order. Racers take their looks
// from it: the player the chosen skin, each computer racer a random opponent look. Its
// object must be active at scene load even while the window is closed, since racers ask
// for their looks from their first step on.

#include <string_view>
#include <vector>

#include "economy/skin_item_config.h"
#include "platform/callback.h"
#include "platform/class_wide.h"
#include "platform/ref.h"
#include "platform/scene/sprite.h"
#include "windows/window.h"

namespace starhop {

class Skins : public Window {
public:
    // Stored keys: the owned flag of skin i is saveKeyOpened followed by i in decimal.
    static constexpr std::string_view saveKeyOpened = "saveKeySkins";
    static constexpr std::string_view saveKeyChoosen = "saveKeyChoosen";

    static inline platform::ClassWide<platform::Ref<Skins>> instance{};
    // Index 0 is the skin chosen on a first start.
    std::vector<SkinItemConfig> SkinItemConfigs;
    // Raised when a skin is chosen, and once before the shop's first frame, so that the
    // racers redraw their looks. Emptied when the shop is created.
    static inline platform::ClassWide<platform::Callback<>> onChanged;

    // The look of the stored chosen skin; skin 0 for a stored index outside the table,
    // which only a shrunk table can leave behind.
    static platform::Sprite GetPlayerSkin();
    // An opponent look drawn anew at every call. The last entry of the table is never
    // drawn.
    static platform::Sprite GetEnemySkin();

protected:
    void onCreated() override;
    void onFirstFrame() override;
};

}  // namespace starhop
