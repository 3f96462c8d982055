/*
 * Makes the path's records and components known to the registry by field name, and refuses scenes
 * whose values a race could not work with. registerPathComponents ties each check to its
 * component; a check returns nothing when it has no objection, else a sentence about the first
 * value it refuses. The component checks look at one component alone. checkSlotsForRacers compares
 * the racers of a scene with the slots inside the point template, so it is registered for the
 * scene as a whole.
 */
#include "path/path_registration.h"

#include <cmath>
#include <sstream>
#include <string>

#include "path/obstacle.h"
#include "path/obstacle_data.h"
#include "path/path_generator.h"
#include "path/path_manager.h"
#include "path/point.h"
#include "path/point_data.h"
#include "path/stop_point.h"
#include "path/stop_points_container.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_view.h"
#include "racers/character.h"

namespace starhop {
namespace {

using platform::Refusal;

// A hop flies at the racers' speed; steps of thousands of units would make a race that
// never ends for the player. The shipped course hops about 5 units.
constexpr float kLongestStep = 100;

Refusal refuseLongStep(float value, const std::string& field) {
    // Written as <= so that NaN, for which this comparison is false, is refused like a number that
    // is too large.
    if (std::abs(value) <= kLongestStep)
        return std::nullopt;
    // The stream prints 250.5 as it is, where std::to_string would give 250.500000.
    std::ostringstream shown;
    shown << value;
    return field + " is from -100 to 100, got " + shown.str();
}

Refusal checkGenerator(const PathGenerator& g) {
    // The fixed lengths of the first races read entries up to index 9.
    constexpr std::size_t kFixedLengthsNeed = 10;
    if (Refusal refused = refuseLongStep(g.xStep, "xStep"))
        return refused;
    if (Refusal refused = refuseLongStep(g.yStep, "yStep"))
        return refused;
    // Scatter is added on top of the steps and has the same limit on its own, so a point's x can
    // reach 200 at most.
    for (std::size_t i = 0; i < g.pointDatas.size(); ++i) {
        const platform::Vec2 scatter = g.pointDatas[i].poitionScatter;
        const std::string field = "pointDatas[" + std::to_string(i) + "].poitionScatter";
        if (Refusal refused = refuseLongStep(scatter.x, field + "[0]"))
            return refused;
        if (Refusal refused = refuseLongStep(scatter.y, field + "[1]"))
            return refused;
    }
    if (g.minPoints < 2)
        return "minPoints must be at least 2 (a start and a finish), got " +
               std::to_string(g.minPoints);
    // maxPoints itself is never drawn, so equal bounds would leave no length to choose; 5 and 6
    // always draw 5.
    if (g.minPoints >= g.maxPoints)
        return "minPoints must be below maxPoints, got " + std::to_string(g.minPoints) + " and " +
               std::to_string(g.maxPoints);
    if (g.pointDatas.size() < kFixedLengthsNeed)
        return "pointDatas needs at least 10 entries, got " + std::to_string(g.pointDatas.size());
    // Obstacle::SetData divides by this speed to set the tail's time. A negative speed is
    // accepted: the tail uses its absolute value and the obstacle circles the other way.
    for (std::size_t i = 0; i < g.pointDatas.size(); ++i) {
        const auto& obstacles = g.pointDatas[i].obstacleDatas;
        for (std::size_t k = 0; k < obstacles.size(); ++k)
            if (obstacles[k].perSecDegress == 0)
                return "pointDatas[" + std::to_string(i) + "].obstacleDatas[" + std::to_string(k) +
                       "].perSecDegress must not be 0";
    }
    if (g.PlanetSprites.empty())
        return std::string("PlanetSprites needs at least one picture");
    for (std::size_t i = 0; i < g.PlanetSprites.size(); ++i)
        if (!g.PlanetSprites[i])
            return "PlanetSprites[" + std::to_string(i) + "] names no picture";
    if (!g.pathManager)
        return std::string("pathManager must name the scene's path manager");
    if (!g.pointTemplate)
        return std::string("pointTemplate must name a point template");
    return std::nullopt;
}

Refusal checkPoint(const Point& p) {
    // PathManager::SetLines puts dots[0] and dots[1] on the ends of the line. More are allowed,
    // and the last point of a path hides them all, so the loop below looks at each one.
    if (p.dots.size() < 2)
        return "dots needs 2 markers (the ends of the line), got " + std::to_string(p.dots.size());
    for (std::size_t i = 0; i < p.dots.size(); ++i)
        if (!p.dots[i])
            return "dots[" + std::to_string(i) + "] names no object";
    if (!p.stopPointsContainer)
        return std::string("stopPointsContainer must name the point's parking slots");
    if (!p.obstacleGroup)
        return std::string("obstacleGroup must name the node for the obstacles");
    if (!p.obstacleTemplate)
        return std::string("obstacleTemplate must name an obstacle template");
    if (!p.spriteRenderer)
        return std::string("spriteRenderer must name the planet picture");
    if (!p.lineRenderer)
        return std::string("lineRenderer must name the line towards the next point");
    return std::nullopt;
}

// Empty entries can hold no racer: a list of slot, nothing, slot counts as 2.
std::size_t slotsOf(const StopPointsContainer& container) {
    std::size_t slots = 0;
    for (const auto& slot : container.stopPoints)
        if (slot)
            ++slots;
    return slots;
}

// The document labels objects by index, so the object is first looked up by address in the scene's
// list. One that is not in it is shown by its own name.
std::string labelOf(const platform::SceneView& scene, const platform::GameObject& object) {
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == &object)
            return scene.document().objectLabel(i);
    return "object \"" + object.name() + "\"";
}

// Every racer of the scene must find a slot on any point, the start above all.
Refusal checkSlotsForRacers(platform::Engine&, const platform::SceneView& scene) {
    // All racers begin on the same point, so its slots must hold them at the same time: 4 slots
    // and 5 racers are refused.
    const std::size_t racers = scene.components<Character>().size();
    for (const PathGenerator* generator : scene.components<PathGenerator>()) {
        if (!generator->pointTemplate)
            continue;
        Refusal refused = scene.inspect(
            generator->pointTemplate, [&](const platform::SceneView& point) -> Refusal {
                const auto points = point.components<Point>();
                if (points.empty() || !points.front()->stopPointsContainer)
                    return std::nullopt;  // the point's own check speaks of that
                const std::size_t slots = slotsOf(*points.front()->stopPointsContainer);
                if (slots >= racers)
                    return std::nullopt;
                return "the template \"" + generator->pointTemplate.name() + "\" holds " +
                       std::to_string(slots) + " parking slots (StopPointsContainer.stopPoints)" +
                       " but the scene has " + std::to_string(racers) + " racers";
            });
        // The sentence from inside speaks only of the template, so the scene's object and field
        // are put in front.
        if (refused)
            return labelOf(scene, generator->gameObject()) +
                   ", PathGenerator.pointTemplate: " + *refused;
    }
    return std::nullopt;
}

Refusal checkObstacle(const Obstacle& o) {
    // The speed as authored on the obstacle itself; SetData replaces it for obstacles the
    // generator makes.
    if (o.degreesPerSecond == 0)
        return std::string("degreesPerSecond must not be 0");
    if (!o.trail)
        return std::string("trail must name the obstacle's tail");
    return std::nullopt;
}

}  // namespace

// The strings are the names that scenes use, so they keep the members' spelling, startDegress and
// poitionScatter included; changing one would cut off scenes that use it. The records go from the
// inside out: PointData holds ObstacleData, and PathGenerator holds PointData.
void registerPathComponents(platform::ComponentRegistry& registry) {
    registry.record<ObstacleData>("ObstacleData")
        .field("startDegress", &ObstacleData::startDegress)
        .field("distToPoint", &ObstacleData::distToPoint)
        .field("perSecDegress", &ObstacleData::perSecDegress)
        .field("clockWiseMovement", &ObstacleData::clockWiseMovement);
    registry.record<PointData>("PointData")
        .field("poitionScatter", &PointData::poitionScatter)
        .field("obstacleDatas", &PointData::obstacleDatas);

    registry.component<PathGenerator>("PathGenerator")
        .field("pathManager", &PathGenerator::pathManager)
        .field("randomize", &PathGenerator::randomize)
        .field("xStep", &PathGenerator::xStep)
        .field("yStep", &PathGenerator::yStep)
        .field("PlanetSprites", &PathGenerator::PlanetSprites)
        .field("startSprite", &PathGenerator::startSprite)
        .field("finishSprite", &PathGenerator::finishSprite)
        .field("pointTemplate", &PathGenerator::pointTemplate)
        .field("pointDatas", &PathGenerator::pointDatas)
        .field("minPoints", &PathGenerator::minPoints)
        .field("maxPoints", &PathGenerator::maxPoints)
        .check(checkGenerator);

    // No fields: the points, Head and Tale are filled in while the race is set up.
    registry.component<PathManager>("PathManager");

    // IsStart, IsFinish and NextPoint are not read from the scene; the generator and the path
    // manager set them.
    registry.component<Point>("Point")
        .field("spriteRenderer", &Point::spriteRenderer)
        .field("inactiveColor", &Point::inactiveColor)
        .field("obstacleTemplate", &Point::obstacleTemplate)
        .field("lineRenderer", &Point::lineRenderer)
        .field("dots", &Point::dots)
        .field("obstacleGroup", &Point::obstacleGroup)
        .field("stopPointsContainer", &Point::stopPointsContainer)
        .check(checkPoint);

    registry.component<StopPoint>("StopPoint");
    registry.component<StopPointsContainer>("StopPointsContainer")
        .field("stopPoints", &StopPointsContainer::stopPoints);

    // The obstacle's Point is left out, since Obstacle::Initialize sets it.
    registry.component<Obstacle>("Obstacle")
        .field("isClockWiseMovement", &Obstacle::isClockWiseMovement)
        .field("startDegrees", &Obstacle::startDegrees)
        .field("distToPoint", &Obstacle::distToPoint)
        .field("degreesPerSecond", &Obstacle::degreesPerSecond)
        .field("trail", &Obstacle::trail)
        .check(checkObstacle);

    registry.sceneCheck(checkSlotsForRacers);
}

}  // namespace starhop
