#pragma once
// Trigger shapes on scene objects. They follow their object's transform every frame and
// report trigger-enter contacts to every component of their object.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/physics_world.h"

namespace platform {

class Collider2D : public Component {
public:
    ~Collider2D() override;

    const std::string& tag() const { return gameObject().tag(); }

protected:
    void onCreated() override;
    virtual ShapeId addShape(PhysicsWorld& world, Vec2 position) = 0;

private:
    friend class Engine;
    // Puts the shape where the object stands; an inactive object has no shape.
    void sync(PhysicsWorld& world);
    void reportContact(Collider2D& other);

    ShapeId shape_;
    bool registered_ = false;
    bool moved_ = false;                  // listed among the engine's moved colliders
    Collider2D* nextOnObject_ = nullptr;  // the next collider of its object
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
    Vec2 offset;

private:
    float largestScale() const;
    ShapeId addShape(PhysicsWorld& world, Vec2 position) override;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};
    Vec2 offset;

private:
    ShapeId addShape(PhysicsWorld& world, Vec2 position) override;
};

}  // namespace platform
