#pragma once
// The coin wallet: the player's one currency, a signed balance in the settings store with
// no bounds of its own but those of an int (spenders check it first), and the component
// behind every coin label. Every change is written at once and then announced through
// onCountChanged, so a handler always reads the new balance.
//
// Each label empties onCountChanged when it is created and subscribes before its first
// step: at a scene load that leaves only the new scene's handlers. A label activated later
// drops whatever subscribed before it until the next load.

#include <string_view>

#include "platform/callback.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

namespace starhop {

class CoinCount : public platform::Component {
public:
    static constexpr std::string_view saveKey = "CoinCountSaveKey";

    // Shows the balance in decimal, a minus sign when it is negative.
    platform::Ref<platform::Text> count;
    static inline platform::ClassWide<platform::Callback<>> onCountChanged;

    // A negative value lowers the balance; a change by 0 is still announced. The balance
    // stops at the ends of the int range. A change the store cannot take changes nothing.
    static void Add(int value);
    static void Dec(int value);
    static int Get();
    // The same as part of a larger change (a purchase, a finish): the balance is stored
    // with the change's other keys and announced once they are all stored.
    static void Add(platform::SettingsStore::Batch& change, int value);
    static void Dec(platform::SettingsStore::Batch& change, int value);

    // For buttons that grant coins; the amount is the button's.
    void onClick_Add(int value);

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    static void Change(platform::SettingsStore::Batch& change, long long by);
    static void Announce();
    void UpdateUI();
};

}  // namespace starhop
