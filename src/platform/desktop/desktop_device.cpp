/*
 * Starts the opener program with an accepted link as its argument and returns without waiting for
 * it; refused links and failed starts become error lines in the log.
 */
#include "platform/desktop/desktop_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/dev_log.h"
#include "platform/net/links.h"

extern char** environ;

namespace platform {

void DesktopDevice::openUrl(const std::string& url) {
    if (!isOpenableLink(url)) {
        log_.error("links: the desktop opens only http, https and market:// links");
        return;
    }
    // Copies, because argv takes pointers to mutable characters.
    std::string program = opener;
    std::string link = url;
    std::vector<char*> argv = {program.data(), link.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself rather than setting errno.
    const int failed =
        ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        log_.error("links: cannot start " + opener + ": " + std::strerror(failed));
        return;
    }
    // The opener hands the link over and ends; nobody waits for it but this.
    std::thread([child] {
        // Without this wait the ended child would stay a zombie for as long as the game runs.
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
}

}  // namespace platform
