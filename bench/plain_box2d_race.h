/*
 * Builds a gravity-free world of planets, orbiting obstacles and racers in the constructor, which
 * frame() then advances by a sixtieth of a second at a time. A frame aims the obstacles, casts
 * rays and pushes the racers before the one world step that turns those velocities and forces into
 * movement and contacts. Layout and pushes draw from the same fixed-seed generator, so adding or
 * reordering a draw changes what follows.
 */
#pragma once
// The yardstick of a race frame: a plain Box2D 2.4 frame of the same size, as a game that
// hands its race to Box2D would run it (the anchor in ../shared/anchors/naive-race-frame.cpp,
// copied here as a class). Obstacles are kinematic sensors orbiting planets, driven by
// velocity; five dynamic racers are pushed about and cast a few rays a frame.

#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

namespace bench {

class PlainBox2DRace {
public:
    explicit PlainBox2DRace(int obstacles, int raysPerFrame = 3) : raysPerFrame_(raysPerFrame) {
        world_.SetContactListener(&listener_);
        for (int i = 0; i < kPlanets; i++) {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position.Set(200 * unit(), 400 * unit());
            b2Body* b = world_.CreateBody(&bd);
            b2CircleShape s;
            s.m_radius = 4 + 8 * unit();
            b->CreateFixture(&s, 0);
            planets_.push_back({bd.position, s.m_radius});
        }
        // Obstacles are dealt to the planets in turn: with 35, planets 0 to 14 get two and 15 to
        // 19 get one.
        for (int i = 0; i < obstacles; i++) {
            const int p = i % kPlanets;
            b2BodyDef bd;
            bd.type = b2_kinematicBody;
            const float a = 6.283f * unit();
            const float rr = planets_[p].r + 2 + 4 * unit();
            bd.position = planets_[p].c + b2Vec2(rr * std::cos(a), rr * std::sin(a));
            b2Body* b = world_.CreateBody(&bd);
            b2CircleShape s;
            s.m_radius = 0.5f;
            b2FixtureDef fd;
            fd.shape = &s;
            fd.isSensor = true;
            b->CreateFixture(&fd);
            obstacles_.push_back({b, p, a, rr, 0.5f + unit()});
        }
        for (int i = 0; i < kRacers; i++) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(100 + 3 * i, 0);
            b2Body* b = world_.CreateBody(&bd);
            b2CircleShape s;
            s.m_radius = 1;
            b->CreateFixture(&s, 1);
            b->SetLinearVelocity(b2Vec2(0, 20));
            racers_.push_back(b);
        }
    }

    void frame() {
        for (Obstacle& o : obstacles_) {
            const float na = o.a + o.w * kDt;
            const b2Vec2 np = planets_[o.p].c + b2Vec2(o.rr * std::cos(na), o.rr * std::sin(na));
            // The gap to the next point on the orbit over the step time, so that the step lands
            // the body there; measuring from its actual position keeps errors from adding up.
            o.b->SetLinearVelocity((1.f / kDt) * (np - o.b->GetPosition()));
            o.a = na;
        }
        for (int k = 0; k < raysPerFrame_; k++) {
            // Each group of seven rays shares a racer, and the first racer moves on every frame:
            // with three rays, frame 4 uses racer 4 and frame 5 racer 0.
            b2Body* r = racers_[(k / kRays + frame_) % kRacers];
            const b2Vec2 p = r->GetPosition();
            const b2Vec2 v = r->GetLinearVelocity();
            const float a = std::atan2(v.y, v.x) + (k % kRays - 3) * 0.35f;
            Closest cb;
            // The ray starts inside the racer's own circle, which Box2D does not report as a hit.
            world_.RayCast(&cb, p, p + 30.f * b2Vec2(std::cos(a), std::sin(a)));
            hits_ += cb.hit != nullptr;
        }
        for (b2Body* r : racers_) {
            const b2Vec2 p = r->GetPosition();
            r->ApplyForceToCenter(b2Vec2(5 * (unit() - 0.5f), 5 * (unit() - 0.5f)), true);
            // Past the planets' range a racer returns to y = 0 with its x and velocity kept.
            if (p.y > 400)
                r->SetTransform(b2Vec2(p.x, 0), 0);
        }
        world_.Step(kDt, 8, 3);
        ++frame_;
    }

    long contacts() const { return listener_.begins; }
    long rayHits() const { return hits_; }

private:
    static constexpr int kPlanets = 20;
    static constexpr int kRacers = 5;
    static constexpr int kRays = 7;
    static constexpr float kDt = 1.f / 60.f;

    struct Listener : b2ContactListener {
        long begins = 0;
        void BeginContact(b2Contact*) override { begins++; }
    };
    struct Closest : b2RayCastCallback {
        b2Fixture* hit = nullptr;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fr) override {
            hit = f;
            // Returning the fraction clips the ray at this hit, so a later report can only be
            // nearer and the last one stored is the closest.
            return fr;
        }
    };
    struct Planet {
        b2Vec2 c;
        float r;
    };
    struct Obstacle {
        b2Body* b;
        int p;
        float a, rr, w;
    };

    float unit() { return uniform_(rng_); }

    int raysPerFrame_;
    b2World world_{b2Vec2(0, 0)};
    Listener listener_;
    std::mt19937 rng_{42};
    std::uniform_real_distribution<float> uniform_{0, 1};
    std::vector<Planet> planets_;
    std::vector<Obstacle> obstacles_;
    std::vector<b2Body*> racers_;
    int frame_ = 0;
    long hits_ = 0;
};

}  // namespace bench
