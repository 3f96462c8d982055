/*
 * Looks a button up by its handler, presses it through the engine's input and runs one frame.
 */
#include "support/press_button.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui/button.h"

namespace testing_support {

// A failed ASSERT_ returns from this function only, so the caller's next lines still run.
void pressButton(TestEngine& run, std::string_view handler) {
    platform::Button* button = platform::findButtonBoundTo(*run, handler);
    ASSERT_NE(button, nullptr) << handler;
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << handler;
    const platform::InputRefusal refusal = run->input().press(*button);
    ASSERT_EQ(refusal, platform::InputRefusal::None)
        << handler << ": " << platform::describe(refusal);
    run.frames(1);
}

}  // namespace testing_support
