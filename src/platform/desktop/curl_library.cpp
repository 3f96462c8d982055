#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

#include <string>

namespace platform {
namespace {

// The library's run-time name, which every Debian release since 7.16 has kept.
constexpr const char* kLibrary = "libcurl.so.4";

template <class Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

Loaded<const CurlLibrary*> load() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Refused{std::string("libcurl cannot be loaded: ") + dlerror()};
    static CurlLibrary curl;
    const bool found = find(library, "curl_global_init", curl.globalInit) &&
                       find(library, "curl_easy_init", curl.easyInit) &&
                       find(library, "curl_easy_setopt", curl.easySetopt) &&
                       find(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                       find(library, "curl_easy_strerror", curl.easyStrerror) &&
                       find(library, "curl_easy_cleanup", curl.easyCleanup) &&
                       find(library, "curl_multi_init", curl.multiInit) &&
                       find(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                       find(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                       find(library, "curl_multi_perform", curl.multiPerform) &&
                       find(library, "curl_multi_info_read", curl.multiInfoRead) &&
                       find(library, "curl_multi_poll", curl.multiPoll) &&
                       find(library, "curl_multi_wakeup", curl.multiWakeup) &&
                       find(library, "curl_multi_cleanup", curl.multiCleanup);
    if (!found)
        return Refused{std::string(kLibrary) + " lacks a function the game calls: " + dlerror()};
    if (const CURLcode initialised = curl.globalInit(CURL_GLOBAL_DEFAULT); initialised != CURLE_OK)
        return Refused{std::string("libcurl could not start: ") + curl.easyStrerror(initialised)};
    return &curl;
}

}  // namespace

const Loaded<const CurlLibrary*>& curlLibrary() {
    static const Loaded<const CurlLibrary*> loaded = load();
    return loaded;
}

}  // namespace platform
