#pragma once
// The settings window: the music and sound switches (AudioSettings on its buttons), the
// privacy policy, and a link to the maker's other games on the app store. Its opening and
// that link are reported to analytics.

#include "windows/store_pages.h"
#include "windows/window.h"

namespace starhop {

class Settings : public Window {
public:
    using Window::Open;
    // Also when the window is already open: the press is what is reported.
    void Open() override;
    // The maker's developer page on the app store, from assets/store.json.
    void MoreGame();

protected:
    void onCreated() override;

private:
    StorePages pages_;
};

}  // namespace starhop
