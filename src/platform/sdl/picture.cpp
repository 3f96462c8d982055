/*
 * Decodes pictures through SDL_image. One function brings whatever layout the decoder chose to a
 * single 32-bit one and copies the pixels out; the other decodes only to report the error text,
 * empty on success.
 */
#include "platform/sdl/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

namespace platform::sdl {

Loaded<Picture> readPicture(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return Refused{file.string() + ": " + IMG_GetError()};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return Refused{file.string() + ": " + SDL_GetError()};
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (std::ptrdiff_t y = 0; y < rgba->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so each row is found by byte
        // offset and copied alone, leaving its padding out.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, picture.pixels.begin() + y * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

std::string pictureDecodeError(std::string_view bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source)
        return SDL_GetError();
    // The 1 makes SDL_image close the source, whether or not decoding succeeds.
    SDL_Surface* decoded = IMG_Load_RW(source, 1);
    if (!decoded)
        return IMG_GetError();
    SDL_FreeSurface(decoded);
    return {};
}

}  // namespace platform::sdl
