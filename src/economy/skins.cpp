/*
 * Keeps which skins are owned and which one is chosen, and draws the shop's cells and preview from
 * that. The lasting state is in the settings store: one key for each bought skin and one for the
 * chosen index. `SkinItems` runs parallel to `SkinItemConfigs`, so a single index serves the
 * table, the cells and the stored keys. Creation builds the cells, the first frame subscribes to
 * balance changes, and a purchase is stored as a whole before the screen follows. The static
 * methods reach the shop through `instance`, which must be set before they are called.
 */
#include "economy/skins.h"

#include <cassert>
#include <optional>
#include <string>

#include "audio/audio_manager.h"
#include "economy/coin_count.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/store/settings_store.h"
#include "race/scenes_controller.h"
#include "services/anal_helper.h"

namespace starhop {
namespace {

Skins& shop() {
    Skins* skins = Skins::instance.get();
    assert(skins && "the shop is asked only in a scene that has one");
    return *skins;
}

// Finds a cell by its address; the position is also its index in the skin table. A cell that is
// not in `SkinItems` gives `std::nullopt`.
std::optional<std::size_t> indexOf(const SkinItem* cell) {
    const auto& cells = shop().SkinItems;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == cell)
            return i;
    return std::nullopt;
}

// Ownership is stored by table index, so reordering the table or inserting an entry before others
// would hand a player's purchases to different skins.
std::string ownedKey(std::size_t index) {
    return std::string(Skins::saveKeyOpened) + std::to_string(index);
}

void send(std::string_view name, const std::string& value) {
    AnalHelper::SendCustomEvent(name, value, false);
}

}  // namespace

void Skins::onCreated() {
    // Set before `Init`, which calls static methods that look the shop up through it.
    instance = this;
    onChanged->clear();
    Init();
}

void Skins::onFirstFrame() {
    // Subscribing waits for the first frame because each coin label empties `onCountChanged` when
    // it is created, which would drop a handler added earlier.
    CoinCount::onCountChanged->add(this, &Skins::LockCheck);
    // Handlers that subscribed after `onCreated` cleared the list may have missed the choice made
    // in `Init`, so it is announced again.
    if (!onChanged->empty())
        onChanged->invoke();
}

void Skins::onDestroyed() {
    // `onCountChanged` is class-wide and outlives this shop, so a handler left in it would refer
    // to a destroyed object.
    CoinCount::onCountChanged->remove(this, &Skins::LockCheck);
}

// Returns an index inside the table whenever the table has entries: a stored 5 with four skins
// gives 0. The store is not corrected here; in a shop with cells, the `Choose` in `Init` then
// writes the 0.
int Skins::storedChoice() const {
    const int stored = platform::engine().store().getInt(saveKeyChoosen, 0);
    if (stored >= 0 && static_cast<std::size_t>(stored) < SkinItemConfigs.size())
        return stored;
    // Only a table that shrank between versions leaves such a choice behind.
    platform::engine().log().error("Skins: the stored " + std::string(saveKeyChoosen) + " " +
                                   std::to_string(stored) + " lies outside the skin table of " +
                                   std::to_string(SkinItemConfigs.size()) +
                                   " skins; skin 0 is chosen instead");
    return 0;
}

void Skins::Init() {
    // Sized even when no cells are built, in which case the entries stay null; `LockCheck` skips
    // those.
    SkinItems.assign(SkinItemConfigs.size(), nullptr);
    const auto chosenIndex = static_cast<std::size_t>(storedChoice());
    if (!skinItemTemplate)
        return;
    platform::GameObject* list = scrollViewContent.get();
    for (std::size_t i = 0; i < SkinItemConfigs.size(); ++i) {
        SkinItem& cell = skinItemTemplate.instantiate(list);
        cell.Initialize(SkinItemConfigs[i].GetData());
        SkinItems[i] = &cell;
    }
    for (int i = 0; i < bottomEmptyItem; ++i)
        platform::instantiate(emptyItemTemplate, list);
    // A separate loop, since `IsOpened` finds a cell through `SkinItems` and so needs it to be
    // entered there first.
    for (const platform::Ref<SkinItem>& cell : SkinItems)
        if (IsOpened(cell.get()))
            cell->Open();
    SkinItem* chosen = SkinItems[chosenIndex].get();
    // `true` marks the set-up, which sends no analytics events for a choice or a preview the
    // player did not make.
    Choose(chosen, true);
    ChangePreview(chosen, true);
    LockCheck();
}

// Reads the store directly and falls back to entry 0 without a log line. It needs only the table,
// so it also works in a scene whose shop builds no cells.
platform::Sprite Skins::GetPlayerSkin() {
    const auto& table = shop().SkinItemConfigs;
    if (table.empty())
        return {};
    const int chosen = platform::engine().store().getInt(saveKeyChoosen, 0);
    const bool inTable = chosen >= 0 && static_cast<std::size_t>(chosen) < table.size();
    return table[inTable ? static_cast<std::size_t>(chosen) : 0].data.content;
}

platform::Sprite Skins::GetEnemySkin() {
    const auto& table = shop().SkinItemConfigs;
    if (table.empty())
        return {};
    // The last entry is the player's alone; with a single entry, that one.
    const int drawn = platform::engine().random().range(0, static_cast<int>(table.size()) - 1);
    return table[static_cast<std::size_t>(drawn)].data.enemy;
}

Skins::SpriteData Skins::GetSpriteData() {
    return shop().spriteData;
}

// An unknown cell gives 0, the same as the first skin. Code that stores something by index uses
// `indexOf` instead, which tells the two apart.
int Skins::GetContentI(const SkinItem* cell) {
    return static_cast<int>(indexOf(cell).value_or(0));
}

bool Skins::IsOpened(const SkinItem* cell) {
    const std::optional<std::size_t> index = indexOf(cell);
    if (!index)
        return false;
    // A free skin has no need of a stored key. Raising its price later would therefore lock it for
    // players who had it.
    if (shop().SkinItemConfigs[*index].data.price == 0)
        return true;
    return platform::engine().store().getInt(ownedKey(*index), 0) != 0;
}

void Skins::Open(SkinItem* cell) {
    const auto& cells = shop().SkinItems;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].get() != cell)
            continue;
        // A purchase has stored the ownership already, with its coins and choice.
        platform::SettingsStore& store = platform::engine().store();
        // The key has to be stored before `ChangePreview` runs, because that asks `IsOpened`
        // whether to show the skin as owned.
        if (store.getInt(ownedKey(i), 0) != 1)
            store.setInt(ownedKey(i), 1);
        cell->Open();
        ChangePreview(cell, false);
    }
}

// Goes through all the cells, so that the one given is marked and every other loses its mark. It
// uses the entries without a null test and so needs a shop that has built its cells.
void Skins::Choose(SkinItem* cell, bool init) {
    Skins& skins = shop();
    if (!init)
        send("EV_CHS_CNT", std::to_string(GetContentI(cell)));
    for (std::size_t i = 0; i < skins.SkinItems.size(); ++i) {
        SkinItem* here = skins.SkinItems[i].get();
        if (here == cell) {
            here->Choose();
            // Every reader takes a missing key for 0, so the store is written only when
            // the choice changes: a scene load that rebuilds the shop writes nothing.
            platform::SettingsStore& store = platform::engine().store();
            if (store.getInt(saveKeyChoosen, 0) != static_cast<int>(i))
                store.setInt(saveKeyChoosen, static_cast<int>(i));
            // Handlers run after the store holds the new choice but before the cells further on
            // are unmarked. They should read the choice from the store, not from the cells' marks.
            if (!onChanged->empty())
                onChanged->invoke();
        } else {
            here->Unchoose();
        }
    }
    skins.LockCheck();
}

void Skins::ChangePreview(SkinItem* cell, bool init) {
    PreviewData& preview = shop().previewData;
    if (!init) {
        send("BTN_CNT", "");
        send("BTN_CNT_CNT", std::to_string(GetContentI(cell)));
    }
    // Remembered for `onClick_Buy`, which buys whatever is in the preview.
    preview.current = cell;
    const std::optional<std::size_t> index = indexOf(cell);
    if (!index)
        return;
    const SkinItemConfig::Data data = shop().SkinItemConfigs[*index].GetData();
    preview.icon->sprite = data.content;
    preview.icon->SetNativeSize();
    preview.price->text = std::to_string(data.price);
    // An owned skin shows `selectedGO` in place of the price plate, so the price colours and the
    // buy button need no update.
    if (IsOpened(cell)) {
        preview.background->gameObject().setActive(false);
        preview.selectedGO->setActive(true);
        return;
    }
    preview.background->gameObject().setActive(true);
    preview.selectedGO->setActive(false);
    // A balance equal to the price is enough. This holds for the moment of the call, and
    // `onClick_Buy` compares the two again for itself.
    const bool affordable = CoinCount::Get() >= data.price;
    preview.price->color = affordable ? preview.activePrice : preview.passivePrice;
    preview.background->color = affordable ? preview.activeBG : preview.passiveBG;
    if (preview.notEnough)
        preview.notEnough->setActive(!affordable);
    if (platform::Button* buy = preview.buy.get())
        buy->drawnDisabled = !affordable;
}

// Runs after every balance change and every choice. Owned cells are left alone; with 100 coins a
// skin at 100 is unlocked and one at 101 is locked.
void Skins::LockCheck() {
    const int balance = CoinCount::Get();
    for (std::size_t i = 0; i < SkinItems.size(); ++i) {
        SkinItem* cell = SkinItems[i].get();
        if (!cell || IsOpened(cell))
            continue;
        if (balance < SkinItemConfigs[i].data.price)
            cell->Lock();
        else
            cell->Unlock();
    }
}

void Skins::onClick_Buy() {
    SkinItem* cell = previewData.current.get();
    const std::optional<std::size_t> index = indexOf(cell);
    if (!index)
        return;
    // Tested before anything is stored, because the wallet has no lower bound of its own at zero
    // and leaves this to whoever spends.
    if (CoinCount::Get() < cell->_price()) {
        AudioManager::Play(AudioManager::SoundType::Button);
        return;
    }
    // Coins, ownership and choice are one purchase: a store that cannot take it all keeps
    // none of it, and the shop stays as it was.
    platform::SettingsStore::Batch purchase;
    CoinCount::Dec(purchase, cell->_price());
    purchase.setInt(ownedKey(*index), 1);
    purchase.setInt(saveKeyChoosen, static_cast<int>(*index));
    if (!platform::engine().store().commit(purchase)) {
        platform::engine().log().error("Skins: the purchase of skin " + std::to_string(*index) +
                                       " could not be stored; no coins were charged");
        return;
    }
    AudioManager::Play(AudioManager::SoundType::Purchase);
    // `Open` finds the ownership already stored and only updates the cell and the preview;
    // `Choose` likewise finds its index stored, then moves the mark and announces the new skin.
    Open(cell);
    Choose(cell, false);
    const std::string bought = std::to_string(*index);
    // The event goes out twice under one name, first with the index alone and then with the
    // session added, such as "3" and "3_12".
    send("EV_OPN_CNT", bought);
    send("EV_OPN_CNT", bought + "_" + std::to_string(ScenesController::GetSession()));
}

}  // namespace starhop
