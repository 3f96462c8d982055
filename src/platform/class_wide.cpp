#include "platform/class_wide.h"

namespace platform {
namespace {
// Class-wide values register themselves during static initialisation, so the list head
// must be constant-initialised to be usable whatever the order of the translation units.
constinit ClassWideBase* gFirst = nullptr;
}  // namespace

ClassWideBase::ClassWideBase() : next_(gFirst) {
    gFirst = this;
}

void ClassWideBase::resetAll() {
    for (ClassWideBase* value = gFirst; value != nullptr; value = value->next_)
        value->reset();
}

}  // namespace platform
