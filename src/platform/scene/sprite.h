#pragma once
// A picture of the asset catalogue, as game code holds it: a small value that names a
// catalogue entry, or none.

#include <string>

#include "platform/math.h"

namespace platform {

struct SpriteAsset {
    std::string name;
    std::string file;  // relative to the assets directory; may be empty until pictures exist
    int width = 0;     // pixels
    int height = 0;
    float pixelsPerUnit = 100;

    Vec2 sizeInUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(const SpriteAsset* asset) : asset_(asset) {}

    const SpriteAsset* asset() const { return asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    // Empty for none.
    const std::string& name() const;

    friend bool operator==(Sprite, Sprite) = default;

private:
    const SpriteAsset* asset_ = nullptr;
};

inline const std::string& Sprite::name() const {
    static const std::string none;
    return asset_ ? asset_->name : none;
}

}  // namespace platform
