#include "platform/game_object.h"

#include <cassert>
#include <cmath>

#include "platform/component.h"
#include "platform/engine.h"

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

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 scale = lossyScale();
    Vec3 scaled{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    return position() + rotateZ(scaled, rotationZ());
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 scale = lossyScale();
    Vec3 v = rotateZ(world - position(), -rotationZ());
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

Vec3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    return parent_->transform().transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->transform().inverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    return parent_ ? parent_->transform().rotationZ() + localRotationZ_ : localRotationZ_;
}

void Transform::setRotationZ(float worldDegrees) {
    localRotationZ_ = parent_ ? worldDegrees - parent_->transform().rotationZ() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
    if (!parent_)
        return localScale_;
    Vec3 p = parent_->transform().lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_)
        return;
    for (GameObject* up = parent; up; up = up->transform().parent_)
        assert(up != &owner_ && "an object cannot become its own descendant");
    Vec3 world = position();
    float worldRotation = rotationZ();
    if (parent_) {
        std::erase(parent_->transform_.children_, &owner_);
    } else {
        owner_.engine().rootRemoved(owner_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->transform_.children_.push_back(&owner_);
    } else {
        owner_.engine().rootAdded(owner_);
    }
    if (keepWorldPosition) {
        setPosition(world);
        setRotationZ(worldRotation);
    }
    bool wasActive = owner_.activeInHierarchy_;
    owner_.refreshActiveInHierarchy();
    if (!wasActive && owner_.activeInHierarchy_ && owner_.live_)
        owner_.engine().activateTree(owner_);
}

void Transform::setAsLastSibling() {
    if (!parent_)
        return;
    std::vector<GameObject*>& siblings = parent_->transform_.children_;
    std::erase(siblings, &owner_);
    siblings.push_back(&owner_);
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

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
    bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy();
    if (!wasActive && activeInHierarchy_ && live_)
        engine_.activateTree(*this);
}

void GameObject::refreshActiveInHierarchy() {
    GameObject* parent = transform_.parent_;
    activeInHierarchy_ = activeSelf_ && (!parent || parent->activeInHierarchy_);
    for (GameObject* child : transform_.children_)
        child->refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (live_ && activeInHierarchy_)
        engine_.enableComponent(added);
}

}  // namespace platform
