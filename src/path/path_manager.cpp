/*
 * Keeps the race's points in order and moves each racer's place along them. UpdatePointList has to
 * fill the list first; Initialize then links the points and draws the lines, and only after that
 * can racers be put on the start, which needs Head. From there the racers' events drive it:
 * leaving a point frees the slot, reaching one takes a slot and moves the racer's current and next
 * point on. The static queries reach the same list through instance, which onCreated sets.
 */
#include "path/path_manager.h"

#include <cassert>

#include "path/point.h"
#include "path/stop_point.h"
#include "platform/math.h"
#include "racers/character.h"
#include "racers/player.h"

namespace starhop {
namespace {
PathManager& current() {
    assert(PathManager::instance.get() && "no path manager in this scene");
    return *PathManager::instance.get();
}
}  // namespace

void PathManager::onCreated() {
    instance = this;
}

void PathManager::UpdatePointList() {
    points.clear();
    for (Point* point : gameObject().getComponentsInChildren<Point>())
        points.emplace_back(point);
    // front and back need an element, so the empty list is tested first; a single point measures
    // 0. Points at (0, 0), (12, 20) and (9, 40) give 41.
    pathDist = points.empty() ? 0.0f
                              : platform::distance(points.front()->transform().position().xy(),
                                                   points.back()->transform().position().xy());
}

void PathManager::Initialize() {
    assert(!points.empty() && "a path needs at least one point");
    points.front()->IsStart = true;
    points.back()->IsFinish = true;
    Head = points.front();
    Tale = points.back();
    // The test adds to i because size() - 1 would wrap round on an empty list. The finish gets no
    // successor here.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i] && !points[i]->IsFinish)
            points[i]->NextPoint = points[i + 1];
    SetLines();
}

void PathManager::SetLines() {
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point& from = *points[i];
        if (i + 1 == points.size()) {
            from.GetLine().enabled = false;
            for (const platform::Ref<platform::GameObject>& dot : from.dots)
                dot->setActive(false);
            break;
        }
        assert(from.dots.size() >= 2 && "a point marks both ends of its line");
        const platform::Vec3 a = from.transform().position();
        const platform::Vec3 b = points[i + 1]->transform().position();
        // The way to the next point; both ends of the line are measured from a. Were lineOffset 1
        // and the points 10 apart, the line would run from 1 to 9.
        const platform::Vec3 d = b - a;
        // Close points make the end come before the start; the rule stands as it is.
        const platform::Vec3 start = a + platform::clampLength(d, Point::lineOffset);
        const platform::Vec3 end =
            a + platform::clampLength(d, platform::distance(a, b) - Point::lineOffset);
        from.GetLine().positions = {start, end};
        from.dots[0]->transform().setPosition(start);
        from.dots[1]->transform().setPosition(end);
    }
}

void PathManager::AcvivateObstacleMotion() {
    for (const platform::Ref<Point>& point : points) {
        point->SetPositionsOfObstacles();
        point->StartMovingOfObstacles();
    }
}

void PathManager::SubscribeCharactersToEvents(
    const std::vector<platform::Ref<Character>>& character) {
    for (const platform::Ref<Character>& racer : character) {
        racer->BeganToMoveToNextWayPoint.add(this, &PathManager::HandleLeftPoint);
        racer->ReachedWayPoint.add(this, &PathManager::HandleReachedPoint);
    }
}

void PathManager::SetCharactersOnTheStartPoint(
    const std::vector<platform::Ref<Character>>& character) {
    for (const platform::Ref<Character>& racer : character)
        Head->SetOnFirstFreeStopPoint(*racer);
}

void PathManager::HandleLeftPoint(Character& character) {
    // The racer keeps its reference to the slot; only the slot forgets the racer.
    if (character.CurrentStopPointAt)
        character.CurrentStopPointAt->MakeAsFree();
}

void PathManager::HandleReachedPoint(Character& character, Point& reached) {
    // CurrentPointAt is still the point the racer came from, so that one is marked, and only for
    // the player. On a path A, B, C a player arriving at B marks A, then has B as current and C as
    // next.
    if (dynamic_cast<Player*>(&character) && character.CurrentPointAt)
        character.CurrentPointAt->MakeAsPassedByPlayer();
    character.CurrentPointAt = character.NextPoint;
    assert(character.CurrentPointAt && "a racer arrived without a point to arrive at");
    character.NextPoint = character.CurrentPointAt->NextPoint;
    character.CurrentPointAt->SetOnFirstFreeStopPoint(character);
    if (reached.IsFinish)
        character.Deactivate();
}

// Reads the list rather than Head, so it works as soon as UpdatePointList has found a point.
Point& PathManager::GetStartPoint() {
    return *current().points.front();
}

Point& PathManager::GetFinishPoint() {
    return *current().points.back();
}

int PathManager::GetPointsMax() {
    return static_cast<int>(current().points.size());
}

int PathManager::GetPointsCurrentIndex(const Point& point) {
    const auto& points = current().points;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == &point)
            return static_cast<int>(i);
    return 0;
}

}  // namespace starhop
