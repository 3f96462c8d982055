#include "racers/color_blind_mark.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "windows/accessibility.h"

namespace starhop {

const platform::Sprite* ColorBlindMark::Of(const platform::GameObject& racer) {
    for (const ColorBlindMark* mark : racer.getComponentsInChildren<ColorBlindMark>(true))
        if (const auto* picture = mark->getComponent<platform::SpriteRenderer>())
            return &picture->sprite;
    return nullptr;
}

void ColorBlindMark::onLateFrame() {
    if (!picture_)
        picture_ = getComponent<platform::SpriteRenderer>();
    if (!picture_)
        return;
    // With the assistance off every mark is hidden whatever its parent shows, and a hidden
    // mark need not stand upright: it does again in the first frame in which it is shown,
    // before it is drawn. Nothing but a mark shows its picture, so it rests until then.
    if (!Accessibility::colorBlindAssistShown) {
        picture_->visible = false;
        restLateFrame();
        WatchForTheAssistance();
        return;
    }
    const platform::GameObject* parent = transform().parent();
    if (parent != parentSeen_ || !parentPicture_) {
        parentSeen_ = parent;
        parentPicture_ = parent ? parent->getComponent<platform::SpriteRenderer>() : nullptr;
    }
    const platform::SpriteRenderer* parentPicture = parentPicture_.get();
    picture_->visible = !parentPicture || parentPicture->visible;
    // Upright is the parent's turn undone. Most marks stand so already (an obstacle never
    // turns), and setting the rotation they have would only make their world values stale.
    const float upright = parent ? 0.0f - parent->transform().rotationZ() : 0.0f;
    if (transform().localRotationZ() != upright)
        transform().setLocalRotationZ(upright);
}

void ColorBlindMark::WatchForTheAssistance() {
    if (watching->running())
        return;
    // The routine holds its own life: it outlives the marks and the scene that started it.
    auto life = std::make_shared<char>();
    watching = platform::engine().routines().start(WakeOnceShown(life), life);
}

platform::Routine ColorBlindMark::WakeOnceShown(std::shared_ptr<char> /*life*/) {
    co_await platform::WaitUntil{[] { return Accessibility::colorBlindAssistShown.get(); }};
    platform::engine().forEachComponent<ColorBlindMark>(
        [](ColorBlindMark& mark) { mark.wakeLateFrame(); }, true);
}

}  // namespace starhop
