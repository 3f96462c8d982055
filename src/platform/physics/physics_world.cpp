#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include <box2d/box2d.h>

namespace platform {

namespace {

// Box2D's filter category is 16 bits wide, too narrow for 32 layers, so the layer lives in
// the slot table and the fixture keeps the default filter: every layer touches every layer.
struct Slot {
    b2Body* body = nullptr;
    void* owner = nullptr;
    std::uint32_t layerBit = 0;
    std::uint32_t generation = 1;
};

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<Slot> slots;
    // Bit b of touches[a]: shapes on layers a and b make contacts. All do at first.
    std::uint32_t touches[32];
    std::vector<std::uint32_t> freeSlots;
    std::vector<TriggerContact> contacts;
    std::size_t liveShapes = 0;

    Impl() {
        std::fill(std::begin(touches), std::end(touches), ~0u);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Nothing ever pushes a body, so there are no forces to clear after each step.
        world.SetAutoClearForces(false);
    }

    Slot* find(ShapeId id) {
        if (!id || id.index >= slots.size())
            return nullptr;
        Slot& slot = slots[id.index];
        if (slot.body == nullptr || slot.generation != id.generation)
            return nullptr;
        return &slot;
    }

    // Pairs of layers that never touch make no contact at all, so a crowd of racers
    // parked on one point costs nothing.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Slot& first = slotOf(a);
        const Slot& second = slotOf(b);
        return (touches[std::countr_zero(first.layerBit)] & second.layerBit) != 0;
    }

    const Slot& slotOf(b2Fixture* fixture) const {
        return slots[static_cast<std::size_t>(fixture->GetUserData().pointer)];
    }

    ShapeId add(void* owner, int layer, Vec2 position, float angle, const b2Shape& shape) {
        assert(layer >= 0 && layer < 32);
        std::uint32_t index;
        if (freeSlots.empty()) {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        } else {
            index = freeSlots.back();
            freeSlots.pop_back();
        }

        // Box2D reports contacts only when at least one body is dynamic, and a sleeping
        // body stops updating its contacts; a weightless, wakeful dynamic body that only
        // ever moves by SetTransform is the trigger that follows its object.
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.position = toB2(position);
        bodyDef.angle = angle;
        bodyDef.fixedRotation = true;
        bodyDef.allowSleep = false;
        bodyDef.gravityScale = 0.0f;
        b2Body* body = world.CreateBody(&bodyDef);

        b2FixtureDef fixtureDef;
        fixtureDef.shape = &shape;
        fixtureDef.isSensor = true;
        fixtureDef.userData.pointer = index;
        body->CreateFixture(&fixtureDef);

        Slot& slot = slots[index];
        slot.body = body;
        slot.owner = owner;
        slot.layerBit = 1u << layer;
        ++liveShapes;
        return {index, slot.generation};
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        contacts.push_back({slotOf(a).owner, slotOf(b).owner});
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ShapeId PhysicsWorld::addCircle(const CircleShapeDef& def) {
    assert(def.radius > 0);
    b2CircleShape circle;
    circle.m_p = toB2(def.offset);
    circle.m_radius = def.radius;
    return impl_->add(def.owner, def.layer, def.position, 0.0f, circle);
}

ShapeId PhysicsWorld::addBox(const BoxShapeDef& def) {
    assert(def.size.x > 0 && def.size.y > 0);
    b2PolygonShape box;
    box.SetAsBox(def.size.x * 0.5f, def.size.y * 0.5f, toB2(def.offset), 0.0f);
    return impl_->add(def.owner, def.layer, def.position, def.angleRadians, box);
}

void PhysicsWorld::remove(ShapeId id) {
    Slot* slot = impl_->find(id);
    if (slot == nullptr)
        return;
    // Destroying the body ends its contacts at once, so it cannot be reported by the next
    // step; the world is never locked here because step() calls nobody while it runs.
    impl_->world.DestroyBody(slot->body);
    slot->body = nullptr;
    slot->owner = nullptr;
    if (++slot->generation == 0)
        slot->generation = 1;
    impl_->freeSlots.push_back(id.index);
    --impl_->liveShapes;
}

void PhysicsWorld::move(ShapeId id, Vec2 position, float angleRadians) {
    Slot* slot = impl_->find(id);
    assert(slot != nullptr && "move of a removed shape");
    if (slot == nullptr)
        return;
    b2Vec2 target = toB2(position);
    // SetTransform refreshes the broad phase and asks for a new pair search, so a shape
    // that stands still must not pay for it.
    if (slot->body->GetPosition() == target && slot->body->GetAngle() == angleRadians)
        return;
    slot->body->SetTransform(target, angleRadians);
}

const std::vector<TriggerContact>& PhysicsWorld::step() {
    impl_->contacts.clear();
    // The pair search and the contact update run before the time step is looked at;
    // a zero step skips only the solver, which sensors never need.
    impl_->world.Step(0.0f, 1, 1);
    return impl_->contacts;
}

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float length,
                                            std::uint32_t layerMask) const {
    Vec2 unit = direction.normalized();
    if (!(length > 0) || unit == Vec2{} || layerMask == 0)
        return std::nullopt;
    float reach = std::min(length, kMaxRayLength);

    struct Closest final : b2RayCastCallback {
        const Impl& impl;
        std::uint32_t mask;
        const Slot* hit = nullptr;
        b2Vec2 point{0.0f, 0.0f};
        float fraction = 1.0f;

        Closest(const Impl& impl, std::uint32_t mask) : impl(impl), mask(mask) {}

        float ReportFixture(b2Fixture* fixture, const b2Vec2& at, const b2Vec2&,
                            float atFraction) override {
            const Slot& slot = impl.slotOf(fixture);
            if ((slot.layerBit & mask) == 0)
                return -1.0f;
            hit = &slot;
            point = at;
            fraction = atFraction;
            // Clipping the ray here makes the world offer only nearer fixtures from now on.
            return atFraction;
        }
    } closest(*impl_, layerMask);

    b2Vec2 from = toB2(origin);
    b2Vec2 to = toB2(origin + unit * reach);
    // Far from the origin a short ray can round to no ray at all, which Box2D refuses.
    if (!((to - from).LengthSquared() > 0.0f))
        return std::nullopt;
    impl_->world.RayCast(&closest, from, to);
    if (closest.hit == nullptr)
        return std::nullopt;
    return RayHit{closest.hit->owner, {closest.point.x, closest.point.y}, closest.fraction * reach};
}

void PhysicsWorld::setLayersTouch(int a, int b, bool touch) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    auto set = [&](int from, int to) {
        if (touch)
            impl_->touches[from] |= 1u << to;
        else
            impl_->touches[from] &= ~(1u << to);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::layersTouch(int a, int b) const {
    return (impl_->touches[a] >> b) & 1u;
}

std::size_t PhysicsWorld::shapeCount() const {
    return impl_->liveShapes;
}

}  // namespace platform
