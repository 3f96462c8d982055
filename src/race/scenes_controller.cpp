/*
 * Moves between scenes through the engine, by index in the scene list, and keeps the count of
 * sessions in the settings store. Creation publishes the component as the shared instance.
 */
#include "race/scenes_controller.h"

#include "platform/engine.h"
#include "platform/store/settings_store.h"
#include "services/google_ads.h"

namespace starhop {
namespace {

void reloadActiveScene() {
    platform::Engine& engine = platform::engine();
    engine.loadScene(engine.activeSceneIndex());
}

}  // namespace

void ScenesController::onCreated() {
    instance = this;
}

void ScenesController::onLateFrame() {
    platform::Engine& engine = platform::engine();
    if (!engine.input().keyHeld(platform::Key::Back))
        return;
    // From scene 2 the key leads to scene 1; at scene 0 there is nothing to step back to.
    if (engine.activeSceneIndex() == 0)
        engine.quit();
    else
        engine.loadScene(engine.activeSceneIndex() - 1);
}

void ScenesController::onQuit() {
    SetSession();
}

void ScenesController::Restart(bool showInterstetial) {
    GoogleAds* ads = GoogleAds::instance.get();
    if (showInterstetial && ads && GoogleAds::InterstitialLoaded()) {
        ads->ShowAdmobInterstitial();
        return;
    }
    reloadActiveScene();
}

int ScenesController::GetSession() {
    return platform::engine().store().getInt(saveKey_session, 0);
}

// A store without the key counts as 0, so the first quit writes 1; the saturating sum keeps the
// count from overflowing.
void ScenesController::SetSession() {
    platform::engine().store().setInt(saveKey_session, platform::saturatedAdd(GetSession(), 1));
}

}  // namespace starhop
