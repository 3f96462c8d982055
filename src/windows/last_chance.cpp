#include "windows/last_chance.h"

namespace starhop {

void LastChance::onCreated() {
    instance = platform::Ref<LastChance>(this);
}

void LastChance::Open() {
    Open(1.0f);
}

}  // namespace starhop
