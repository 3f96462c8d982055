#include "platform/sdl/triangle_fill.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/sdl/sdl_draw.h"

namespace platform::sdl {
namespace {

// The largest run, each way, in pixels: its picture stays in a core's own cache.
constexpr int kRunSize = 256;
// How many pixels a run may clear and blend beyond its triangles' own boxes before a new
// run is cheaper: a few thousand clear pixels cost about what SDL spends on the picture of
// one triangle.
constexpr long kRunSlack = 4096;

bool samePlace(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y;
}

// Two triangles that share two corners and make a rectangle with upright sides: SDL's
// software renderer may fill such a pair as a rectangle, not as triangles, so the pair is
// left to it.
bool uprightRectangle(std::span<const SDL_Vertex> pair) {
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (samePlace(pair[i], pair[j]))
                ++shared;
    if (shared != 2)
        return false;
    float xs[2];
    float ys[2];
    int xCount = 0;
    int yCount = 0;
    for (const SDL_Vertex& v : pair) {
        if (std::find(xs, xs + xCount, v.position.x) == xs + xCount) {
            if (xCount == 2)
                return false;
            xs[xCount++] = v.position.x;
        }
        if (std::find(ys, ys + yCount, v.position.y) == ys + yCount) {
            if (yCount == 2)
                return false;
            ys[yCount++] = v.position.y;
        }
    }
    return true;
}

// The renderer takes a corner at the whole pixel its coordinates are cut to.
int pixel(float coordinate) {
    return static_cast<int>(coordinate);
}

using Corners = std::array<SDL_Point, 3>;  // as TriangleFill keeps them

Corners cornersOf(std::span<const SDL_Vertex, 3> triangle) {
    Corners out;
    for (int i = 0; i < 3; ++i)
        out[i] = {pixel(triangle[i].position.x), pixel(triangle[i].position.y)};
    return out;
}

long long cross(SDL_Point o, SDL_Point a, SDL_Point b) {
    return static_cast<long long>(a.x - o.x) * (b.y - o.y) -
           static_cast<long long>(a.y - o.y) * (b.x - o.x);
}

// Whether an edge of `of` has all of `other` on its far side, touching at most: then the
// renderer gives no pixel to both, as it gives a pixel on a shared edge to one side only,
// and no corner, being on whole coordinates, falls on a pixel's centre.
bool edgeSeparates(const Corners& of, const Corners& other) {
    const bool clockwise = cross(of[0], of[1], of[2]) < 0;
    for (int i = 0; i < 3; ++i) {
        const SDL_Point a = of[i];
        const SDL_Point b = of[(i + 1) % 3];
        bool allBeyond = true;
        for (const SDL_Point p : other) {
            const long long side = cross(a, b, p);
            if (clockwise ? side < 0 : side > 0) {
                allBeyond = false;
                break;
            }
        }
        if (allBeyond)
            return true;
    }
    return false;
}

// Two triangles share pixels unless one's edge separates them (a flat triangle has none).
bool overlap(const Corners& a, const Corners& b) {
    if (cross(a[0], a[1], a[2]) == 0 || cross(b[0], b[1], b[2]) == 0)
        return false;
    return !edgeSeparates(a, b) && !edgeSeparates(b, a);
}

}  // namespace

TriangleFill::TriangleFill(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TriangleFill::~TriangleFill() {
    if (run_)
        SDL_DestroyTexture(run_);
}

void TriangleFill::drawDirectly(std::span<const SDL_Vertex> triangles) {
    if (!triangles.empty())
        SDL_RenderGeometry(renderer_, nullptr, triangles.data(), static_cast<int>(triangles.size()),
                           nullptr, 0);
}

void TriangleFill::fill(std::span<const SDL_Vertex> triangles) {
    SDL_BlendMode blending = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blending);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Runs are blended onto the screen; anything else is drawn as SDL draws it.
    if (!software_ || blending != SDL_BLENDMODE_BLEND || SDL_GetRenderTarget(renderer_)) {
        drawDirectly(triangles);
        return;
    }
    const std::size_t count = triangles.size() / 3 * 3;
    for (std::size_t i = 0; i < count;) {
        if (i + 6 <= count && uprightRectangle(triangles.subspan(i, 6))) {
            drawRun();
            drawDirectly(triangles.subspan(i, 6));
            i += 6;
            continue;
        }
        const std::span<const SDL_Vertex, 3> triangle = triangles.subspan(i).first<3>();
        i += 3;
        const Corners corners = cornersOf(triangle);
        Box box{width, height, 0, 0};
        for (const SDL_Point corner : corners) {
            box.x0 = std::min(box.x0, corner.x);
            box.y0 = std::min(box.y0, corner.y);
            box.x1 = std::max(box.x1, corner.x + 1);
            box.y1 = std::max(box.y1, corner.y + 1);
        }
        box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width),
               std::min(box.y1, height)};
        if (box.width() <= 0 || box.height() <= 0)
            continue;  // off the screen
        if (box.width() > kRunSize || box.height() > kRunSize) {
            drawRun();
            drawDirectly(triangle);
            continue;
        }
        add(triangle, corners, box);
    }
    drawRun();
}

void TriangleFill::add(std::span<const SDL_Vertex, 3> triangle, const Corners& corners,
                       const Box& box) {
    if (!runCorners_.empty()) {
        const Box both{std::min(runBox_.x0, box.x0), std::min(runBox_.y0, box.y0),
                       std::max(runBox_.x1, box.x1), std::max(runBox_.y1, box.y1)};
        // A triangle over one of the run is blended over it after the run, as SDL would.
        const bool over =
            std::any_of(runCorners_.begin(), runCorners_.end(),
                        [&](const Corners& drawn) { return overlap(drawn, corners); });
        if (over || both.width() > kRunSize || both.height() > kRunSize ||
            both.area() > runTrianglesArea_ + box.area() + kRunSlack)
            drawRun();
        else
            runBox_ = both;
    }
    if (runCorners_.empty())
        runBox_ = box;
    runTrianglesArea_ += box.area();
    runCorners_.push_back(corners);
    for (int k = 0; k < 3; ++k) {
        SDL_Vertex v = triangle[k];
        v.position = {static_cast<float>(corners[k].x), static_cast<float>(corners[k].y)};
        runTriangles_.push_back(v);
    }
}

void TriangleFill::drawRun() {
    if (runCorners_.empty())
        return;
    if (!run_) {
        // In the format SDL itself would blend a triangle's picture from.
        const Uint32 screen = screenFormat(renderer_);
        const Uint32 format =
            SDL_ISPIXELFORMAT_ALPHA(screen) ? screen : Uint32{SDL_PIXELFORMAT_ARGB8888};
        run_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, kRunSize, kRunSize);
        if (run_)
            SDL_SetTextureBlendMode(run_, SDL_BLENDMODE_BLEND);
    }
    if (!run_) {
        drawDirectly(runTriangles_);
        endRun();
        return;
    }
    // The corners, on whole pixels already, move to the run's picture by whole pixels, so
    // that every triangle covers the pixels it would have covered on the screen.
    for (SDL_Vertex& v : runTriangles_) {
        v.position.x -= static_cast<float>(runBox_.x0);
        v.position.y -= static_cast<float>(runBox_.y0);
    }
    // Indices of their own keep SDL from taking two triangles for a rectangle, which it
    // would blend onto the clear picture rather than write.
    const int count = static_cast<int>(runTriangles_.size());
    if (static_cast<int>(runIndices_.size()) < count) {
        runIndices_.resize(static_cast<std::size_t>(count));
        std::iota(runIndices_.begin(), runIndices_.end(), 0);
    }
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    const SDL_Rect area{0, 0, runBox_.width(), runBox_.height()};
    SDL_SetRenderTarget(renderer_, run_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &area);
    SDL_RenderGeometry(renderer_, nullptr, runTriangles_.data(), count, runIndices_.data(), count);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    const SDL_Rect onScreen{runBox_.x0, runBox_.y0, area.w, area.h};
    SDL_RenderCopy(renderer_, run_, &area, &onScreen);
    endRun();
}

void TriangleFill::endRun() {
    runTriangles_.clear();
    runCorners_.clear();
    runTrianglesArea_ = 0;
}

}  // namespace platform::sdl
