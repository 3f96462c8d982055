/*
 * Ties colliders to shapes in the physics world. Creation enters a collider in its object's chain
 * and with the engine; sync then adds, moves or removes its shape as the object stands, and
 * reportContact passes a contact on to the object's components. The destructor undoes the
 * registration and removes a shape still held.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine.h"

namespace platform {

Collider2D::~Collider2D() {
    // Without onCreated the collider is not in the chain, and the search below, which has no end
    // check, would run off it.
    if (!registered_)
        return;
    Engine& engine = gameObject().engine();
    engine.unregisterCollider(*this);
    Collider2D** link = &gameObject().colliders_;
    while (*link != this)
        link = &(*link)->nextOnObject_;
    *link = nextOnObject_;
    if (shape_)
        engine.physics().remove(shape_);
}

void Collider2D::onCreated() {
    registered_ = true;
    nextOnObject_ = std::exchange(gameObject().colliders_, this);
    gameObject().engine().registerCollider(*this);
}

void Collider2D::sync(PhysicsWorld& world) {
    const bool active = gameObject().activeInHierarchy() && !gameObject().destroyRequested();
    if (!active) {
        if (shape_)
            world.remove(shape_);
        // An empty id makes the next active sync add a new shape, which touches nothing yet, so
        // overlaps that still hold are reported again.
        shape_ = {};
        return;
    }
    const Vec2 position = transform().position().xy();
    if (!shape_) {
        shape_ = addShape(world, position);
        return;
    }
    world.move(shape_, position, transform().rotationZ() * kDegToRad);
}

void Collider2D::reportContact(Collider2D& other) {
    GameObject& object = gameObject();
    Ref<GameObject> alive(&object);
    // A handler may add components to this object; those hear the next contact.
    const std::size_t count = object.components().size();
    // A handler may end this object or the other collider, so both are checked again before each
    // call.
    for (std::size_t i = 0; i < count && alive && !other.lifeToken().expired(); ++i) {
        Component& component = *object.components()[i];
        if (!component.created_)
            continue;
        component.onTriggerEnter(other);
    }
}

// Takes absolute values because a mirrored object has a negative scale and addCircle asserts a
// positive radius: scale (-2, 1) with radius 0.5 gives 1.
float CircleCollider2D::largestScale() const {
    Vec3 scale = transform().lossyScale();
    return std::max(std::abs(scale.x), std::abs(scale.y));
}

ShapeId CircleCollider2D::addShape(PhysicsWorld& world, Vec2 position) {
    return world.addCircle({.owner = static_cast<Collider2D*>(this),
                            .layer = gameObject().layer(),
                            .position = position,
                            .offset = offset,
                            .radius = radius * largestScale()});
}

ShapeId BoxCollider2D::addShape(PhysicsWorld& world, Vec2 position) {
    // The scale is read only here: move changes place and angle, so a later change of scale shows
    // once the shape is added anew.
    return world.addBox(
        {.owner = static_cast<Collider2D*>(this),
         .layer = gameObject().layer(),
         .position = position,
         .angleRadians = transform().rotationZ() * kDegToRad,
         .offset = offset,
         .size = {size.x * transform().lossyScale().x, size.y * transform().lossyScale().y}});
}

}  // namespace platform
