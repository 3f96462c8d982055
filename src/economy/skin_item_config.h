#pragma once
// One entry of the skin table: what the player's racer wears, what a computer racer that
// draws this entry wears, and the price in coins.

#include "platform/scene/sprite.h"

namespace starhop {

struct SkinItemConfig {
    struct Data {
        platform::Sprite content;  // the player's look, in the shop and on the racer
        platform::Sprite enemy;    // a computer racer's look
        int price = 0;             // 0: owned from the start
    };

    Data data;

    Data GetData() const { return data; }
};

}  // namespace starhop
