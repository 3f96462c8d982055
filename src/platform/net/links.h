#pragma once
// Links that the game asks the system to open. They may come from a web answer, so only
// web pages (http, https) and the app store's own pages ("market://") are ever opened;
// anything else is refused with a developer-log line.

#include <string>
#include <string_view>

namespace platform {

class Engine;

bool isOpenableLink(std::string_view url);

// Asks the device to open the link, when it is one to open; the trace says `open_url`.
// False when it was refused.
bool openLink(Engine& engine, const std::string& url);

}  // namespace platform
