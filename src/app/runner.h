#pragma once
// The headless run: the game without a window at a fixed virtual frame rate, driven by a
// script and observed through the trace. Our QA tool.

#include <chrono>
#include <string>

#include "app/options.h"

namespace starhop::app {

// Runs to the end asked for; returns the program's exit code. Errors go to stderr.
int runHeadless(const Options& options);

// What --frame-time prints once the run has ended: its frames and the time they took, in
// all and a frame, as measured inside this process.
std::string frameTimeLine(long frames, std::chrono::steady_clock::duration took);

}  // namespace starhop::app
