#include "app/run_services.h"
#include "platform/dev_log.h"

namespace starhop::app {

RunStore playOnMemoryStore(platform::DevLog& log, const std::string& why, const char* noticeKey) {
    // The game is still worth playing: only what it would keep is lost, and the player
    // hears so before spending coins that will not last.
    log.error(why + "; this run plays on a memory store and keeps nothing");
    RunStore instead = RunStore::of(std::make_unique<platform::MemoryStore>());
    instead.noticeKey = noticeKey;
    return instead;
}

}  // namespace starhop::app
