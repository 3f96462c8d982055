#include "promo/brivane_ads_ui.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "localization/unicode_text.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/net/links.h"
#include "platform/net/wait_request.h"
#include "platform/net/web_service.h"
#include "platform/outside_limits.h"

namespace starhop {
namespace {

constexpr std::size_t kLongestCaption = 200;  // characters

// Discarded when the answer is not JSON, or nests too deep to be an offer.
nlohmann::json parseOffer(const std::string& text) {
    if (platform::jsonNestingFault(text))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

// A member that is absent or not a string gives nullopt, so one bad member does not cost the offer
// its others.
std::optional<std::string> textMember(const nlohmann::json& offer, const char* key) {
    if (!offer.is_object())
        return std::nullopt;
    auto it = offer.find(key);
    if (it == offer.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

void BrivaneAdsUI::onFirstFrame() {
    ButtonImage->gameObject().setActive(false);
    AD->gameObject().setActive(false);
    Name->text.clear();
    startRoutine(GetData());
    startRoutine(ChangeScale());
}

void BrivaneAdsUI::Open() {
    Window::Open(1.0f);
}

void BrivaneAdsUI::SetData() {
    const nlohmann::json offer = parseOffer(dataWWW);
    // A start screen shows a line or two; laying out a caption of a whole answer would
    // hold the window still for seconds.
    const std::string caption = textMember(offer, "caption").value_or("");
    Name->text = platform::firstCharacters(caption, kLongestCaption);
    URL = textMember(offer, "url");
    startRoutine(LoadImage(textMember(offer, "image").value_or("")));
}

void BrivaneAdsUI::OnClick_BrivaneLink() {
    if (URL)
        platform::openLink(platform::engine(), *URL);
    Close();
}

platform::Routine BrivaneAdsUI::GetData() {
    while (dataWWW->empty())
        co_await platform::NextFrame{};
    if (const std::optional<std::string> fault = platform::jsonNestingFault(dataWWW.get())) {
        platform::engine().log().error("cross-promotion: the offer's answer is " + *fault +
                                       "; nothing is shown");
        co_return;
    }
    if (parseOffer(dataWWW).is_discarded()) {
        platform::engine().log().error("cross-promotion: the offer is not JSON; nothing is shown");
        co_return;
    }
    SetData();
}

// Takes the address by value, so that the routine owns a copy while it waits; the caller's string
// is a temporary.
platform::Routine BrivaneAdsUI::LoadImage(std::string imageURL) {
    platform::Engine& engine = platform::engine();
    std::string error = "this run has no web service";
    if (platform::WebService* web = engine.web()) {
        auto request = web->getPicture(imageURL);
        co_await platform::WaitRequest{request};
        error = request->error();
        if (request->succeeded())
            ButtonImage->sprite = request->picture();
    }
    if (!error.empty())
        engine.log().error("WWW Error: " + error);
    // Runs after a failure too: the button then appears with the sprite it already had.
    ButtonImage->gameObject().setActive(true);
    AD->gameObject().setActive(true);
    Image->sprite = ButtonImage->sprite;
}

platform::Routine BrivaneAdsUI::ChangeScale() {
    for (;;) {
        // A triangle wave: up from 0 to 1 and back down, each half in 1/scaleSpeed seconds.
        platform::Engine& engine = platform::engine();
        // At a scaleSpeed of 2 and a time of 0.75 the cycle is 1.5, on the way down, so the phase
        // is 2 - 1.5 = 0.5.
        const double cycle = std::fmod(engine.clock().scaledTime * scaleSpeed, 2.0);
        // With reduced motion the picture holds still at the middle of its pulse.
        const float phase = engine.presentation().reduceMotion
                                ? 0.5f
                                : static_cast<float>(cycle <= 1 ? cycle : 2 - cycle);
        const float s = ScaleCurve.Evaluate(phase);
        ButtonImage->transform().setLocalScale({s, s, s});
        // Hands control back until the next frame; without it this endless loop would hang the
        // game.
        co_await platform::NextFrame{};
    }
}

}  // namespace starhop
