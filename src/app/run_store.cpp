#include "app/run_services.h"
#include "platform/dev_log.h"

namespace starhop::app {

RunStore playOnMemoryStore(platform::DevLog& log, const std::string& why, bool inUse) {
    // The game is still worth playing: only what it would keep is lost, and the player
    // hears so before spending coins that will not last.
    log.error(why + "; this run plays on a memory store and keeps nothing");
    RunStore instead = RunStore::of(std::make_unique<platform::MemoryStore>());
    instead.notice = inUse ? "The game is already running: progress of this run will not be kept."
                           : "The game cannot save here: progress of this run will not be kept.";
    return instead;
}

}  // namespace starhop::app
