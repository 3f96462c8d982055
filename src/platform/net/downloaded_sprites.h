#pragma once
// The pictures that the run has downloaded, as sprites that images show like any other.
// The desktop backend draws sprites from picture files, so each picture is kept as a file
// in a private temporary folder of the run's own, removed with the store. A sprite handed
// out stays valid for the store's life.

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/loaded.h"
#include "platform/net/picture_check.h"
#include "platform/scene/sprite.h"

namespace platform {

class DownloadedSprites {
public:
    DownloadedSprites() = default;
    ~DownloadedSprites();
    DownloadedSprites(const DownloadedSprites&) = delete;
    DownloadedSprites& operator=(const DownloadedSprites&) = delete;

    // The picture has passed checkPicture. Refused, with the reason, when it cannot be kept.
    Loaded<Sprite> add(std::string_view bytes, const CheckedPicture& picture);
    std::size_t size() const { return sprites_.size(); }

private:
    std::filesystem::path folder_;     // made with the first picture
    std::deque<SpriteAsset> sprites_;  // a deque keeps the addresses that sprites hold
};

}  // namespace platform
