#pragma once
// How long the program has been running, as the system counts it from the moment the process
// began, the loading of its libraries included: on Linux to the kernel's clock tick (a
// hundredth of a second on most machines); none where the system does not say.

#include <optional>

namespace platform::sdl {

std::optional<double> processAgeSeconds();

}  // namespace platform::sdl
