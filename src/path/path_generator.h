#pragma once
// Builds the points of a race when its scene object is created, so that the path exists
// before the race is set up. The path grows with the player's experience: a short fixed
// path for the first-run lesson, fixed lengths for the next three races and a random
// length, with the point data optionally shuffled, from then on.

#include <optional>
#include <vector>

#include "path/point_data.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene/sprite.h"
#include "platform/scene/template.h"

namespace starhop {

class PathManager;
class Point;

// What builds a path besides the general random source's draws: the experience level it
// follows, the order its point data took (empty: as authored) and the picture cycle's place.
struct PathRecipe {
    int finishedRaces = 0;
    std::vector<int> pointOrder;
    int planetPicture = 0;
};

class PathGenerator : public platform::Component {
public:
    platform::Ref<PathManager> pathManager;  // the points become children of its object
    bool randomize = false;  // shuffle the point data once the player has 4 finished races
    float xStep = 12;        // half-width of the horizontal spread
    float yStep = 1;         // smallest rise from one point to the next
    std::vector<platform::Sprite> PlanetSprites;  // the middle points' pictures, in turn
    platform::Sprite startSprite;
    platform::Sprite finishSprite;
    // The next middle-point picture; the cycle runs on from race to race within a run.
    static inline platform::ClassWide<int> planetSpriteI{0};
    platform::TemplateOf<Point> pointTemplate;
    std::vector<PointData> pointDatas;  // entry i belongs to point i; entry 0 is never used
    int minPoints = 0;
    int maxPoints = 0;  // the random length stays below it

    // A race code keeps the recipe of the path built last and hands its own to the next.
    static inline platform::ClassWide<PathRecipe> lastBuilt{};
    static inline platform::ClassWide<std::optional<PathRecipe>> nextPath{};

protected:
    void onCreated() override;

private:
    std::vector<int> Shuffle();
    bool Arrange(const std::vector<int>& order);
    int PathLength(int finishedRaces) const;
    void Generate(int count);
    platform::Sprite PictureOf(const Point& point) const;
    void TracePath() const;
};

}  // namespace starhop
