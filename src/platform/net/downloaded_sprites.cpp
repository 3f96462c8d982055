/*
 * Keeps each picture's bytes as a numbered file in one temporary folder, made by the first add and
 * deleted with the store, and hands out sprites that point at entries of the deque.
 */
#include "platform/net/downloaded_sprites.h"

#include <stdlib.h>

#include <fstream>
#include <system_error>

namespace platform {

DownloadedSprites::~DownloadedSprites() {
    if (folder_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

Loaded<Sprite> DownloadedSprites::add(std::string_view bytes, const CheckedPicture& picture) {
    std::error_code ec;
    if (folder_.empty()) {
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            return Refused{"no temporary folder for the picture: " + ec.message()};
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable string.
        // folder_ is set only after it succeeds, so a later add tries again after a failure.
        std::string pattern = (temp / "starhop-pictures-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return Refused{"cannot make a folder for the picture under " + temp.string()};
        folder_ = pattern;
    }
    // Counted from the sprites kept so far, so names start at picture-1. A refused picture adds no
    // sprite; the next one takes the same number, and trunc clears what was left.
    const std::size_t number = sprites_.size() + 1;
    const std::filesystem::path file = folder_ / ("picture-" + std::to_string(number) +
                                                  (picture.format == "PNG" ? ".png" : ".jpg"));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return Refused{"cannot keep the picture at " + file.string()};
    }
    // An absolute file is read where it lies, whatever the assets directory.
    sprites_.push_back(SpriteAsset{.name = "downloaded-" + std::to_string(number),
                                   .file = file.string(),
                                   .width = picture.width,
                                   .height = picture.height});
    return Sprite(&sprites_.back());
}

}  // namespace platform
