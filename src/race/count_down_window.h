#pragma once
// The pre-race countdown panel: counts down from its number to 1, one number a second of
// real time (so a pause does not stop it), then removes its own scene object. The race
// does not wait for it.

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/text.h"

namespace starhop {

class CountDownWindow : public platform::Component {
public:
    // The number shown; 1 or more in the scene data.
    int currentNumber = 3;
    platform::Ref<platform::Text> currentNumberText;
    // Raised when the count has run out, just before the panel goes.
    platform::Callback<> CountIsFinished;

    // Starts the count. A hidden panel does not count.
    void Execution();

private:
    platform::Routine Count();
    void Show();
};

}  // namespace starhop
