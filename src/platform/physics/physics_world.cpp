#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>

#include "platform/list_room.h"

namespace platform {

namespace {

enum class ShapeKind : std::uint8_t { Circle, Box };

// One shape where its object last stood. Its centre is its offset turned by the angle and
// carried to the position. A slot fills one cache line, whose owner is kept apart: every
// obstacle's shape is moved each frame, and a race may hold a thousand.
struct alignas(64) Slot {
    std::uint32_t generation = 1;
    std::uint32_t member = 0;  // its place in its layer's list
    bool live = false;
    ShapeKind kind = ShapeKind::Circle;
    std::uint8_t layer = 0;
    Vec2 position;
    float angle = 0;
    float cos = 1;
    float sin = 0;
    Vec2 offset;
    float radius = 0;  // a circle's
    Vec2 half;         // a box's half width and height
    Vec2 centre;

    void place(Vec2 at, float radians) {
        if (radians != angle || !live) {
            angle = radians;
            cos = std::cos(radians);
            sin = std::sin(radians);
        }
        position = at;
        // Products first, the position last: every contact decision below depends on these
        // bits, and seeded races must meet their obstacles on the same frames in every build.
        centre = {(cos * offset.x - sin * offset.y) + position.x,
                  (sin * offset.x + cos * offset.y) + position.y};
    }

    // A vector of the world in the shape's own axes.
    Vec2 toLocal(Vec2 v) const { return {cos * v.x + sin * v.y, cos * v.y - sin * v.x}; }
};
static_assert(sizeof(Slot) == 64);

// Two circles touch while the distance of their centres, less both radii, is under ten
// float epsilons; a tangent pair touches.
bool circlesTouch(const Slot& a, const Slot& b) {
    const float dx = a.centre.x - b.centre.x;
    const float dy = a.centre.y - b.centre.y;
    const float reach = a.radius + b.radius;
    // Most pairs are far apart on one axis; the margin keeps every pair that the exact test
    // below could still let touch.
    if (std::abs(dx) * (1 - 1e-6f) > reach + 1e-3f || std::abs(dy) * (1 - 1e-6f) > reach + 1e-3f)
        return false;
    const float distance = std::sqrt(dx * dx + dy * dy);
    return !(distance > reach && distance > FLT_EPSILON) || distance - reach < 10 * FLT_EPSILON;
}

bool boxTouchesCircle(const Slot& box, const Slot& circle) {
    const Vec2 local = box.toLocal(circle.centre - box.centre);
    const Vec2 nearest{std::clamp(local.x, -box.half.x, box.half.x),
                       std::clamp(local.y, -box.half.y, box.half.y)};
    const Vec2 gap = local - nearest;
    return gap.x * gap.x + gap.y * gap.y <= circle.radius * circle.radius;
}

// Separated when the boxes' shadows on one of their four edge directions do not meet.
bool boxesTouch(const Slot& a, const Slot& b) {
    const Vec2 between = b.centre - a.centre;
    const Vec2 axes[4] = {{a.cos, a.sin}, {-a.sin, a.cos}, {b.cos, b.sin}, {-b.sin, b.cos}};
    auto shadow = [](const Slot& box, Vec2 axis) {
        return std::abs(box.half.x * (box.cos * axis.x + box.sin * axis.y)) +
               std::abs(box.half.y * (box.cos * axis.y - box.sin * axis.x));
    };
    for (Vec2 axis : axes)
        if (std::abs(between.x * axis.x + between.y * axis.y) > shadow(a, axis) + shadow(b, axis))
            return false;
    return true;
}

bool shapesTouch(const Slot& a, const Slot& b) {
    if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle)
        return circlesTouch(a, b);
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box)
        return boxesTouch(a, b);
    return a.kind == ShapeKind::Box ? boxTouchesCircle(a, b) : boxTouchesCircle(b, a);
}

// Where the ray from `from` to `to` enters the shape, as a part of its length, if it does
// so no further than `within`. A ray that starts inside the shape does not enter it.
std::optional<float> entry(const Slot& shape, Vec2 from, Vec2 to, float within) {
    const Vec2 ray = to - from;
    if (shape.kind == ShapeKind::Circle) {
        // |from + t ray - centre| = radius, solved for the smaller t, kept unscaled by
        // |ray|² until the end.
        const Vec2 s = from - shape.centre;
        const float b = (s.x * s.x + s.y * s.y) - shape.radius * shape.radius;
        const float c = s.x * ray.x + s.y * ray.y;
        const float rr = ray.x * ray.x + ray.y * ray.y;
        const float sigma = c * c - rr * b;
        if (sigma < 0 || rr < FLT_EPSILON)
            return std::nullopt;
        const float a = -(c + std::sqrt(sigma));
        if (!(0 <= a && a <= within * rr))
            return std::nullopt;
        return a / rr;
    }
    const Vec2 start = shape.toLocal(from - shape.centre);
    const Vec2 along = shape.toLocal(ray);
    float enter = -INFINITY;
    float leave = INFINITY;
    const float starts[2] = {start.x, start.y};
    const float moves[2] = {along.x, along.y};
    const float halves[2] = {shape.half.x, shape.half.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (moves[axis] == 0) {
            if (std::abs(starts[axis]) > halves[axis])
                return std::nullopt;
            continue;
        }
        float near = (-halves[axis] - starts[axis]) / moves[axis];
        float far = (halves[axis] - starts[axis]) / moves[axis];
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    if (!(enter > 0 && enter <= leave && enter <= within))
        return std::nullopt;
    return enter;
}

// Where a ray of the given reach ends, or none for no direction; far from the origin a short
// ray can also round to no ray at all.
std::optional<Vec2> rayEnd(Vec2 origin, Vec2 direction, float reach) {
    const Vec2 unit = direction.normalized();
    if (unit == Vec2{})
        return std::nullopt;
    const Vec2 to = origin + unit * reach;
    const Vec2 ray = to - origin;
    if (!(ray.x * ray.x + ray.y * ray.y > 0.0f))
        return std::nullopt;
    return to;
}

// Corners of a box in the world that holds everything a shape covers.
struct Bounds {
    Vec2 low;
    Vec2 high;

    bool meets(const Bounds& other) const {
        return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y &&
               other.low.y <= high.y;
    }
};

// How far from its centre a shape reaches in any direction, whichever way it is turned.
float reachOf(const Slot& shape) {
    return shape.kind == ShapeKind::Circle ? shape.radius : shape.half.length();
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

}  // namespace

struct PhysicsWorld::Impl {
    // A shape as a layer lists it: where its centre is and how far it reaches, side by side
    // with the others of the layer, so that a step and a ray pass over the shapes far away
    // without reading their slots.
    struct Member {
        std::uint32_t index;
        std::uint32_t generation;  // 0 once the shape is removed
        Vec2 centre;
        float reach;
    };

    std::vector<Slot> slots;
    std::vector<void*> owners;  // of each slot's shape, by the slot's place
    std::vector<std::uint32_t> freeSlots;
    // The shapes of each layer, oldest first. A removed shape stays listed until the next
    // step, which drops it; rays skip it.
    std::vector<Member> layers[32];
    // Bit l: layer l lists shapes. A scene uses two or three of the 32.
    std::uint32_t used = 0;
    bool removedSince = false;
    // Bit b of touches[a]: shapes on layers a and b make contacts. All do at first.
    std::uint32_t touches[32];
    // The pairs touching at the last step, by pairKey, in order; and this step's, as found.
    std::vector<std::uint64_t> touching;
    std::vector<std::uint64_t> touchingNow;
    std::vector<std::uint64_t> found;
    std::vector<TriggerContact> contacts;
    std::vector<std::uint32_t> byHeight[32];  // see keepByHeight
    std::size_t liveShapes = 0;

    Impl() { std::fill(std::begin(touches), std::end(touches), ~0u); }

    Slot* find(ShapeId id) {
        if (!id || id.index >= slots.size())
            return nullptr;
        Slot& slot = slots[id.index];
        if (!slot.live || slot.generation != id.generation)
            return nullptr;
        return &slot;
    }

    static bool current(const Member& member) { return member.generation != 0; }

    Member& memberOf(const Slot& slot) { return layers[slot.layer][slot.member]; }

    void forgetRemoved() {
        if (!removedSince)
            return;
        for (auto& members : layers) {
            std::erase_if(members, [](const Member& m) { return !current(m); });
            for (std::size_t i = 0; i < members.size(); ++i)
                slots[members[i].index].member = static_cast<std::uint32_t>(i);
        }
        used = 0;
        for (int layer = 0; layer < 32; ++layer)
            used |= std::uint32_t{!layers[layer].empty()} << layer;
        removedSince = false;
    }

    ShapeId add(Slot shape, void* owner, Vec2 position, float angle) {
        std::uint32_t index;
        if (freeSlots.empty()) {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
            owners.emplace_back();
        } else {
            index = freeSlots.back();
            freeSlots.pop_back();
        }
        shape.generation = slots[index].generation;
        shape.place(position, angle);
        shape.live = true;
        std::vector<Member>& members = layers[shape.layer];
        shape.member = static_cast<std::uint32_t>(members.size());
        slots[index] = shape;
        owners[index] = owner;
        members.push_back({index, shape.generation, shape.centre, reachOf(shape)});
        used |= 1u << shape.layer;
        ++liveShapes;
        // Room for as many contacts as shapes, made as the shapes come, so that a step
        // allocates only in a crowd of more touching pairs than shapes; and for every slot
        // to be freed in one frame.
        makeRoom(liveShapes, touching, touchingNow, found, contacts, byHeight[shape.layer]);
        makeRoom(slots.size(), freeSlots);
        return {index, shape.generation};
    }

    // Apart on one axis by more than both reaches: no test of the shapes could let them touch.
    // For two circles this is their own first test, with its margin.
    static bool farApart(const Member& a, const Member& b) {
        const float reach = a.reach + b.reach + 1e-3f;
        return std::abs(a.centre.x - b.centre.x) * (1 - 1e-6f) > reach ||
               std::abs(a.centre.y - b.centre.y) * (1 - 1e-6f) > reach;
    }

    // Pairs of layers that never touch are never looked at, so a crowd of racers parked on
    // one point costs nothing.
    void findTouching() {
        found.clear();
        for (std::uint32_t as = used; as != 0; as &= as - 1) {
            const int a = std::countr_zero(as);
            for (std::uint32_t bs = used & touches[a] & (~0u << a); bs != 0; bs &= bs - 1) {
                const int b = std::countr_zero(bs);
                if (a == b)
                    findTouchingWithin(layers[a]);
                else
                    findTouchingBetween(a, layers[b]);
            }
        }
    }

    // The newest shapes first: two racers that die in one frame die in the order that Box2D,
    // which the seeded races were recorded with, most often gave them.
    void findTouchingWithin(const std::vector<Member>& shapes) {
        for (std::size_t i = shapes.size(); i-- > 0;)
            for (std::size_t j = shapes.size(); j-- > i + 1;)
                testPair(shapes[i], shapes[j]);
    }

    // In the same order, as if every pair were tested: each shape of the second layer (a
    // handful of racers) is tested only against those of the first (the obstacles) that lie
    // near its height, looked up among them kept in order of height.
    void findTouchingBetween(int a, const std::vector<Member>& second) {
        const std::vector<Member>& first = layers[a];
        std::vector<std::uint32_t>& order = keepByHeight(a);
        float widest = 0;
        for (const Member& shape : first)
            widest = std::max(widest, shape.reach);
        const std::size_t before = found.size();
        for (std::size_t j = second.size(); j-- > 0;) {
            const Member& other = second[j];
            // Wider than farApart lets any pair be, rounding included.
            const float within =
                (other.reach + widest + 0.01f) * (1 + 1e-5f) + 1e-5f * std::abs(other.centre.y);
            const float low = other.centre.y - within;
            const float high = other.centre.y + within;
            auto near =
                std::lower_bound(order.begin(), order.end(), low,
                                 [&](std::uint32_t k, float y) { return first[k].centre.y < y; });
            for (; near != order.end() && first[*near].centre.y <= high; ++near)
                testPair(first[*near], other);
        }
        // The newest of the first layer first, and for each the newest of the second.
        if (found.size() - before > 1)
            std::sort(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
                      [this](std::uint64_t p, std::uint64_t q) {
                          const Slot& p1 = slots[p >> 32];
                          const Slot& q1 = slots[q >> 32];
                          if (p1.member != q1.member)
                              return p1.member > q1.member;
                          return slots[static_cast<std::uint32_t>(p)].member >
                                 slots[static_cast<std::uint32_t>(q)].member;
                      });
    }

    // The places of a layer's shapes in its list, in order of height. From one step to the
    // next the shapes move a little, so sorting by insertion costs about a look a shape.
    std::vector<std::uint32_t>& keepByHeight(int layer) {
        const std::vector<Member>& shapes = layers[layer];
        std::vector<std::uint32_t>& order = byHeight[layer];
        auto lower = [&](std::uint32_t p, std::uint32_t q) {
            return shapes[p].centre.y < shapes[q].centre.y;
        };
        if (order.size() != shapes.size()) {
            order.resize(shapes.size());
            for (std::uint32_t k = 0; k < order.size(); ++k)
                order[k] = k;
            std::sort(order.begin(), order.end(), lower);
            return order;
        }
        for (std::size_t k = 1; k < order.size(); ++k) {
            const std::uint32_t moving = order[k];
            std::size_t to = k;
            for (; to > 0 && lower(moving, order[to - 1]); --to)
                order[to] = order[to - 1];
            order[to] = moving;
        }
        return order;
    }

    void testPair(const Member& one, const Member& other) {
        if (!farApart(one, other) && shapesTouch(slots[one.index], slots[other.index]))
            found.push_back((std::uint64_t{one.index} << 32) | other.index);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ShapeId PhysicsWorld::addCircle(const CircleShapeDef& def) {
    assert(def.radius > 0);
    assert(def.layer >= 0 && def.layer < 32);
    Slot shape;
    shape.kind = ShapeKind::Circle;
    shape.layer = static_cast<std::uint8_t>(def.layer);
    shape.offset = def.offset;
    shape.radius = def.radius;
    return impl_->add(shape, def.owner, def.position, 0.0f);
}

ShapeId PhysicsWorld::addBox(const BoxShapeDef& def) {
    assert(def.size.x > 0 && def.size.y > 0);
    assert(def.layer >= 0 && def.layer < 32);
    Slot shape;
    shape.kind = ShapeKind::Box;
    shape.layer = static_cast<std::uint8_t>(def.layer);
    shape.offset = def.offset;
    shape.half = {def.size.x * 0.5f, def.size.y * 0.5f};
    return impl_->add(shape, def.owner, def.position, def.angleRadians);
}

void PhysicsWorld::remove(ShapeId id) {
    Slot* slot = impl_->find(id);
    if (slot == nullptr)
        return;
    impl_->memberOf(*slot).generation = 0;
    slot->live = false;
    impl_->owners[id.index] = nullptr;
    if (++slot->generation == 0)
        slot->generation = 1;
    impl_->freeSlots.push_back(id.index);
    impl_->removedSince = true;
    --impl_->liveShapes;
    // Its contacts end now: a shape that takes the slot starts touching nothing.
    std::erase_if(impl_->touching, [index = std::uint64_t{id.index}](std::uint64_t key) {
        return key >> 32 == index || (key & 0xffffffffu) == index;
    });
}

void PhysicsWorld::move(ShapeId id, Vec2 position, float angleRadians) {
    Slot* slot = impl_->find(id);
    assert(slot != nullptr && "move of a removed shape");
    // A racer parked on its slot stands where it stood.
    if (slot == nullptr || (position == slot->position && angleRadians == slot->angle))
        return;
    slot->place(position, angleRadians);
    impl_->memberOf(*slot).centre = slot->centre;
}

const std::vector<TriggerContact>& PhysicsWorld::step() {
    Impl& world = *impl_;
    world.contacts.clear();
    world.forgetRemoved();
    world.findTouching();
    world.touchingNow.clear();
    for (std::uint64_t pair : world.found) {
        const auto first = static_cast<std::uint32_t>(pair >> 32);
        const auto second = static_cast<std::uint32_t>(pair);
        world.touchingNow.push_back(pairKey(first, second));
        if (!std::binary_search(world.touching.begin(), world.touching.end(),
                                pairKey(first, second)))
            world.contacts.push_back({world.owners[first], world.owners[second]});
    }
    std::sort(world.touchingNow.begin(), world.touchingNow.end());
    std::swap(world.touching, world.touchingNow);
    return world.contacts;
}

std::optional<RayHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float length,
                                            std::uint32_t layerMask) const {
    if (!(length > 0) || layerMask == 0)
        return std::nullopt;
    const float reach = std::min(length, kMaxRayLength);
    const std::optional<Vec2> end = rayEnd(origin, direction, reach);
    if (!end)
        return std::nullopt;
    const Vec2 to = *end;

    std::optional<std::uint32_t> hit;
    float within = 1.0f;
    for (std::uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
        for (const Impl::Member& member : impl_->layers[std::countr_zero(mask)]) {
            if (!Impl::current(member))
                continue;
            const Slot& shape = impl_->slots[member.index];
            if (std::optional<float> part = entry(shape, origin, to, within)) {
                hit = member.index;
                within = *part;
            }
        }
    }
    if (!hit)
        return std::nullopt;
    return RayHit{impl_->owners[*hit], origin * (1.0f - within) + to * within, within * reach};
}

bool PhysicsWorld::anyRayMeets(Vec2 origin, std::span<const Vec2> directions, float length,
                               std::uint32_t layerMask) const {
    // A fan of a few rays: more are asked a few at a time.
    constexpr std::size_t kRaysAtOnce = 8;
    if (directions.size() > kRaysAtOnce)
        return anyRayMeets(origin, directions.first(kRaysAtOnce), length, layerMask) ||
               anyRayMeets(origin, directions.subspan(kRaysAtOnce), length, layerMask);
    if (!(length > 0) || layerMask == 0)
        return false;
    // Each ray ends where rayCast's ends, so that every answer is the same.
    const float reach = std::min(length, kMaxRayLength);
    Vec2 ends[kRaysAtOnce];
    std::size_t rays = 0;
    Bounds fan{origin, origin};
    for (Vec2 direction : directions) {
        const std::optional<Vec2> end = rayEnd(origin, direction, reach);
        if (!end)
            continue;
        const Vec2 to = *end;
        ends[rays++] = to;
        fan.low = {std::min(fan.low.x, to.x), std::min(fan.low.y, to.y)};
        fan.high = {std::max(fan.high.x, to.x), std::max(fan.high.y, to.y)};
    }
    if (rays == 0)
        return false;
    // A shape whose bounds stay clear of the fan's cannot be met by any of its rays; the
    // margin is far wider than the rounding of the ray tests, so none that they would meet
    // is passed over.
    const float margin = 0.01f + 1e-4f * (reach + std::max(std::abs(origin.x), std::abs(origin.y)));
    fan.low = fan.low - Vec2{margin, margin};
    fan.high = fan.high + Vec2{margin, margin};
    for (std::uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
        for (const Impl::Member& member : impl_->layers[std::countr_zero(mask)]) {
            const Vec2 around{member.reach, member.reach};
            if (!Impl::current(member) ||
                !Bounds{member.centre - around, member.centre + around}.meets(fan))
                continue;
            const Slot& shape = impl_->slots[member.index];
            // rayCast meets a shape when one enters within the whole ray; the nearest
            // that it looks for has no bearing on whether there is one.
            for (std::size_t i = 0; i < rays; ++i)
                if (entry(shape, origin, ends[i], 1.0f))
                    return true;
        }
    }
    return false;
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
