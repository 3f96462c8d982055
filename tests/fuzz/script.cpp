// The runner's script on a file of the fuzzer's, with the names of the game's own
// handlers and toggles, as a run checks it before its first frame.

#include <cstddef>
#include <cstdint>

#include "app/game_components.h"
#include "app/script.h"
#include "fuzz_support.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/toggle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const starhop::app::ScriptNames names = [] {
        static platform::ComponentRegistry registry;
        starhop::app::registerGameComponents(registry);
        return starhop::app::ScriptNames{
            .isHandler = [](std::string_view name) { return registry.hasHandler(name); },
            .isToggle = [](std::string_view name) { return platform::isToggleField(name); },
        };
    }();
    static_cast<void>(starhop::app::parseScript(fuzzing::textOf(data, size), "fuzz.json", names));
    return 0;
}
