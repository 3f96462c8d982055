/*
 * Keeps each object's place in the tree, its world position, turn and scale, and whether it is
 * active. A change writes local values and marks the world values of the object and its
 * descendants stale; refreshWorld later works them out from the parent's. Moves are also noted
 * with the engine for the objects' colliders. Changes to the tree go through the engine too, which
 * wakes live objects that become active and drops its component lists.
 */
#include "platform/game_object.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/physics/collider2d.h"

namespace platform {
namespace {
Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Scales the local position by the parent, turns it, then adds the parent's position. Under a
// parent at (10, 0) with scale 2 and a turn of 90, local (3, 0) becomes (6, 0), then (0, 6), then
// (10, 6).
void Transform::refreshWorld() const {
    World& w = world_;
    // The stored cos and sin belong to this angle, so it must be read before the new one
    // overwrites it.
    const float turnedBefore = w.rotationZ;
    if (!parent_) {
        w.position = localPosition_;
        w.rotationZ = localRotationZ_;
        w.scale = localScale_;
    } else {
        const World& up = parent_->transform().world();
        const Vec3 scaled{localPosition_.x * up.scale.x, localPosition_.y * up.scale.y,
                          localPosition_.z * up.scale.z};
        const Vec3 turned = up.rotationZ == 0
                                ? scaled
                                : Vec3{scaled.x * up.cos - scaled.y * up.sin,
                                       scaled.x * up.sin + scaled.y * up.cos, scaled.z};
        w.position = up.position + turned;
        w.rotationZ = up.rotationZ + localRotationZ_;
        w.scale = {up.scale.x * localScale_.x, up.scale.y * localScale_.y,
                   up.scale.z * localScale_.z};
    }
    // A racer keeps its heading through a hop: its turn is worked out again only when it
    // changes.
    if (w.rotationZ == 0) {
        w.cos = 1;
        w.sin = 0;
    } else if (w.rotationZ != turnedBefore) {
        const float r = w.rotationZ * kDegToRad;
        w.cos = std::cos(r);
        w.sin = std::sin(r);
    }
    worldStale_ = false;
}

// A stale object's descendants are stale already, because working out a child's world values
// freshens its parent's first. The walk can therefore stop here.
void Transform::worldChanged() {
    if (worldStale_)
        return;
    worldStale_ = true;
    worldMoved();
}

// Here, beside the one caller that every obstacle's move each frame goes through.
void Engine::collidersMoved(GameObject& object) {
    // A step that brings every collider up to date needs no list of those that moved.
    if (collidersRestructured_)
        return;
    // The moved_ flag puts a collider on the list once, however often its object moves.
    for (Collider2D* collider = object.colliders_; collider; collider = collider->nextOnObject_)
        if (!std::exchange(collider->moved_, true))
            movedColliders_.push_back(collider);
}

void Transform::worldMoved() {
    if (owner_.colliders_)
        owner_.engine_.collidersMoved(owner_);
    for (GameObject* child : children_)
        child->transform_.worldChanged();
}

// Undoes refreshWorld in reverse order: position, turn, scale. A scale of 0 cannot be undone and
// gives 0 on that axis.
Vec3 Transform::inverseTurnedOrScaled(Vec3 world) const {
    const World& w = this->world();
    const Vec3 scale = w.scale;
    const Vec3 v = rotateZ(world - w.position, -w.rotationZ);
    // A scale of 1, nearly always, divides by nothing; a / 1 is a to the bit.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : b == 1 ? a : a / b; };
    return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

void Transform::setPosition(Vec3 world) {
    // An obstacle is placed under a parent that neither turns nor scales every frame: its
    // world position is then known at once, as refreshWorld would work it out bit for bit,
    // and the rest of its world values stand.
    if (!worldStale_) {
        if (!parent_) {
            localPosition_ = world;
            world_.position = world;
            worldMoved();
            return;
        }
        const World& up = parent_->transform_.world_;  // fresh, as this one is
        if (up.rotationZ == 0 && up.scale == Vec3{1, 1, 1}) {
            localPosition_ = world - up.position;
            // Adding back may round differently from the position asked for; this sum is what
            // refreshWorld would give.
            world_.position = up.position + localPosition_;
            worldMoved();
            return;
        }
    }
    localPosition_ = parent_ ? parent_->transform().inverseTransformPoint(world) : world;
    worldChanged();
}

void Transform::setRotationZ(float worldDegrees) {
    localRotationZ_ = parent_ ? worldDegrees - parent_->transform().rotationZ() : worldDegrees;
    worldChanged();
}

// A null parent makes the object a root. The local scale is kept either way, so the world scale
// may change even when position and turn are held.
void Transform::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_)
        return;
    for (GameObject* up = parent; up; up = up->transform().parent_)
        assert(up != &owner_ && "an object cannot become its own descendant");
    // Both are read while the old parent still applies.
    Vec3 world = position();
    float worldRotation = rotationZ();
    if (parent_) {
        std::erase(parent_->transform_.children_, &owner_);
    } else {
        owner_.engine().rootRemoved(owner_);
    }
    parent_ = parent;
    owner_.engine().hierarchyChanged();
    if (parent_) {
        parent_->transform_.children_.push_back(&owner_);
    } else {
        owner_.engine().rootAdded(owner_);
    }
    // Must come before setPosition, whose short path would otherwise trust world values worked out
    // under the old parent.
    worldChanged();
    if (keepWorldPosition) {
        setPosition(world);
        setRotationZ(worldRotation);
    }
    bool wasActive = owner_.activeInHierarchy_;
    owner_.refreshActiveInHierarchy();
    // Only a change from inactive to active wakes the tree; unborn objects wait for bringToLife.
    if (!wasActive && owner_.activeInHierarchy_ && owner_.live_)
        owner_.engine().activateTree(owner_);
}

void Transform::setAsLastSibling() {
    if (!parent_)
        return;
    ChildList& siblings = parent_->transform_.children_;
    std::erase(siblings, &owner_);
    siblings.push_back(&owner_);
    // Order among siblings counts as hierarchy, since the component lists follow it.
    owner_.engine().hierarchyChanged();
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// An object counts as lying under itself.
bool GameObject::liesUnder(const GameObject& ancestor) const {
    for (const GameObject* at = this; at; at = at->transform().parent())
        if (at == &ancestor)
            return true;
    return false;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    engine_.activityChanged();
    bool wasActive = activeInHierarchy_;
    // The whole subtree's flags are settled before any of it is woken.
    refreshActiveInHierarchy();
    if (!wasActive && activeInHierarchy_ && live_)
        engine_.activateTree(*this);
}

// Works from the top down, as each child reads its parent's new flag. A child switched on under an
// inactive parent stays inactive.
void GameObject::refreshActiveInHierarchy() {
    GameObject* parent = transform_.parent_;
    activeInHierarchy_ = activeSelf_ && (!parent || parent->activeInHierarchy_);
    for (GameObject* child : transform_.children_)
        child->refreshActiveInHierarchy();
}

void GameObject::reserveComponents(std::size_t count) {
    components_.reserve(count);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Taken before the move, which leaves the pointer null.
    Component& added = *component;
    components_.push_back(std::move(component));
    engine_.hierarchyChanged();
    if (live_ && activeInHierarchy_)
        engine_.enableComponent(added);
}

}  // namespace platform
