/*
 * Describes the two promotion components to the registry: the names under which scene data sets
 * their fields, the one operation offered by name, and a check of the values. A check returns
 * nothing to accept a component, or a text that says what is wrong, and stops at the first fault
 * it finds.
 */
#include "promo/promo_registration.h"

#include <cmath>

#include "platform/curve.h"
#include "platform/net/web_config.h"
#include "promo/brivane_ads.h"
#include "promo/brivane_ads_ui.h"
#include "windows/window.h"

namespace starhop {

using platform::Refusal;

void registerPromoComponents(platform::ComponentRegistry& registry) {
    registry.component<BrivaneAds>("BrivaneAds")
        .field("BrivaneId", &BrivaneAds::BrivaneId)
        .check([](const BrivaneAds& ads) -> Refusal {
            // It goes into the request path as it stands.
            if (!ads.BrivaneId.empty() && !platform::isBrivaneId(ads.BrivaneId))
                return "BrivaneId must be a GUID of 36 characters, 8-4-4-4-12 hexadecimal "
                       "digits, or empty for the one of assets/web.json; got \"" +
                       ads.BrivaneId + "\"";
            return std::nullopt;
        });
    // The offer's link and the cached answer are not offered as fields, since they come from the
    // service while the game runs.
    registry.component<BrivaneAdsUI>("BrivaneAdsUI")
        .base<Window>()
        .field("Name", &BrivaneAdsUI::Name)
        .field("Image", &BrivaneAdsUI::Image)
        .field("ButtonImage", &BrivaneAdsUI::ButtonImage)
        .field("AD", &BrivaneAdsUI::AD)
        .field("ScaleCurve", &BrivaneAdsUI::ScaleCurve)
        .field("scaleSpeed", &BrivaneAdsUI::scaleSpeed)
        .operation("OnClick_BrivaneLink", &BrivaneAdsUI::OnClick_BrivaneLink)
        .check([](const BrivaneAdsUI& ui) -> Refusal {
            if (!ui.Name || !ui.AD)
                return std::string("Name and AD must name the caption and marker labels");
            if (!ui.Image || !ui.ButtonImage)
                return std::string("Image and ButtonImage must name the two pictures");
            if (ui.ScaleCurve.empty())
                return std::string("ScaleCurve needs at least one key");
            // Written as a negated comparison so that a value that is not a number is refused too;
            // the second test refuses infinity. 0 passes and holds the pulse at one phase.
            if (!(ui.scaleSpeed >= 0) || !std::isfinite(ui.scaleSpeed))
                return std::string("scaleSpeed must be a number of 0 or more");
            return std::nullopt;
        });
}

}  // namespace starhop
