#pragma once
// The parking slots of a point, in the fixed order in which they are offered.

#include <vector>

#include "path/stop_point.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class StopPointsContainer : public platform::Component {
public:
    std::vector<platform::Ref<StopPoint>> stopPoints;

    // The earliest slot in list order that nobody holds; none when all are taken.
    StopPoint* GetTheFirstFree() const;
};

}  // namespace starhop
