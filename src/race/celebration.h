#pragma once
// The celebration of the lesson's finish on the win window: rays that burst open behind
// the place and then breathe, in real time, as long as the window stands open. The scene
// shows it only in a tutorial race.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui/image.h"

namespace starhop {

class Celebration : public platform::Component {
public:
    platform::Ref<platform::Image> rays;
    float burst = 0.6f;    // seconds of real time to open
    float period = 2.4f;   // seconds of one breath
    float breath = 0.08f;  // how much the rays grow and shrink, a fraction of their size

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFrame() override;

private:
    void show();

    platform::Vec2 size_;
    platform::Color colour_;
    float time_ = 0;
};

}  // namespace starhop
