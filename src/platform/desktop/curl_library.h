#pragma once
// libcurl, loaded when the first web request is made rather than when the program starts:
// curl brings TLS, Kerberos, LDAP, SSH and a dozen more libraries along, which most runs
// (every headless QA run without an offer service) never use. One table of the functions the
// web service calls, filled once.

#include <curl/curl.h>

#include "platform/loaded.h"

namespace platform {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_multi_cleanup) multiCleanup;
};

// Loaded and initialised (curl_global_init) once, on the first call from any thread; refused
// with the loader's message when libcurl or one of its functions is missing.
const Loaded<const CurlLibrary*>& curlLibrary();

}  // namespace platform
