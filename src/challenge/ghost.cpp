/*
 * Works out from the race's seconds where a friend's recorded racer stands, and moves its sprite,
 * explosion and mini-map icon to match. Begin copies the record and the scene's points; until it
 * has run, Follow does nothing. Follow derives position and visibility afresh in each call and
 * keeps counters only for what must happen once for a moment, the bursts and trace lines.
 */
#include "challenge/ghost.h"

#include <algorithm>
#include <cmath>

#include "path/path_manager.h"
#include "path/point.h"
#include "platform/engine.h"
#include "racers/mini_map.h"

namespace starhop {
namespace {

// A recorded moment is passed in the first frame whose clock is within half a millisecond
// of it: the record keeps whole milliseconds, so the frame a moment was recorded in is
// found again at the same frame rate.
constexpr double kMomentTolerance = 0.0005;

double secondsOf(std::uint32_t ms) {
    return static_cast<double>(ms) / 1000.0;
}

bool passed(std::uint32_t ms, double seconds) {
    return seconds + kMomentTolerance >= secondsOf(ms);
}

// Follow uses the count as an index to the latest moment, so the moments must stand in rising
// order.
std::size_t countPassed(const std::vector<std::uint32_t>& moments, double seconds) {
    return static_cast<std::size_t>(std::count_if(
        moments.begin(), moments.end(), [&](std::uint32_t ms) { return passed(ms, seconds); }));
}

}  // namespace

void Ghost::Begin(const RacerRecord& friendRacer, platform::Sprite skin, float velocity) {
    record_ = friendRacer;
    // Flight times are divided by the velocity, so zero or less is replaced.
    velocity_ = velocity > 0 ? velocity : 10;
    if (PathManager* path = PathManager::instance.get())
        points_ = path->points;
    // More hops than the path has points lead nowhere.
    const std::size_t hops = points_.empty() ? 0 : points_.size() - 1;
    // Five points have four legs between them, so a fifth hop is cut off.
    if (record_.hops.size() > hops)
        record_.hops.resize(hops);
    if (spriteRenderer) {
        spriteRenderer->sprite = skin;
        spriteRenderer->visible = true;
    }
    if (platform::GameObject* icon = MiniMap::CreateLooseIcon(iconClr))
        icon_ = icon;
    following_ = true;
    transform().setPosition(PointAt(0));
}

// An index outside the path, or an empty point, gives the ghost's present position, so it stays
// where it is.
platform::Vec3 Ghost::PointAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points_.size() || !points_[index])
        return transform().position();
    return points_[static_cast<std::size_t>(index)]->transform().position();
}

// A hop at 2000 ms over 5 units at velocity 10 arrives at 2.5 s.
double Ghost::ArrivalSeconds(int hop) const {
    const float length = platform::distance(PointAt(hop).xy(), PointAt(hop + 1).xy());
    return secondsOf(record_.hops[static_cast<std::size_t>(hop)]) + length / velocity_;
}

int Ghost::PointsReachedAt(double seconds) const {
    int reached = 0;
    for (std::size_t hop = 0; hop < record_.hops.size(); ++hop)
        if (seconds + kMomentTolerance >= ArrivalSeconds(static_cast<int>(hop)))
            reached = static_cast<int>(hop) + 1;
    return reached;
}

// 0 also stands for no finish, so ask Finished first.
double Ghost::FinishSeconds() const {
    return record_.finish ? secondsOf(*record_.finish) : 0;
}

// Each revival cancels one death: two deaths and one revival passed mean dead.
bool Ghost::DeadAt(double seconds) const {
    return countPassed(record_.deaths, seconds) > countPassed(record_.revivals, seconds);
}

void Ghost::Follow(double seconds) {
    if (!following_)
        return;
    const std::size_t hops = countPassed(record_.hops, seconds);
    platform::Vec3 at = PointAt(0);
    if (hops > 0) {
        const int hop = static_cast<int>(hops) - 1;
        const platform::Vec3 from = PointAt(hop);
        const platform::Vec3 to = PointAt(hop + 1);
        const platform::Vec3 way = to - from;
        const float length = way.length();
        // A hop counts up to half a millisecond early, which would make the flown distance
        // negative without the lower bound of 0. With a hop at 2.0 s, velocity 10 and the clock at
        // 2.3, 3 units are flown: 0.6 of a leg of 5.
        const double flown = velocity_ * std::max(0.0, seconds - secondsOf(record_.hops[hops - 1]));
        at = length <= 0 || flown >= length ? to : from + way * static_cast<float>(flown / length);
        if (length > 0) {
            // A leg straight up has an angle of 90 degrees and so gives a rotation of 0.
            const float angle = std::atan2(way.y, way.x) * platform::kRadToDeg - 90.0f;
            transform().setRotationZ(angle);
        }
    }
    transform().setPosition(at);

    // A loop, since one long frame can pass several moments.
    for (; hopsPassed_ < hops; ++hopsPassed_)
        TraceMoment("hop", record_.hops[hopsPassed_], static_cast<int>(hopsPassed_));
    for (const std::size_t deaths = countPassed(record_.deaths, seconds); deathsPassed_ < deaths;
         ++deathsPassed_) {
        if (explosionParticles) {
            platform::Transform& burst = explosionParticles->transform();
            // Taken out of the ghost first, so the burst stays at the place of death while the
            // ghost moves on.
            burst.setParent(nullptr);
            burst.setPosition(at);
            explosionParticles->Play();
        }
        TraceMoment("death", record_.deaths[deathsPassed_]);
    }
    for (const std::size_t revivals = countPassed(record_.revivals, seconds);
         revivalsPassed_ < revivals; ++revivalsPassed_)
        TraceMoment("revival", record_.revivals[revivalsPassed_]);
    if (!finishPassed_ && record_.finish && passed(*record_.finish, seconds)) {
        finishPassed_ = true;
        TraceMoment("finish", *record_.finish);
    }

    const bool dead = DeadAt(seconds);
    if (spriteRenderer)
        spriteRenderer->visible = !dead;
    if (platform::GameObject* icon = icon_.get()) {
        icon->setActive(!dead);
        const float pathDist = PathManager::pathDist;
        if (pathDist > 0)
            MiniMap::PlaceIcon(*icon, platform::distance(at.xy(), PointAt(0).xy()) / pathDist);
    }
}

void Ghost::TraceMoment(const char* what, std::uint32_t ms, int hop) const {
    platform::Engine& engine = platform::engine();
    if (!engine.tracing())
        return;
    platform::TraceFields line = platform::TraceFields::object();
    line["what"] = what;
    if (hop >= 0) {
        line["from"] = hop;
        line["to"] = hop + 1;
    }
    line["seconds"] = secondsOf(ms);
    engine.trace("ghost", std::move(line));
}

}  // namespace starhop
