#pragma once
// The headless run: the game without a window at a fixed virtual frame rate, driven by a
// script and observed through the trace. Our QA tool.

#include "app/options.h"

namespace starhop::app {

// Runs to the end asked for; returns the program's exit code. Errors go to stderr.
int runHeadless(const Options& options);

}  // namespace starhop::app
