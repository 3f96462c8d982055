// starhop-ui-map: where the race scene draws what a player presses, for the end-to-end
// tests, which click there as a person would. For a screen of WIDTH×HEIGHT pixels it prints
// one JSON object: every button with the handlers bound to it, the toggles (with the
// "Type.field" names given on the command line that hold them), the tap area and the
// full-screen ad's card and close button, each rectangle as [x, y, w, h] in pixels from the
// top left. Hidden windows are laid out as if shown, by the engine's own layout, so the
// positions follow the scene data.
//
//     starhop-ui-map 540 960 PrivacyPolicy.AgreeTggl

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_components.h"
#include "platform/game_object.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ad_card.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_layout.h"
#include "support/test_engine.h"

namespace {

using nlohmann::ordered_json;
using platform::PixelRect;

ordered_json rectOf(const PixelRect& r) {
    return ordered_json::array({r.x, r.y, r.w, r.h});
}

bool readSide(std::string_view text, int& side) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc() && end == text.data() + text.size() && side > 0 && side <= 8192;
}

ordered_json map(platform::Engine& engine, int width, int height,
                 const std::vector<std::string>& toggleFields) {
    const platform::UiLayout layout =
        platform::layoutUi(engine, width, height, {.includeInactive = true});
    ordered_json buttons = ordered_json::array();
    ordered_json toggles = ordered_json::array();
    ordered_json tapArea;
    for (const auto& element : layout.elements) {
        const platform::GameObject& object = *element.object;
        if (const auto* button = object.getComponent<platform::Button>()) {
            ordered_json bound = ordered_json::array();
            for (const auto& binding : button->onClick)
                bound.push_back({{"handler", binding.handler()}, {"arg", binding.argument()}});
            buttons.push_back(
                {{"object", object.name()}, {"bindings", bound}, {"rect", rectOf(element.pixels)}});
        }
        if (const auto* toggle = object.getComponent<platform::Toggle>()) {
            ordered_json heldIn = ordered_json::array();
            for (const std::string& field : toggleFields)
                if (platform::findToggleHeldIn(engine, field) == toggle)
                    heldIn.push_back(field);
            toggles.push_back(
                {{"object", object.name()}, {"fields", heldIn}, {"rect", rectOf(element.pixels)}});
        }
        if (object.getComponent<platform::TapArea>() && tapArea.is_null())
            tapArea = rectOf(element.pixels);
    }
    const platform::AdCardLayout ad = platform::layoutAdCard(width, height);
    return {{"width", width},
            {"height", height},
            {"buttons", buttons},
            {"toggles", toggles},
            {"tapArea", tapArea},
            {"adCard", rectOf(ad.card)},
            {"adClose", rectOf(ad.closeButton)}};
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    if (argc < 3 || !readSide(argv[1], width) || !readSide(argv[2], height)) {
        std::cerr << "usage: starhop-ui-map WIDTH HEIGHT [Type.field ...]  (sides 1 to 8192)\n";
        return 2;
    }
    std::vector<std::string> toggleFields(argv + 3, argv + argc);

    // A player who has seen the lesson and accepted the policy: no window is up, and every
    // hidden one is laid out as if shown anyway.
    testing_support::TestEngine run{{{"saveKey", 1}, {"PrivacyAgree_SaveKey", 1}}, false};
    platform::Assets assets;
    platform::ComponentRegistry registry;
    starhop::app::registerGameComponents(registry);
    platform::SceneLoader loader{assets, registry};
    for (const std::string& field : toggleFields) {
        if (!platform::isToggleField(field)) {
            std::cerr << "starhop-ui-map: no toggle field is called " << field << "\n";
            return 2;
        }
    }
    loader.install(*run);
    run->loadScene(0);
    run.frames(1);
    std::cout << map(*run, width, height, toggleFields).dump() << "\n";
    return 0;
}
