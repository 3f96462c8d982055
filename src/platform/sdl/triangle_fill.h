#pragma once
// Blended triangles with a colour at each corner, on one renderer: what the lines, trails
// and discs of the drawing come down to. SDL's software renderer blends every triangle
// through a picture of its own, made, cleared and let go for the triangle's box alone,
// which for the many small triangles of a trail costs far more than their pixels. Here the
// software renderer draws a run of neighbouring triangles on one picture kept for it and
// blends the run's box at once, the same pixels: a triangle over one of the run begins the
// next run, to be blended over it. Other renderers draw the triangles as they are.

#include <SDL.h>

#include <array>
#include <span>
#include <vector>

namespace platform::sdl {

class TriangleFill {
public:
    explicit TriangleFill(SDL_Renderer* renderer);
    ~TriangleFill();
    TriangleFill(const TriangleFill&) = delete;
    TriangleFill& operator=(const TriangleFill&) = delete;

    // Every three vertices one triangle, drawn in order.
    void fill(std::span<const SDL_Vertex> triangles);

private:
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;  // past the last pixel
        int y1 = 0;

        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
        long area() const { return static_cast<long>(width()) * height(); }
    };

    void drawDirectly(std::span<const SDL_Vertex> triangles);
    using Corners = std::array<SDL_Point, 3>;  // on whole pixels, as the renderer takes them

    void add(std::span<const SDL_Vertex, 3> triangle, const Corners& corners, const Box& box);
    void drawRun();
    void endRun();

    SDL_Renderer* renderer_;
    bool software_ = false;
    SDL_Texture* run_ = nullptr;            // the picture a run is drawn on, made at first use
    std::vector<SDL_Vertex> runTriangles_;  // on whole pixels of the screen
    std::vector<Corners> runCorners_;
    std::vector<int> runIndices_;  // 0, 1, 2, ...: one for each corner of a run
    Box runBox_;
    long runTrianglesArea_ = 0;  // the boxes of its triangles, each on its own
};

}  // namespace platform::sdl
