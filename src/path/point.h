#pragma once
// One planet of the path: its picture, the line towards the next point with a marker at
// each end, the obstacles that orbit it and the parking slots where racers wait.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/template.h"

namespace starhop {

class Character;
class Obstacle;
class StopPointsContainer;

class Point : public platform::Component {
public:
    platform::Ref<platform::SpriteRenderer> spriteRenderer;  // the planet picture
    platform::Color inactiveColor;  // the picture's colour once the player has left the point
    platform::TemplateOf<Obstacle> obstacleTemplate;
    platform::Ref<platform::LineRenderer> lineRenderer;  // the link towards the next point
    // Clearance of the connecting line from the centres of both points, in world units.
    static constexpr float lineOffset = 1.3f;
    std::vector<platform::Ref<platform::GameObject>> dots;  // start and end of the line
    std::vector<platform::Ref<Obstacle>> obstacleList;
    platform::Ref<platform::GameObject> obstacleGroup;  // where new obstacles are put
    platform::Ref<StopPointsContainer> stopPointsContainer;
    platform::Ref<Point> NextPoint;  // none for the finish
    bool IsStart = false;
    bool IsFinish = false;

    platform::LineRenderer& GetLine() const { return *lineRenderer; }

    void AddObstacle();
    // The obstacle that AddObstacle has just made.
    Obstacle& AddObstaclesForGenerator();
    // Collects every active obstacle beneath the point, hand-placed ones included.
    void UpdateObstacleList();
    // Collects the obstacles again and puts each at its start angle around this point.
    void SetPositionsOfObstacles();
    void StartMovingOfObstacles();

    void MakeAsPassedByPlayer();
    // The racer now stands here, bound for this point's next one, on the first free slot.
    void SetOnFirstFreeStopPoint(Character& character);
};

}  // namespace starhop
