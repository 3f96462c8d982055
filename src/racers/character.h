#pragma once
// The common base of every racer, the player's and the computer's. It owns the hop: it
// waits for a request, flies in a straight line from the centre of its point to the centre
// of the next one, nose first, and reports the start and the end of each hop through its
// two callbacks, to which the path subscribes. It also keeps the racer's mini-map icon
// moving and dies on touching an obstacle. How a hop is requested is the business of the
// racer kinds built on this base.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/callback.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "racers/character_data.h"

namespace starhop {

class Point;
class StopPoint;

class Character : public platform::Component {
public:
    // A racer is always a player or a computer racer.
    ~Character() override = 0;

    // Read at every flight step, so a change takes effect at once.
    CharacterData characterData;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;  // the skin
    platform::Ref<platform::TrailRenderer> trail;
    platform::Color iconClr;  // of the racer's mini-map icon
    // A child of the racer in the scene data, or none for a racer that dies without the
    // effect; the first explosion takes it out of the racer.
    platform::Ref<platform::ParticleBurst> explosionParticles;

    // Computer racers that have reached the finish in this race. Every racer's creation
    // puts it back to 0, so each race counts from 0.
    static inline platform::ClassWide<int> finished{0};

    // Written by the path (parking and the arrival handler), never by the racer itself.
    platform::Ref<Point> CurrentPointAt;
    platform::Ref<StopPoint> CurrentStopPointAt;
    platform::Ref<Point> NextPoint;  // none once the racer stands on the finish

    // Raised when a hop begins, and when it ends with the point reached.
    platform::Callback<Character&> BeganToMoveToNextWayPoint;
    platform::Callback<Character&, Point&> ReachedWayPoint;
    // Raised when the racer is killed (not when an immune player touches an obstacle).
    platform::Callback<Character&> Died;

    // The hop request and in-flight flag, up from the request until the arrival. Writing
    // true raises it when it is down; writing false is ignored, since only the racer's own
    // arrival may lower it.
    bool IsMovingToTheNextPoint() const { return isMovingToTheNextPoint; }
    void IsMovingToTheNextPoint(bool value);

    // Called once for every racer when the race begins: starts the movement. The racer
    // kinds extend it.
    virtual void Initialize();
    // The racer is killed: its icon goes, it explodes and its object is destroyed.
    virtual void GameOver();
    // Called by the path when the racer has reached the finish.
    virtual void Deactivate();

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(platform::Collider2D& other) override;

    // Puts the right skin on spriteRenderer.
    virtual void SetSkin() {}
    // A hop begins; the racer stands on the centre of its point.
    virtual void PreMovement() {}
    // A hop ends on `point`, while the flag is still up.
    virtual void Arrived(Point& /*point*/) {}

    // Takes the explosion out of the racer, so that it outlives it, and plays it where the
    // racer is.
    void Explosion();
    // The straight distance from the start, as a fraction of the start-to-finish distance.
    float Progress() const;
    // A trace line about this racer, when the run is traced. Its fields are all counts and
    // places, so that nothing is built for a run without a trace.
    using TraceCounts = std::initializer_list<std::pair<std::string_view, int>>;
    void Trace(std::string_view event, TraceCounts fields = {}) const;

private:
    platform::Routine Movement();
    void LookAt(platform::Vec2 targetDir);

    bool isMovingToTheNextPoint = false;
    platform::RoutineHandle movement;
};

}  // namespace starhop
