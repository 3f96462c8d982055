#include "economy/coin_count.h"

#include <cassert>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {

int CoinCount::Get() {
    return platform::engine().store().getInt(saveKey, 0);
}

void CoinCount::Add(int value) {
    Change(value);
}

void CoinCount::Dec(int value) {
    Change(-static_cast<long long>(value));
}

void CoinCount::Change(long long by) {
    platform::Engine& engine = platform::engine();
    // The balance is a 32-bit store value: past its range it wraps as that value does,
    // rather than overflowing here.
    const auto balance = static_cast<std::int32_t>(static_cast<std::uint32_t>(Get() + by));
    engine.store().setInt(saveKey, balance);
    if (engine.tracing())
        engine.trace("coins", {{"balance", balance}});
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
