// The trigger physics against Box2D's, as the game used it before it tested its shapes
// directly: weightless sensor bodies moved to their objects every frame and a world stepped
// with no time. The seeded races were recorded with Box2D's contacts, so both worlds must
// agree on every contact of every step and on every ray.

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace platform {
namespace {

constexpr int kRacerLayer = 8;
constexpr int kObstacleLayer = 9;

// Box2D as the game drove it: every layer pair but the racers' and the obstacles' own.
class Box2DWorld final : b2ContactListener, b2ContactFilter {
public:
    Box2DWorld() {
        world_.SetContactListener(this);
        world_.SetContactFilter(this);
    }

    b2Body* add(int owner, int layer, b2Vec2 position, float radius) {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.position = position;
        bodyDef.fixedRotation = true;
        bodyDef.allowSleep = false;
        bodyDef.gravityScale = 0.0f;
        b2Body* body = world_.CreateBody(&bodyDef);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &circle;
        fixtureDef.isSensor = true;
        fixtureDef.userData.pointer =
            static_cast<uintptr_t>(owner) * 32 + static_cast<uintptr_t>(layer);
        body->CreateFixture(&fixtureDef);
        return body;
    }
    void move(b2Body* body, b2Vec2 position) {
        if (!(body->GetPosition() == position))
            body->SetTransform(position, 0.0f);
    }
    void remove(b2Body* body) { world_.DestroyBody(body); }

    std::set<std::pair<int, int>> step() {
        began_.clear();
        world_.Step(0.0f, 1, 1);
        return began_;
    }

    bool rayMeets(b2Vec2 from, b2Vec2 to) {
        struct Nearest final : b2RayCastCallback {
            bool met = false;
            float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&,
                                float fraction) override {
                if (layerOf(fixture) != kObstacleLayer)
                    return -1.0f;
                met = true;
                return fraction;
            }
        } nearest;
        world_.RayCast(&nearest, from, to);
        return nearest.met;
    }

private:
    static int layerOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer % 32); }
    static int ownerOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer / 32); }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return layerOf(a) != layerOf(b); }
    void BeginContact(b2Contact* contact) override {
        int a = ownerOf(contact->GetFixtureA());
        int b = ownerOf(contact->GetFixtureB());
        began_.insert({std::min(a, b), std::max(a, b)});
    }

    b2World world_{b2Vec2(0.0f, 0.0f)};
    std::set<std::pair<int, int>> began_;
};

// Racers flying up through obstacles that orbit points, as in a race, with some obstacles
// taken away and put back on the way.
struct Mover {
    int owner;
    bool racer;
    Vec2 centre;
    float radius;     // of the orbit, or the racer's speed
    float degrees;    // where it stands on its orbit, or the racer's heading
    float perSecond;  // angular speed
    ShapeId shape;
    b2Body* body = nullptr;

    Vec2 at(float seconds) const {
        if (racer) {
            const float r = degrees * kDegToRad;
            return centre + Vec2{std::cos(r), std::sin(r)} * (radius * seconds);
        }
        const float r = (degrees + perSecond * seconds) * kDegToRad;
        return {centre.x + std::sin(r) * radius, centre.y + std::cos(r) * radius};
    }
};

TEST(PhysicsWorldAgainstBox2D, EveryContactAndEveryRayAgreeOverAThousandSteps) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    PhysicsWorld ours;
    ours.setLayersTouch(kRacerLayer, kRacerLayer, false);
    ours.setLayersTouch(kObstacleLayer, kObstacleLayer, false);
    Box2DWorld theirs;
    std::vector<int> owners(64);

    std::vector<Mover> movers;
    for (int i = 0; i < 40; ++i) {
        const int row = i / 2;
        const Vec2 point{4 * unit(random) - 2, 3.0f * row};
        movers.push_back({i,
                          false,
                          point,
                          1.0f + unit(random),
                          360 * unit(random),
                          (unit(random) < 0.5f ? -1.0f : 1.0f) * (40 + 160 * unit(random)),
                          {}});
    }
    for (int i = 40; i < 45; ++i)
        movers.push_back({i,
                          true,
                          {2 * unit(random) - 1, -2},
                          2 + 6 * unit(random),
                          80 + 20 * unit(random),
                          0,
                          {}});
    auto add = [&](Mover& m, float seconds) {
        const Vec2 p = m.at(seconds);
        const int layer = m.racer ? kRacerLayer : kObstacleLayer;
        m.shape = ours.addCircle({.owner = &owners[static_cast<std::size_t>(m.owner)],
                                  .layer = layer,
                                  .position = p,
                                  .offset = {},
                                  .radius = 0.25f});
        m.body = theirs.add(m.owner, layer, {p.x, p.y}, 0.25f);
    };
    for (Mover& m : movers)
        add(m, 0);

    int contacts = 0;
    int raysMet = 0;
    for (int frame = 1; frame <= 1000; ++frame) {
        const float seconds = static_cast<float>(frame) / 60;
        for (Mover& m : movers) {
            // Every so often an obstacle goes, and comes back a few frames later.
            if (m.body && !m.racer && frame % 50 == 0 && m.owner % 7 == frame / 50 % 7) {
                ours.remove(m.shape);
                theirs.remove(m.body);
                m.body = nullptr;
            } else if (m.body == nullptr && frame % 50 == 5) {
                add(m, seconds);
            }
            if (m.body == nullptr)
                continue;
            const Vec2 p = m.at(seconds);
            ours.move(m.shape, p, 0);
            theirs.move(m.body, {p.x, p.y});
        }

        std::set<std::pair<int, int>> found;
        for (const TriggerContact& c : ours.step()) {
            const int a = static_cast<int>(static_cast<int*>(c.ownerA) - owners.data());
            const int b = static_cast<int>(static_cast<int*>(c.ownerB) - owners.data());
            found.insert({std::min(a, b), std::max(a, b)});
        }
        ASSERT_EQ(found, theirs.step()) << "frame " << frame;
        contacts += static_cast<int>(found.size());

        for (const Mover& racer : movers) {
            if (!racer.racer)
                continue;
            const Vec2 from = racer.at(seconds);
            const float heading = 360 * unit(random) * kDegToRad;
            const Vec2 direction{std::cos(heading), std::sin(heading)};
            const float length = 0.5f + 8 * unit(random);
            const bool met =
                ours.rayCast(from, direction, length, 1u << kObstacleLayer).has_value();
            const Vec2 to = from + direction.normalized() * length;
            ASSERT_EQ(met, theirs.rayMeets({from.x, from.y}, {to.x, to.y})) << "frame " << frame;
            raysMet += met;
        }
    }
    // The run must have met something, or it proves nothing.
    EXPECT_GT(contacts, 20);
    EXPECT_GT(raysMet, 200);
}

}  // namespace
}  // namespace platform
