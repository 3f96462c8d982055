/*
 * Reads and changes the stored coin balance and keeps the coin labels in step with it. Every Add
 * and Dec ends in Change, which puts the new balance into a batch together with Announce, the step
 * that traces it and calls the subscribed labels.
 */
#include "economy/coin_count.h"

#include <cassert>
#include <string>

#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {

int CoinCount::Get() {
    return platform::engine().store().getInt(saveKey, 0);
}

void CoinCount::Add(int value) {
    platform::SettingsStore::Batch change;
    Add(change, value);
    (void)platform::engine().store().commit(change);
}

void CoinCount::Dec(int value) {
    platform::SettingsStore::Batch change;
    Dec(change, value);
    (void)platform::engine().store().commit(change);
}

void CoinCount::Add(platform::SettingsStore::Batch& change, int value) {
    Change(change, value);
}

void CoinCount::Dec(platform::SettingsStore::Batch& change, int value) {
    // Widened before the sign is turned, since the lowest int has no positive counterpart in an
    // int.
    Change(change, -static_cast<long long>(value));
}

void CoinCount::Change(platform::SettingsStore::Batch& change, long long by) {
    // Get() reads the store, not the batch, so a batch has room for one coin change: from 10, +5
    // and then +3 work out as 15 and 13.
    change.setInt(saveKey, platform::saturatedAdd(Get(), by));
    change.onStored(&CoinCount::Announce);
}

void CoinCount::Announce() {
    platform::Engine& engine = platform::engine();
    if (engine.tracing())
        engine.trace("coins", {{"balance", Get()}});
    onCountChanged->invoke();
}

void CoinCount::onClick_Add(int value) {
    Add(value);
}

void CoinCount::onCreated() {
    onCountChanged->clear();
}

void CoinCount::onFirstFrame() {
    onCountChanged->add(this, &CoinCount::UpdateUI);
    // Fills this label without waiting for a change; labels already subscribed are refreshed too.
    onCountChanged->invoke();
}

void CoinCount::onDestroyed() {
    onCountChanged->remove(this, &CoinCount::UpdateUI);
}

void CoinCount::UpdateUI() {
    assert(count && "the scene data was checked to give every coin label its text");
    count->text = std::to_string(Get());
}

}  // namespace starhop
