#pragma once
// The skin shop: its window, the table of skins in shop order and the cells it builds from
// it, one per skin in a scroll view, with a large preview of the cell last touched. Owned
// skins and the chosen one live in the settings store; a skin of price 0 is owned from the
// start. Racers take their looks from it: the player the chosen skin, each computer racer a
// random opponent look. Its object must be active at scene load even while the window is
// closed, since racers ask for their looks from their first step on.
//
// Without a cell template the shop is only the table of looks and builds no cells.

#include <string_view>
#include <vector>

#include "economy/skin_item.h"
#include "economy/skin_item_config.h"
#include "platform/callback.h"
#include "platform/class_wide.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene/sprite.h"
#include "platform/scene/template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "windows/window.h"

namespace starhop {

class Skins : public Window {
public:
    // Stored keys: the owned flag of skin i is saveKeyOpened followed by i in decimal.
    static constexpr std::string_view saveKeyOpened = "saveKeySkins";
    static constexpr std::string_view saveKeyChoosen = "saveKeyChoosen";

    // The preview of the cell last touched. The background behind the price shows only for
    // a skin not owned, selectedGO only for an owned one; "active" colours when the balance
    // pays the price, "passive" when it does not, and then the short notice notEnough too,
    // when the scene has one (beneath the background, it goes with it), and the buy
    // button drawn disabled.
    struct PreviewData {
        platform::Ref<SkinItem> current;
        platform::Ref<platform::Image> icon;
        platform::Ref<platform::Text> price;
        platform::Ref<platform::Image> background;
        platform::Ref<platform::GameObject> selectedGO;
        platform::Color activeBG{1, 1, 1, 1};
        platform::Color passiveBG{1, 1, 1, 1};
        platform::Color activePrice{1, 1, 1, 1};
        platform::Color passivePrice{1, 1, 1, 1};
        platform::Ref<platform::GameObject> notEnough;
        // The buy button, drawn disabled while the balance is short; its press then still
        // answers with the notice.
        platform::Ref<platform::Button> buy;
    };
    // The frames of the cells: owned or affordable, locked, chosen.
    struct SpriteData {
        platform::Sprite active;
        platform::Sprite passive;
        platform::Sprite selected;
    };

    static inline platform::ClassWideInstance<Skins> instance{};
    PreviewData previewData;
    SpriteData spriteData;
    platform::TemplateOf<SkinItem> skinItemTemplate;
    // Index 0 is the skin chosen on a first start. An index is a stored game's claim on a
    // skin: reordering the table changes what a player owns.
    std::vector<SkinItemConfig> SkinItemConfigs;
    platform::Ref<platform::GameObject> scrollViewContent;
    platform::Template emptyItemTemplate;
    int bottomEmptyItem = 2;  // filler cells after the last skin
    // Index for index with SkinItemConfigs.
    std::vector<platform::Ref<SkinItem>> SkinItems;
    // Raised when a skin is chosen, and once before the shop's first frame, so that the
    // racers redraw their looks. Emptied when the shop is created.
    static inline platform::ClassWide<platform::Callback<>> onChanged;

    using Window::Open;

    // The look of the stored chosen skin; skin 0 for a stored index outside the table,
    // which only a shrunk table can leave behind.
    static platform::Sprite GetPlayerSkin();
    // An opponent look drawn anew at every call. The last entry of the table is never
    // drawn.
    static platform::Sprite GetEnemySkin();
    static SpriteData GetSpriteData();

    // Cells outside the shop's own are never owned and never chosen. With `init` false,
    // Choose and ChangePreview also send their analytics events.
    static bool IsOpened(const SkinItem* cell);
    static void Open(SkinItem* cell);
    static void Choose(SkinItem* cell, bool init);
    static void ChangePreview(SkinItem* cell, bool init);

    // Frames the cells not owned as the balance affords them.
    void LockCheck();
    // Buys the previewed skin, if the balance pays for it, and chooses it.
    void onClick_Buy();

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    static int GetContentI(const SkinItem* cell);
    void Init();
    int storedChoice() const;
};

}  // namespace starhop
