#include "racers/character.h"

#include <cassert>
#include <cmath>

#include "audio/audio_manager.h"
#include "path/path_manager.h"
#include "path/point.h"
#include "platform/engine.h"
#include "platform/physics/collider2d.h"
#include "racers/mini_map.h"

namespace starhop {
namespace {

// Positions closer than this are the same place.
constexpr double kSamePlace = 0.00001;
constexpr float kSamePlaceSqr = 1e-10f;

double exactDistance(platform::Vec3 a, platform::Vec3 b) {
    const double x = static_cast<double>(b.x) - a.x;
    const double y = static_cast<double>(b.y) - a.y;
    const double z = static_cast<double>(b.z) - a.z;
    return std::sqrt(x * x + y * y + z * z);
}

int indexOnPath(const Point& point) {
    return PathManager::instance.get() ? PathManager::GetPointsCurrentIndex(point) : 0;
}

}  // namespace

Character::~Character() = default;

void Character::IsMovingToTheNextPoint(bool value) {
    if (value)
        isMovingToTheNextPoint = true;
}

void Character::onCreated() {
    finished = 0;
    if (trail)
        trail->emitting = false;
}

void Character::onFirstFrame() {
    MiniMap::CreateIcon(*this, iconClr, false);
}

void Character::onFrame() {
    MiniMap::UpdatePosition(Progress(), *this, false);
}

void Character::onTriggerEnter(platform::Collider2D& other) {
    if (other.tag() == "Obstacle")
        GameOver();
}

void Character::Initialize() {
    movement = startRoutine(Movement());
}

void Character::GameOver() {
    // A racer dies once, even when it touches two obstacles in one frame.
    if (gameObject().destroyRequested())
        return;
    Trace("death");
    Died(*this);
    MiniMap::RemoveIcon(*this);
    Explosion();
    // The object goes at the end of the frame; the flight must not take another step.
    movement.stop();
    platform::engine().destroy(gameObject());
}

void Character::Deactivate() {}

void Character::Explosion() {
    if (!explosionParticles)
        return;
    platform::Transform& burst = explosionParticles->transform();
    burst.setParent(nullptr);
    burst.setPosition(transform().position());
    explosionParticles->Play();
}

float Character::Progress() const {
    if (!PathManager::instance.get() || PathManager::GetPointsMax() == 0)
        return 0;
    const float fromStart = platform::distance(
        transform().position().xy(), PathManager::GetStartPoint().transform().position().xy());
    const float pathDist = PathManager::pathDist;
    // A path whose finish is its start has no length to measure against.
    return pathDist > 0 ? fromStart / pathDist : 0;
}

void Character::Trace(std::string_view event, TraceCounts fields) const {
    platform::Engine& engine = platform::engine();
    if (!engine.tracing())
        return;
    platform::TraceFields line = platform::TraceFields::object();
    line["racer"] = gameObject().name();
    for (const auto& [key, value] : fields)
        line[std::string(key)] = value;
    engine.trace(event, std::move(line));
}

platform::Routine Character::Movement() {
    for (;;) {
        while (!isMovingToTheNextPoint)
            co_await platform::NextFrame{};

        if (AudioManager* audio = AudioManager::instance.get())
            audio->PlaySound(AudioManager::SoundType::Fly);
        if (trail)
            trail->emitting = true;
        // Only the finish has no next point, and a racer there never flies again.
        while (!NextPoint)
            co_await platform::NextFrame{};

        assert(CurrentPointAt && "a racer hops from the point it was parked on");
        Trace("hop", {{"from", indexOnPath(*CurrentPointAt)}, {"to", indexOnPath(*NextPoint)}});
        BeganToMoveToNextWayPoint(*this);
        transform().setPosition(CurrentPointAt->transform().position());
        PreMovement();

        platform::Engine& engine = platform::engine();
        // The distance flown is summed apart from the position: every step of a position
        // in single precision rounds, and far from the origin the errors add up to more
        // than the same place, which would cost the hop a frame for a hair's breadth.
        const double length =
            exactDistance(transform().position(), NextPoint->transform().position());
        double flown = 0;
        for (;;) {
            const platform::Vec3 position = transform().position();
            const platform::Vec3 target = NextPoint->transform().position();
            if ((target - position).sqrLength() < kSamePlaceSqr)
                break;
            LookAt((target - position).xy());
            const float step =
                engine.clock().scaledDelta * static_cast<float>(characterData.Velocity);
            flown += step;
            transform().setPosition(length - flown <= kSamePlace
                                        ? target
                                        : platform::moveTowards(position, target, step));
            co_await platform::NextFrame{};
        }

        Arrived(*NextPoint);
        isMovingToTheNextPoint = false;
        Point& reached = *NextPoint;
        Trace("arrive", {{"point", indexOnPath(reached)}});
        ReachedWayPoint(*this, reached);
        co_await platform::NextFrame{};
    }
}

void Character::LookAt(platform::Vec2 targetDir) {
    const platform::Vec2 direction = targetDir.normalized();
    // The racer's local +y is its nose: sprites are drawn nose up.
    const float angle = std::atan2(direction.y, direction.x) * platform::kRadToDeg - 90.0f;
    transform().setRotationZ(angle);
}

}  // namespace starhop
