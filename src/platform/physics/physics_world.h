#pragma once
// 2D trigger physics: trigger shapes (circles and boxes) that follow their objects,
// trigger-enter contacts collected during a step and handed out after it, and ray casts by
// layer mask. Knows nothing of scene objects: each shape carries an opaque owner pointer.
//
// A step tests the shapes of layers that touch directly, pair by pair: a race holds a handful
// of racers against its obstacles, and the racers and the obstacles each keep apart among
// themselves. Each racer is tested only against the obstacles near its height, which the
// world keeps in order of height, so the cost grows with the obstacles, not with racers
// times obstacles. Nothing here allocates once the lists have grown to the scene's size.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/math.h"

namespace platform {

// A shape in the world; index plus generation, so a removed shape's id is caught.
struct ShapeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is no shape
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ShapeId, ShapeId) = default;
};

struct TriggerContact {
    void* ownerA = nullptr;
    void* ownerB = nullptr;
};

struct RayHit {
    void* owner = nullptr;
    Vec2 point;
    float distance = 0;
};

struct CircleShapeDef {
    void* owner = nullptr;
    int layer = 0;  // 0 to 31
    Vec2 position;
    Vec2 offset;
    float radius = 0.5f;
};

struct BoxShapeDef {
    void* owner = nullptr;
    int layer = 0;
    Vec2 position;
    float angleRadians = 0;
    Vec2 offset;
    Vec2 size{1, 1};  // full width and height
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ShapeId addCircle(const CircleShapeDef& def);
    ShapeId addBox(const BoxShapeDef& def);
    void remove(ShapeId id);
    // Moves a shape to where its object now stands; cheap when nothing changed.
    void move(ShapeId id, Vec2 position, float angleRadians);

    // Updates contacts and returns the pairs that began touching since the last step, by
    // layer, the newest shapes first. Shapes removed meanwhile are not reported.
    const std::vector<TriggerContact>& step();

    // The nearest shape on a layer of layerMask that the ray from origin along direction
    // meets within length. A shape that contains the origin is not met. A longer ray,
    // infinity included, reaches kMaxRayLength, far beyond any course.
    std::optional<RayHit> rayCast(Vec2 origin, Vec2 direction, float length,
                                  std::uint32_t layerMask) const;
    // Whether any of the rays from origin, one along each direction, would meet a shape in
    // rayCast: its answer for each ray, or'd, from one pass over the shapes.
    bool anyRayMeets(Vec2 origin, std::span<const Vec2> directions, float length,
                     std::uint32_t layerMask) const;

    // Whether shapes on the two layers make trigger contacts (ray casts are not affected).
    // Every pair does until told otherwise; it holds for shapes added later too.
    void setLayersTouch(int a, int b, bool touch);
    bool layersTouch(int a, int b) const;

    std::size_t shapeCount() const;

    static constexpr float kMaxRayLength = 1000.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
