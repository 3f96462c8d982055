#pragma once
// The path of the current race: its points in order, their links and lines, and the
// racers' progress along it. Racers read the path through the class-wide queries.

#include <vector>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class Character;
class Point;

class PathManager : public platform::Component {
public:
    static inline platform::ClassWideInstance<PathManager> instance{};
    std::vector<platform::Ref<Point>> points;  // start first, finish last
    // Straight distance in the plane from the start to the finish, not along the hops.
    static inline platform::ClassWide<float> pathDist{0.0f};
    platform::Ref<Point> Head;
    platform::Ref<Point> Tale;

    // Collects the active points beneath this object in hierarchy order and measures.
    void UpdatePointList();
    // Marks start and finish, links each point to the next and draws the lines.
    void Initialize();
    // Once per scene: a second call would set every obstacle orbiting twice.
    void AcvivateObstacleMotion();
    void SubscribeCharactersToEvents(const std::vector<platform::Ref<Character>>& character);
    void SetCharactersOnTheStartPoint(const std::vector<platform::Ref<Character>>& character);

    static Point& GetStartPoint();
    static Point& GetFinishPoint();
    static int GetPointsMax();
    // The point's place along the path; 0 as well for a point that is not on it.
    static int GetPointsCurrentIndex(const Point& point);

protected:
    void onCreated() override;

private:
    void SetLines();
    void HandleLeftPoint(Character& character);
    void HandleReachedPoint(Character& character, Point& reached);
};

}  // namespace starhop
