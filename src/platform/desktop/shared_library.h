#pragma once
// A shared library opened at its first use rather than at the program's start, and the
// functions the game calls looked up in it by name (curl_library.h, sqlite_library.h).

#include <dlfcn.h>

#include <string>

#include "platform/loaded.h"

namespace platform {

// The library's handle, kept for the program's life; refused with the loader's message.
inline Loaded<void*> openSharedLibrary(const char* name, const char* what) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Refused{std::string(what) + " cannot be loaded: " + dlerror()};
    return library;
}

// False, with dlerror's message left to read, when the library lacks the function.
template <class Function>
bool findFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace platform
