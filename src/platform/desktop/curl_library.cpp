/*
 * Opens libcurl at run time and fills one table with the functions the game uses. The public
 * function runs load once and keeps its outcome, a pointer to the table or the reason for refusal.
 * Callers reach curl through that table, so the program can start without the library.
 */
#include "platform/desktop/curl_library.h"

#include <string>

#include "platform/desktop/shared_library.h"

namespace platform {
namespace {

// The library's run-time name, which every Debian release since 7.16 has kept.
constexpr const char* kLibrary = "libcurl.so.4";

Loaded<const CurlLibrary*> load() {
    const Loaded<void*> opened = openSharedLibrary(kLibrary, "libcurl");
    if (!opened)
        return Refused{opened.error()};
    void* library = *opened;
    // Static because the returned pointer must stay valid after load ends.
    static CurlLibrary curl;
    // The chain stops at the first function not found, so dlerror is read straight after that
    // lookup.
    const bool found = findFunction(library, "curl_global_init", curl.globalInit) &&
                       findFunction(library, "curl_easy_init", curl.easyInit) &&
                       findFunction(library, "curl_easy_setopt", curl.easySetopt) &&
                       findFunction(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                       findFunction(library, "curl_easy_strerror", curl.easyStrerror) &&
                       findFunction(library, "curl_easy_cleanup", curl.easyCleanup) &&
                       findFunction(library, "curl_multi_init", curl.multiInit) &&
                       findFunction(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                       findFunction(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                       findFunction(library, "curl_multi_perform", curl.multiPerform) &&
                       findFunction(library, "curl_multi_info_read", curl.multiInfoRead) &&
                       findFunction(library, "curl_multi_poll", curl.multiPoll) &&
                       findFunction(library, "curl_multi_wakeup", curl.multiWakeup) &&
                       findFunction(library, "curl_multi_cleanup", curl.multiCleanup);
    if (!found)
        return Refused{std::string(kLibrary) + " lacks a function the game calls: " + dlerror()};
    // Global initialisation has to succeed before any handle is made.
    if (const CURLcode initialised = curl.globalInit(CURL_GLOBAL_DEFAULT); initialised != CURLE_OK)
        return Refused{std::string("libcurl could not start: ") + curl.easyStrerror(initialised)};
    return &curl;
}

}  // namespace

const Loaded<const CurlLibrary*>& curlLibrary() {
    // Concurrent first callers wait for one load. A refusal is kept as well, so later calls do not
    // try again.
    static const Loaded<const CurlLibrary*> loaded = load();
    return loaded;
}

}  // namespace platform
