#pragma once
// The simulated network's ads as the ad networks' test ads look on a phone: the banner,
// marked as a test banner, at the bottom of the screen from the frame it is on screen; and
// the full-screen ad as a card over everything, marked "Test ad" with its service and kind,
// a video's seconds left, and a close button in the corner that counts down the seconds
// until it is live. Its texts are the networks' own, in English, as test ads are.

#include <SDL.h>

#include <string>

#include "platform/sdl/text_textures.h"
#include "platform/sdl/triangle_fill.h"
#include "platform/ui/ad_card.h"

namespace platform {
class Engine;
struct ShownAd;
}  // namespace platform

namespace platform::sdl {

class AdPainter {
public:
    AdPainter(SDL_Renderer* renderer, TextTextures& texts, TriangleFill& triangles)
        : renderer_(renderer), texts_(texts), triangles_(triangles) {}

    // Nothing in a run without an ad network.
    void paintBanners(const Engine& engine, int width, int height);
    void paintCard(const Engine& engine, int width, int height);

private:
    // A line of text centred on a point, in the colour given.
    void paintLine(const Engine& engine, const std::string& text, float pixelSize,
                   SDL_FPoint centre, Color color, int wrapWidth = 0);
    // The amber "Test ad" mark with its top-left corner at the point; where it stands.
    SDL_FRect paintTestMark(const Engine& engine, SDL_FPoint topLeft, float pixelSize,
                            float pixelsPerDp);
    void paintCloseButton(const Engine& engine, const ShownAd& shown, const AdCardLayout& layout);

    SDL_Renderer* renderer_;
    TextTextures& texts_;
    TriangleFill& triangles_;
};

}  // namespace platform::sdl
