/*
 * Makes CoinCount known to scene data by name, with its label reference and its click operation,
 * and refuses a component whose count is empty, so a label without its text is reported.
 */
#include "economy/coin_registration.h"

#include <string>

#include "economy/coin_count.h"
#include "platform/scene/component_registry.h"

namespace starhop {

void registerCoinComponents(platform::ComponentRegistry& registry) {
    registry.component<CoinCount>("CoinCount")
        .field("count", &CoinCount::count)
        .operation("onClick_Add", &CoinCount::onClick_Add)
        .check([](const CoinCount& label) -> platform::Refusal {
            if (label.count)
                return std::nullopt;
            return std::string("count must name the text label that shows the balance");
        });
}

}  // namespace starhop
