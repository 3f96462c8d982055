/*
 * Sizes an image's rectangle to its sprite; without a sprite asset or RectTransform the size
 * stays.
 */
#include "platform/ui/image.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void Image::SetNativeSize() {
    const SpriteAsset* asset = sprite.asset();
    auto* rect = getComponent<RectTransform>();
    if (!asset || !rect)
        return;
    rect->size = {static_cast<float>(asset->width), static_cast<float>(asset->height)};
}

}  // namespace platform
