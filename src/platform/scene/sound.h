#pragma once
// A sound clip of the asset catalogue, as game code holds it: a small value that names a
// catalogue entry, or none.

#include <string>

namespace platform {

struct SoundAsset {
    std::string name;
    std::string file;  // relative to the assets directory
};

class Sound {
public:
    Sound() = default;
    explicit Sound(const SoundAsset* asset) : asset_(asset) {}

    const SoundAsset* asset() const { return asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    // Empty for none.
    const std::string& name() const;

    friend bool operator==(Sound, Sound) = default;

private:
    const SoundAsset* asset_ = nullptr;
};

inline const std::string& Sound::name() const {
    static const std::string none;
    return asset_ ? asset_->name : none;
}

}  // namespace platform
