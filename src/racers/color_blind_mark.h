#pragma once
// A shape that tells a racer or an obstacle apart without its colour: the picture of an
// object beneath it (a heart for the player, a triangle, square, diamond or cross for the
// computer racers, a bright outline for an obstacle). It is drawn only with colour-blind
// assistance on, and only while its parent's own picture is shown (a computer racer not
// yet connected, a player who has just exploded); it stays upright whichever way the
// racer points, so that a square never turns into a diamond. The mini-map draws each
// racer's icon in the shape of its mark (MiniMap).

#include <memory>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene/sprite.h"

namespace platform {
class SpriteRenderer;
}

namespace starhop {

class ColorBlindMark : public platform::Component {
public:
    // The mark's picture beneath the racer, if it has one.
    static const platform::Sprite* Of(const platform::GameObject& racer);

protected:
    void onLateFrame() override;

private:
    // With the assistance off, as it mostly is, a mark stays hidden without a late step: one
    // routine for all of them wakes them in the first frame in which it is shown.
    static void WatchForTheAssistance();
    static platform::Routine WakeOnceShown(std::shared_ptr<char> life);
    static inline platform::ClassWide<platform::RoutineHandle> watching{};

    // Every obstacle carries a mark, so the pictures are looked up once, not every frame; the
    // parent's again whenever the mark finds itself under another object.
    platform::SpriteRenderer* picture_ = nullptr;  // on the mark's own object, which owns it
    const platform::GameObject* parentSeen_ = nullptr;
    platform::Ref<platform::SpriteRenderer> parentPicture_;
};

}  // namespace starhop
