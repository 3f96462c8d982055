#pragma once
// What the layout tests look up and compare: an element by its object's name, and a
// rectangle in pixels to a hundredth.

#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/ui/ui_layout.h"

namespace layout_testing {

inline const platform::UiElement* elementOf(const platform::UiLayout& layout,
                                            const std::string& name) {
    for (const auto& element : layout.elements)
        if (element.object->name() == name)
            return &element;
    return nullptr;
}

inline void expectRect(const platform::PixelRect& got, platform::PixelRect wanted) {
    EXPECT_NEAR(got.x, wanted.x, 0.01f);
    EXPECT_NEAR(got.y, wanted.y, 0.01f);
    EXPECT_NEAR(got.w, wanted.w, 0.01f);
    EXPECT_NEAR(got.h, wanted.h, 0.01f);
}

}  // namespace layout_testing
