#pragma once
// The hand and the tap ring of a lesson hint, which show where and when to tap: the hand
// presses down and a ring spreads from its fingertip and fades, over and over. It runs in
// real time, since the first hint stands while the game is frozen. With `whenClear` it
// taps only while the player's racer stands and its way to the next point is clear of the
// orbiting obstacles, as the computer racers look for it; otherwise the hand waits, dimmed,
// and the ring is gone: the moment to tap is the gap. While a window holds the world still
// it shows neither; while a window stands over the race (a win, a last chance, the pause)
// nothing of the hint shows, its text included, since the race it speaks of is behind.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui/image.h"

namespace starhop {

class TapCue : public platform::Component {
public:
    platform::Ref<platform::Image> hand;
    platform::Ref<platform::Image> ring;  // centred on the hand's fingertip
    float period = 1.1f;                  // seconds of real time from one tap to the next
    float press = 36;                     // how far the hand goes down, in reference units
    float ringGrowth = 2.2f;              // the ring's size when it has spread, times its own
    bool whenClear = false;
    int layer = 0;  // the obstacles' layers

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFrame() override;

private:
    bool timeToTap() const;
    void show(float phase, bool tapping);
    void showHint(bool shown);

    platform::Vec3 handAt_;
    platform::Vec2 ringSize_;
    platform::Color handColour_;
    platform::Color ringColour_;
    float time_ = 0;
    bool hintShown_ = true;
};

}  // namespace starhop
