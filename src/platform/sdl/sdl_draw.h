#pragma once
// Drawing primitives of the SDL backend over SDL's 2D renderer, the software one included:
// tinted and rotated pictures, nine-slice plates, thick lines, fading ribbons and batches
// of textured quads. Only the backend's own files include this.

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/math.h"

namespace platform::sdl {

class TriangleFill;

SDL_Color toSdl(Color color, float opacity = 1);
// The colour a texture is multiplied by when it is drawn.
void tint(SDL_Texture* texture, Color color);

// The format of the pictures drawn without a window (screenshots, the drawing benchmark).
inline constexpr Uint32 kOffscreenFormat = SDL_PIXELFORMAT_RGB888;
// The pixel format of what the renderer draws on: its window's, else the offscreen one.
Uint32 screenFormat(SDL_Renderer* renderer);

// A picture centred on a point, `degrees` clockwise on screen.
void drawPicture(SDL_Renderer* renderer, SDL_Texture* texture, SDL_FPoint centre, float width,
                 float height, float degrees, Color tint);

// A plate whose `border` texture pixels at each edge keep their size (times borderScale)
// while the middle stretches; borders shrink to fit a rectangle smaller than them.
void drawNineSlice(SDL_Renderer* renderer, SDL_Texture* texture, int border, float borderScale,
                   const SDL_FRect& dest, Color tint);

void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, Color color);
void fillCircle(TriangleFill& fill, SDL_FPoint centre, float radius, Color color);

// A line of the given width in pixels through the points, in short pieces.
void drawThickLine(TriangleFill& fill, std::span<const SDL_FPoint> points, float width,
                   Color color);

// A band along the points, oldest first, whose width and opacity grow towards the newest.
void drawRibbon(TriangleFill& fill, std::span<const SDL_FPoint> points, float width, Color color);

// Square pictures of one texture, drawn in one call.
struct Quad {
    SDL_FPoint centre;
    float size = 0;
    SDL_Color color;
};
void drawQuads(SDL_Renderer* renderer, SDL_Texture* texture, std::span<const Quad> quads);

}  // namespace platform::sdl
