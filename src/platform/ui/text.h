#pragma once
// A text label. Layout and fonts are the backend's; this is what it reads.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 36;
};

}  // namespace platform
