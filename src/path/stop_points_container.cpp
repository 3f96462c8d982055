/*
 * Offers parking slots by scanning them in list order and passing over empty references.
 */
#include "path/stop_points_container.h"

namespace starhop {

StopPoint* StopPointsContainer::GetTheFirstFree() const {
    for (const platform::Ref<StopPoint>& slot : stopPoints)
        if (slot && !slot->IsTaken())
            return slot.get();
    return nullptr;
}

}  // namespace starhop
