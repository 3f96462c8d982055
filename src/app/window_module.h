#pragma once
// The window's half of the program: SDL2 with its image, font and mixer libraries, and the
// runs that draw (the window and --screenshot). The program loads it only when a run needs
// it, so a headless run starts without the dozens of libraries that SDL pulls in (sound
// servers, X11, Wayland, image codecs). It is built as starhop-window.so beside the program;
// a program that links the window's code itself (the tests) uses that instead.

#include <string>
#include <string_view>

#include "app/desktop.h"
#include "app/options.h"
#include "platform/loaded.h"

namespace starhop::app {

struct WindowModule {
    int (*runDesktop)(const Options& options, const DesktopOptions& desktop);
    int (*runScreenshot)(const Options& options, const DesktopOptions& desktop);
    // Empty when the bytes decode as the window would draw them, else SDL_image's reason.
    std::string (*pictureDecodeError)(std::string_view bytes);
};

// Loaded once, on the first call; refused with the loader's message when the module or one
// of its libraries cannot be loaded.
const platform::Loaded<const WindowModule*>& windowModule();

}  // namespace starhop::app
