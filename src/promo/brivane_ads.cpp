#include "promo/brivane_ads.h"

#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/net/wait_request.h"
#include "platform/net/web_service.h"
#include "promo/brivane_ads_ui.h"

namespace starhop {

std::string BrivaneAds::RequestPath(std::string_view id, std::string_view deviceLanguage) {
    return "/api/startscreen/" + std::string(id) +
           (deviceLanguage == "Russian" ? "/rus/" : "/eng/");
}

void BrivaneAds::onCreated() {
    platform::Engine& engine = platform::engine();
    // The scene that holds the loader comes back with every race. The copy of a reload
    // stands down, so that the offer is asked for once a run and a failure never retried.
    if (BrivaneAds* first = instance.get(); first && first != this) {
        gameObject().setActive(false);
        engine.destroy(gameObject());
        return;
    }
    instance = this;
    engine.keepAlive(gameObject());
}

void BrivaneAds::onFirstFrame() {
    startRoutine(LoadBrivaneAds());
}

platform::Routine BrivaneAds::LoadBrivaneAds() {
    platform::Engine& engine = platform::engine();
    platform::WebService* web = engine.web();
    if (!web || web->config().promoBaseUrl.empty()) {
        engine.log().info("cross-promotion: no offer service is configured; no offer is asked for");
        co_return;
    }
    const std::string& id = BrivaneId.empty() ? web->config().BrivaneId : BrivaneId;
    if (id.empty()) {
        engine.log().error("cross-promotion: no BrivaneId is configured; no offer is asked for");
        co_return;
    }
    const std::string url =
        web->config().promoBaseUrl + RequestPath(id, engine.device().language());
    auto request = web->getText(url);
    co_await platform::WaitRequest{request};
    if (!request->succeeded()) {
        engine.log().error("WWW Error: " + request->error());
        co_return;
    }
    BrivaneAdsUI::dataWWW = request->text();
}

}  // namespace starhop
