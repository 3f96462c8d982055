#include "windows/win.h"

#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {

int Win::GetWinKatka() {
    return platform::engine().store().getInt(saveKey_winkatka, 0);
}

void Win::onCreated() {
    instance = platform::Ref<Win>(this);
}

void Win::OnWin(int finished) {
    place_ = finished + 1;
}

}  // namespace starhop
