#pragma once
// A click on a button of the run's scene, as a player's finger makes it.

#include <string_view>

#include "support/test_engine.h"

namespace testing_support {

// Clicks the shown button bound to the handler and runs the frame that takes the click in.
// The test fails when no such button is shown or the input gate refuses the click.
void pressButton(TestEngine& run, std::string_view handler);

}  // namespace testing_support
