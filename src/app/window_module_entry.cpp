// What the window module offers the program that loads it (app/window_module.h).

#include "app/desktop.h"
#include "app/window_module.h"
#include "platform/sdl/picture.h"

extern "C" {
// The one symbol the loader looks up, unmangled.
extern const starhop::app::WindowModule starhop_window_module;
const starhop::app::WindowModule starhop_window_module{
    .runDesktop = &starhop::app::runDesktop,
    .runScreenshot = &starhop::app::runScreenshot,
    .pictureDecodeError = &platform::sdl::pictureDecodeError,
};
}
