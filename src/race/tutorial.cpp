#include "race/tutorial.h"

#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {

bool Tutorial::IsActive() {
    return platform::engine().store().getInt(saveKey, 0) == 0;
}

}  // namespace starhop
