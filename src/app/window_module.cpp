#include "app/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

extern "C" {
// Defined when the window's code is linked into this program; null when it is the module's.
extern const starhop::app::WindowModule starhop_window_module __attribute__((weak));
}

namespace starhop::app {
namespace {

constexpr const char* kModuleFile = "starhop-window.so";
constexpr const char* kEntry = "starhop_window_module";

platform::Loaded<const WindowModule*> load() {
    if (&starhop_window_module != nullptr)
        return &starhop_window_module;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return platform::Refused{"the window module: where this program lies is unknown (" +
                                 error.message() + ")"};
    const std::filesystem::path file = program.parent_path() / kModuleFile;
    // Bound at once, so that a missing library is told here rather than at its first call.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return platform::Refused{"the window module cannot be loaded: " + std::string(dlerror())};
    const auto* entry = static_cast<const WindowModule*>(dlsym(module, kEntry));
    if (!entry)
        return platform::Refused{"the window module " + file.string() + " has no " + kEntry};
    return entry;
}

}  // namespace

const platform::Loaded<const WindowModule*>& windowModule() {
    static const platform::Loaded<const WindowModule*> loaded = load();
    return loaded;
}

}  // namespace starhop::app
