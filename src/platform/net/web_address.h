#pragma once
// What the engine takes for a web address: an http or https address of printable ASCII
// without spaces, with a host. Addresses reach us from files, options and web answers, so
// nothing else is ever handed to the network or to the system.

#include <string>
#include <string_view>

namespace platform {

bool isWebAddress(std::string_view url);

// How a log line shows an address from outside: anything unprintable as "?", and cut short.
std::string shownAddress(std::string_view url);

}  // namespace platform
