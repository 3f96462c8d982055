#include "economy/skins.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/store/settings_store.h"

namespace starhop {
namespace {

const Skins& shop() {
    const Skins* skins = Skins::instance->get();
    assert(skins && "looks are asked for only in a scene with the shop");
    return *skins;
}

}  // namespace

void Skins::onCreated() {
    instance = platform::Ref<Skins>(this);
    onChanged->clear();
}

void Skins::onFirstFrame() {
    if (!onChanged->empty())
        onChanged->invoke();
}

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
    const int drawn = platform::engine().random().range(0, static_cast<int>(table.size()) - 1);
    return table[static_cast<std::size_t>(drawn)].data.enemy;
}

}  // namespace starhop
