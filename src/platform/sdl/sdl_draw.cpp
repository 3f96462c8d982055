/*
 * Draws the backend's shapes and pictures, in pixels, by two routes. Textured pieces and plain
 * rectangles go straight to the SDL renderer, while circles, lines and ribbons are built as lists
 * of separate triangles and handed to a TriangleFill. Colours given as floats become bytes on the
 * way, either in the vertices or as the texture's tint. Draw colour, blend mode and tint stay set
 * on the renderer or texture afterwards, so each function sets what it relies on.
 */
#include "platform/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/triangle_fill.h"

namespace platform::sdl {
namespace {

// How long a piece of a thick line is at most, in pixels.
constexpr float kLinePiece = 24;
// How far apart the points of a ribbon are at least, as a share of its width.
float kRibbonStep = 0.5f;

// Clamped before scaling, so a value outside 0 to 1 cannot wrap round in the byte: 0.5 gives 128,
// 1.7 gives 255.
Uint8 channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Vertex vertex(float x, float y, SDL_Color color, float u = 0, float v = 0) {
    return SDL_Vertex{SDL_FPoint{x, y}, color, SDL_FPoint{u, v}};
}

// The unit normal of the band at point i, from its neighbours.
SDL_FPoint normalAt(std::span<const SDL_FPoint> points, std::size_t i) {
    // At either end the point stands in for its missing neighbour, so the normal is that of the
    // one segment there; between them it follows the line from the previous point to the next,
    // which smooths a bend. From (0, 0) to (10, 0) it is (0, 1).
    const SDL_FPoint a = points[i == 0 ? 0 : i - 1];
    const SDL_FPoint b = points[i + 1 < points.size() ? i + 1 : i];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Neighbours that coincide give no direction; a zero normal narrows the band to nothing here
    // instead of dividing by almost zero.
    if (length < 1e-4f)
        return {0, 0};
    return {-dy / length, dx / length};
}

}  // namespace

// Opacity scales the alpha alone, and before the clamp, so a product above 1 still ends at 255.
SDL_Color toSdl(Color color, float opacity) {
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a * opacity)};
}

void tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(texture, channel(color.a));
}

Uint32 screenFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format =
        window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    // Reached with the unknown format both when the renderer has no window and when SDL cannot
    // tell the window's format.
    return format == SDL_PIXELFORMAT_UNKNOWN ? kOffscreenFormat : format;
}

void drawPicture(SDL_Renderer* renderer, SDL_Texture* texture, SDL_FPoint centre, float width,
                 float height, float degrees, Color color) {
    // A negative size means a mirrored picture. The sign has to move into the flip flags before
    // the rectangle is worked out, so that its size is positive and it stays centred on the point.
    int flip = SDL_FLIP_NONE;
    if (width < 0)
        flip |= SDL_FLIP_HORIZONTAL;
    if (height < 0)
        flip |= SDL_FLIP_VERTICAL;
    width = std::abs(width);
    height = std::abs(height);
    const SDL_FRect dest{centre.x - width / 2, centre.y - height / 2, width, height};
    tint(texture, color);
    SDL_RenderCopyExF(renderer, texture, nullptr, &dest, degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void drawNineSlice(SDL_Renderer* renderer, SDL_Texture* texture, int border, float borderScale,
                   const SDL_FRect& dest, Color color) {
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // At most half the texture, so that opposite borders never overlap in the source. The drawn
    // border is limited in the same way by the rectangle: a border of 48 at scale 1 on a plate 60
    // wide is drawn 30 wide, which leaves the middle column empty.
    const float b = static_cast<float>(std::min({border, tw / 2, th / 2}));
    const float d = std::min({b * borderScale, dest.w / 2, dest.h / 2});
    const float srcX[4] = {0, b, tw - b, static_cast<float>(tw)};
    const float srcY[4] = {0, b, th - b, static_cast<float>(th)};
    // Whole pixels, shared by neighbouring pieces: rounding each piece on its own would
    // leave hairline gaps between them.
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const int dstX[4] = {px(dest.x), px(dest.x + d), px(dest.x + dest.w - d), px(dest.x + dest.w)};
    const int dstY[4] = {px(dest.y), px(dest.y + d), px(dest.y + dest.h - d), px(dest.y + dest.h)};
    tint(texture, color);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{static_cast<int>(srcX[col]), static_cast<int>(srcY[row]),
                               static_cast<int>(srcX[col + 1] - srcX[col]),
                               static_cast<int>(srcY[row + 1] - srcY[row])};
            const SDL_Rect to{dstX[col], dstY[row], dstX[col + 1] - dstX[col],
                              dstY[row + 1] - dstY[row]};
            // Pieces without area are passed over. With a border of 0 only the middle piece is
            // left, and it stretches the whole picture over the rectangle.
            if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0)
                continue;
            SDL_RenderCopy(renderer, texture, &src, &to);
        }
    }
}

void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, Color color) {
    const SDL_Color c = toSdl(color);
    // Without blending the fill would overwrite what lies beneath and ignore the colour's alpha.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &rect);
}

void fillCircle(TriangleFill& fill, SDL_FPoint centre, float radius, Color color) {
    if (radius <= 0)
        return;
    const SDL_Color c = toSdl(color);
    // Enough sides that the edge reads as round at any size a screen shows.
    const int sides = std::clamp(static_cast<int>(radius), 16, 64);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(sides) * 3);
    // One triangle from the centre for each side. Both angles come from the index rather than from
    // a running sum, so neighbouring sides share their edge points.
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        vertices.push_back(vertex(centre.x, centre.y, c));
        vertices.push_back(
            vertex(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), c));
        vertices.push_back(
            vertex(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1), c));
    }
    fill.fill(vertices);
}

void drawThickLine(TriangleFill& fill, std::span<const SDL_FPoint> points, float width,
                   Color color) {
    if (points.size() < 2)
        return;
    const SDL_Color c = toSdl(color);
    // A line thinner than a pixel is drawn one pixel wide.
    const float half = std::max(width, 1.0f) / 2;
    std::vector<SDL_Vertex> vertices;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const SDL_FPoint a = points[i];
        const SDL_FPoint b = points[i + 1];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Two points in the same place have no direction to take a normal from, so the segment is
        // skipped.
        if (length < 1e-4f)
            continue;
        // The normal scaled to half the width: a segment from (0, 0) to (50, 0) with width 6 gets
        // the offset (0, 3), and is cut into 3 pieces, as 50 / 24 rounds up.
        const float nx = -dy / length * half;
        const float ny = dx / length * half;
        // In short pieces: the software renderer fills a triangle over the whole box around
        // it, which for a long slanted line is mostly empty.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kLinePiece)));
        auto along = [&](int k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            return SDL_FPoint{a.x + dx * t, a.y + dy * t};
        };
        vertices.clear();
        vertices.reserve(static_cast<std::size_t>(pieces) * 6);
        SDL_FPoint from = a;
        for (int k = 1; k <= pieces; ++k) {
            // The last piece ends on b itself, free of rounding, and every other piece starts
            // where the one before it ended, so no gaps open along the segment.
            const SDL_FPoint to = k == pieces ? b : along(k);
            const SDL_Vertex quad[6] = {
                vertex(from.x + nx, from.y + ny, c), vertex(from.x - nx, from.y - ny, c),
                vertex(to.x + nx, to.y + ny, c),     vertex(to.x + nx, to.y + ny, c),
                vertex(from.x - nx, from.y - ny, c), vertex(to.x - nx, to.y - ny, c)};
            vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
            from = to;
        }
        // A segment at a time: where two meet at an angle, both are blended over the joint.
        fill.fill(vertices);
    }
}

void drawRibbon(TriangleFill& fill, std::span<const SDL_FPoint> points, float width, Color color) {
    if (points.size() < 2)
        return;
    // Every triangle costs the software renderer a picture of the box around it: a point
    // is left out while the band still reaches the next one within a fraction of its width
    // from the last point kept, which adds triangles and nothing a player could see.
    const float step = width * kRibbonStep;
    // At least 1, as there are two points or more, so the division below is sound.
    const float last = static_cast<float>(points.size() - 1);
    std::vector<SDL_FPoint> kept;
    std::vector<float> alongs;  // 0 at the tail, 1 at the head
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first and last points are always kept, so at least one stretch of band remains. The
        // test looks one point ahead: with width 20 the step is 10, and of points at x = 0, 4, 8
        // and 12 the second is dropped, since 8 is within 10 of 0, while the third is kept, since
        // 12 is not.
        if (!kept.empty() && i + 1 < points.size()) {
            const float dx = points[i + 1].x - kept.back().x;
            const float dy = points[i + 1].y - kept.back().y;
            if (dx * dx + dy * dy < step * step)
                continue;
        }
        kept.push_back(points[i]);
        // Taken from the index among all the points, so leaving some out does not shift the fade.
        alongs.push_back(static_cast<float>(i) / last);
    }
    std::vector<SDL_Vertex> sides;
    sides.reserve(kept.size() * 2);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // From 30% of the half width at the tail to all of it at the head: width 20 gives 3, then
        // 10. Opacity starts from 0.
        const float half = std::max(width, 1.0f) / 2 * (0.3f + 0.7f * alongs[i]);
        const SDL_FPoint n = normalAt(kept, i);
        const SDL_Color c = toSdl(color, alongs[i]);
        sides.push_back(vertex(kept[i].x + n.x * half, kept[i].y + n.y * half, c));
        sides.push_back(vertex(kept[i].x - n.x * half, kept[i].y - n.y * half, c));
    }
    std::vector<SDL_Vertex> triangles;
    triangles.reserve((kept.size() - 1) * 6);
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const std::size_t a = 2 * i;
        // Corners a and a + 1 are the two sides at one kept point, a + 2 and a + 3 those at the
        // next. Neighbouring stretches share these corners, so the band stays joined round a bend.
        for (const std::size_t corner : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            triangles.push_back(sides[corner]);
    }
    fill.fill(triangles);
}

void drawQuads(SDL_Renderer* renderer, SDL_Texture* texture, std::span<const Quad> quads) {
    if (quads.empty())
        return;
    // Each quad carries its colour in its vertices, so a tint left by an earlier draw is cleared
    // from the texture.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(quads.size() * 6);
    for (const Quad& q : quads) {
        const float h = q.size / 2;
        const float x0 = q.centre.x - h;
        const float x1 = q.centre.x + h;
        const float y0 = q.centre.y - h;
        const float y1 = q.centre.y + h;
        // Two triangles sharing the diagonal from top right to bottom left; texture coordinates
        // from 0 to 1 put the whole picture on each quad.
        const SDL_Vertex corners[6] = {
            vertex(x0, y0, q.color, 0, 0), vertex(x1, y0, q.color, 1, 0),
            vertex(x0, y1, q.color, 0, 1), vertex(x0, y1, q.color, 0, 1),
            vertex(x1, y0, q.color, 1, 0), vertex(x1, y1, q.color, 1, 1)};
        vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    }
    // With no index list, SDL takes the vertices three at a time in the order they were added, so
    // later quads lie over earlier ones.
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

}  // namespace platform::sdl
