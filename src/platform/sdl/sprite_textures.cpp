#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <cmath>
#include <utility>

#include "platform/sdl/sdl_draw.h"

#include "platform/dev_log.h"

namespace platform::sdl {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), root_(std::move(assetsRoot)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SpriteTextures::~SpriteTextures() {
    for (auto& [turn, copy] : turnedCopies_)
        SDL_DestroyTexture(copy.texture);
    for (auto& [size, copy] : copies_)
        SDL_DestroyTexture(copy.texture);
    for (auto& [file, texture] : byFile_)
        if (texture)
            SDL_DestroyTexture(texture);
}

SDL_Texture* SpriteTextures::texture(const SpriteAsset& sprite, DevLog& log) {
    if (auto it = byFile_.find(sprite.file); it != byFile_.end())
        return it->second;
    SDL_Texture* texture = nullptr;
    if (sprite.file.empty()) {
        log.error("drawing: sprite \"" + sprite.name + "\" has no picture file");
    } else {
        const std::string path = (root_ / sprite.file).string();
        texture = IMG_LoadTexture(renderer_, path.c_str());
        if (!texture && awaitMissing_ && !std::filesystem::exists(root_ / sprite.file))
            awaited_.insert(sprite.file);
        else if (!texture)
            log.error("drawing: cannot read the picture of sprite \"" + sprite.name + "\" at " +
                      path + ": " + IMG_GetError());
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    byFile_.emplace(sprite.file, texture);
    return texture;
}

void SpriteTextures::picturesArrived() {
    for (const std::string& file : awaited_)
        byFile_.erase(file);
    awaited_.clear();
}

SDL_Texture* SpriteTextures::sized(SDL_Texture* picture, float width, float height) {
    if (!software_ || !picture)
        return picture;
    // Whole pixels as SDL takes them from a drawn rectangle: cut towards zero.
    const Size size{picture, static_cast<int>(std::abs(width)), static_cast<int>(std::abs(height))};
    int pictureWidth = 0;
    int pictureHeight = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &pictureWidth, &pictureHeight);
    if (size.width <= 0 || size.height <= 0 ||
        (size.width == pictureWidth && size.height == pictureHeight))
        return picture;
    if (auto it = copies_.find(size); it != copies_.end()) {
        it->second.drawn = true;
        return it->second.texture;
    }
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    if (!copy)
        return picture;
    // Scaled as the renderer would scale it when drawing: the same filter, no tint, no
    // blending; the copy is tinted and blended when it is drawn.
    SDL_ScaleMode filter = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(picture, &filter);
    SDL_SetTextureScaleMode(copy, filter);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    copies_.emplace(size, Copy{copy, true});
    return copy;
}

void SpriteTextures::draw(SDL_Texture* picture, SDL_FPoint centre, float width, float height,
                          float degrees, Color tint) {
    SDL_Texture* drawn = sized(picture, width, height);
    // Only a picture that SDL turns pixel by pixel is worth a copy: by quarter turns, and
    // mirrored only, it moves whole pixels, which costs no more than drawing the copy.
    const double quarters = static_cast<double>(degrees) / 90;
    const bool turning = static_cast<int>(quarters) != quarters;
    if (const TurnedCopy* copy =
            software_ && drawn && turning ? turned({drawn, width, height, degrees}) : nullptr) {
        int copyWidth = 0;
        int copyHeight = 0;
        SDL_QueryTexture(copy->texture, nullptr, nullptr, &copyWidth, &copyHeight);
        // Where the renderer puts the picture's top left: cut to whole pixels.
        const SDL_Rect at{static_cast<int>(centre.x - std::abs(width) / 2) - copy->corner.x,
                          static_cast<int>(centre.y - std::abs(height) / 2) - copy->corner.y,
                          copyWidth, copyHeight};
        platform::sdl::tint(copy->texture, tint);
        SDL_RenderCopy(renderer_, copy->texture, nullptr, &at);
        return;
    }
    drawPicture(renderer_, drawn, centre, width, height, degrees, tint);
}

const SpriteTextures::TurnedCopy* SpriteTextures::turned(const Turn& turn) {
    if (auto it = turnedCopies_.find(turn); it != turnedCopies_.end()) {
        it->second.drawn = true;
        return &it->second;
    }
    // A turn drawn once may be gone the next frame: turning it into a copy costs more than
    // letting the renderer draw it.
    if (!turnsSeenBefore_.contains(turn)) {
        turnsSeen_.insert(turn);
        return nullptr;
    }
    const float width = std::abs(turn.width);
    const float height = std::abs(turn.height);
    // Room for the picture turned about its middle, with pixels to spare: every pixel of
    // the copy is blended when it is drawn.
    const double radians = static_cast<double>(turn.degrees) * 3.14159265358979 / 180;
    const double cosine = std::abs(std::cos(radians));
    const double sine = std::abs(std::sin(radians));
    const int copyWidth = static_cast<int>(std::ceil(width * cosine + height * sine)) + 8;
    const int copyHeight = static_cast<int>(std::ceil(width * sine + height * cosine)) + 8;
    const SDL_Point corner{(copyWidth - static_cast<int>(width)) / 2,
                           (copyHeight - static_cast<int>(height)) / 2};
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, copyWidth, copyHeight);
    if (!copy)
        return nullptr;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    // Turned onto a clear picture with no blending, the renderer writes the very pixels it
    // would have blended onto the screen; the copy is tinted and blended when it is drawn.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetTextureBlendMode(turn.picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(turn.picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(turn.picture, 255);
    int flip = SDL_FLIP_NONE;
    if (turn.width < 0)
        flip |= SDL_FLIP_HORIZONTAL;
    if (turn.height < 0)
        flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dest{static_cast<float>(corner.x), static_cast<float>(corner.y), width, height};
    SDL_RenderCopyExF(renderer_, turn.picture, nullptr, &dest, turn.degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(turn.picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    return &turnedCopies_.emplace(turn, TurnedCopy{copy, corner, true}).first->second;
}

namespace {

// Lets go of the copies the frame did not draw, and marks the others for the next frame.
template <typename Copies>
void dropUndrawn(Copies& copies) {
    for (auto it = copies.begin(); it != copies.end();) {
        if (std::exchange(it->second.drawn, false)) {
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            it = copies.erase(it);
        }
    }
}

}  // namespace

void SpriteTextures::endFrame() {
    dropUndrawn(turnedCopies_);
    turnsSeenBefore_ = std::exchange(turnsSeen_, {});
    dropUndrawn(copies_);
}

int nineSliceBorder(std::string_view name) {
    struct Plate {
        std::string_view prefix;
        int border;
    };
    static constexpr Plate kPlates[] = {
        {"windowPanel", 56}, {"windowHeader", 44}, {"panelInner", 32},
        {"buttonRound", 0},  {"button", 48},       {"shopCell", 36},
        {"pricePlate", 24},  {"miniMapStrip", 24}, {"miniMapFill", 24},
    };
    for (const Plate& plate : kPlates)
        if (name.starts_with(plate.prefix))
            return plate.border;
    return 0;
}

}  // namespace platform::sdl
