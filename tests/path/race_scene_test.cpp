// The authored race scene and its templates: they load, they make a fair path, and the
// load-time checks refuse broken path data naming the file, the object and the field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "path/obstacle.h"
#include "path/path_generator.h"
#include "path/path_manager.h"
#include "path/point.h"
#include "path/stop_points_container.h"
#include "path_assets.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene_error.h"
#include "racers/bot.h"
#include "racers/player.h"
#include "support/test_engine.h"

namespace {

using path_testing::AssetsCopy;
using path_testing::PathAssets;
using starhop::PathManager;
using testing::HasSubstr;
using testing_support::TestEngine;

TEST(RaceScene, LoadsWithAPathManagerAGeneratorAndFiveRacers) {
    AssetsCopy copy;
    PathAssets data(copy.root());
    TestEngine run;
    data.loader.install(*run);
    run->loadScene("race");

    ASSERT_TRUE(PathManager::instance.get());
    EXPECT_EQ(PathManager::GetPointsMax(), 4);  // a first run is a tutorial race
    std::vector<std::string> racers;
    for (starhop::Character* racer : run->findComponents<starhop::Character>())
        racers.push_back(racer->gameObject().name());
    EXPECT_EQ(racers, (std::vector<std::string>{"Player", "Bot1", "Bot2", "Bot3", "Bot4"}));
    EXPECT_TRUE(run->findComponent<starhop::Player>());
    // All five racers can stand on one point at the same time, and each takes a slot of its own.
    for (const auto& point : PathManager::instance.get()->points)
        EXPECT_GE(point->stopPointsContainer->stopPoints.size(), racers.size());
}

TEST(RaceScene, AuthoredDataGivesHopsOfFourToTenUnits) {
    AssetsCopy copy;
    PathAssets data(copy.root());
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // With the tutorial flag set, six finished races select a random length, so the seeds try
        // paths of different lengths and shapes.
        TestEngine run({{"saveKey", 1}, {"saveKey_winkatka", 6}});
        run.random = platform::Random(seed);
        data.loader.install(*run);
        run->loadScene("race");
        const auto& points = PathManager::instance.get()->points;
        ASSERT_GE(points.size(), 8u);
        ASSERT_LE(points.size(), 13u);
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Measured from centre to centre with the depth included. The index starts at 1
            // because each hop needs the point before it.
            const float hop = platform::distance(points[i - 1]->transform().position(),
                                                 points[i]->transform().position());
            EXPECT_GE(hop, 4.0f);
            EXPECT_LE(hop, 10.5f);
        }
    }
}

// A parked racer must be out of reach of its own point's obstacles and of the obstacles of
// the point before, whose centre is at least yStep away.
TEST(RaceScene, ParkedRacersAreOutOfReachOfEveryOrbit) {
    AssetsCopy copy;
    PathAssets data(copy.root());
    TestEngine run;
    data.loader.install(*run);
    run->loadScene("race");
    const auto* generator = run->findComponent<starhop::PathGenerator>();
    ASSERT_TRUE(generator);

    // Starting values that the first obstacle replaces. The search covers the whole table and not
    // only the four points of this race, because longer and shuffled races use other entries.
    float nearest = 1e9f, farthest = 0, slowest = 1e9f, fastest = 0;
    bool clockwise = false, counterClockwise = false;
    for (const auto& entry : generator->pointDatas)
        for (const auto& obstacle : entry.obstacleDatas) {
            nearest = std::min(nearest, obstacle.distToPoint);
            farthest = std::max(farthest, obstacle.distToPoint);
            slowest = std::min(slowest, std::abs(obstacle.perSecDegress));
            fastest = std::max(fastest, std::abs(obstacle.perSecDegress));
            (obstacle.clockWiseMovement ? clockwise : counterClockwise) = true;
        }
    EXPECT_GE(nearest, 1.5f);
    EXPECT_LE(farthest, 3.0f);
    EXPECT_GE(slowest, 30.0f);
    EXPECT_LE(fastest, 120.0f);
    // This also fails for a table without obstacles, where the four starting values would pass the
    // limits above.
    EXPECT_TRUE(clockwise && counterClockwise);

    const float racerRadius =
        run->findComponent<starhop::Player>()->getComponent<platform::CircleCollider2D>()->radius;
    starhop::Point& start = PathManager::GetStartPoint();
    // The obstacle radius is taken from the second point, as the start has no obstacles to
    // measure.
    starhop::Point& second = *PathManager::instance.get()->points[1];
    ASSERT_FALSE(second.obstacleList.empty());
    const float obstacleRadius =
        second.obstacleList[0]->getComponent<platform::CircleCollider2D>()->radius;
    // The slots of the start stand for those of the other points, which come from the same
    // template.
    for (const auto& slot : start.stopPointsContainer->stopPoints) {
        const platform::Vec2 offset =
            slot->transform().position().xy() - start.transform().position().xy();
        // A parked racer stands inside the orbits of its own point: the slot's distance and both
        // radii together have to stay below the smallest orbit.
        EXPECT_LT(offset.length() + racerRadius + obstacleRadius, nearest);
        // The worst case for the point before is a slot lying straight toward its centre. What
        // remains of yStep after the slot's distance and both radii has to be more than the
        // largest orbit.
        EXPECT_GT(generator->yStep - offset.length() - racerRadius - obstacleRadius, farthest);
    }
}

// Gives the loader's message, or "accepted" if the scene was built. Only a SceneError counts as a
// refusal; another exception escapes and fails the test. The edit is made before PathAssets is
// given the folder.
std::string refusal(const std::function<void(AssetsCopy&)>& breakIt) {
    AssetsCopy copy;
    breakIt(copy);
    PathAssets data(copy.root());
    TestEngine run;
    try {
        data.loader.buildScene(*run, "race");
    } catch (const platform::SceneError& error) {
        return error.what();
    }
    return "accepted";
}

// Returns a reference into the scene passed in, so edits land in that document, which has to
// outlive the reference. The generator must be the first component of its object.
nlohmann::json& generatorFields(nlohmann::json& scene) {
    for (auto& object : scene["objects"])
        if (object.value("id", "") == "generator")
            return object["components"][0]["fields"];
    // A logic_error and not a SceneError: a helper that finds nothing has to fail the test and
    // must not pass for a refusal by the loader.
    throw std::logic_error("the race scene has no generator");
}

void editGenerator(AssetsCopy& copy, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json scene = copy.read("scenes/race.json");
    edit(generatorFields(scene));
    // Until this write the edit exists only in the document in memory, where the loader would not
    // see it.
    copy.write("scenes/race.json", scene);
}

nlohmann::json& templateObject(nlohmann::json& document, const std::string& id) {
    // Serves templates and scenes alike, as both keep their objects in one list. An object without
    // an id is treated as having an empty one.
    for (auto& object : document["objects"])
        if (object.value("id", "") == id)
            return object;
    throw std::logic_error("no object " + id);
}

struct RefusalCase {
    const char* name;
    std::function<void(AssetsCopy&)> breakIt;
    std::vector<std::string> named;  // what the message must say
};

class LoadCheck : public testing::TestWithParam<RefusalCase> {};

TEST_P(LoadCheck, RefusesBrokenPathDataNamingFileObjectAndField) {
    const RefusalCase& c = GetParam();
    const std::string message = refusal(c.breakIt);
    // If the loader takes the data after all, the message is "accepted", which contains none of
    // the expected parts, and the case fails.
    for (const std::string& part : c.named)
        EXPECT_THAT(message, HasSubstr(part));
}

// Shared opening of the generator's messages. The cases continue it with a colon before a check on
// the values, or with a dot before the path of a single field.
const std::string kGenerator = "assets/scenes/race.json: object \"generator\", PathGenerator";

INSTANTIATE_TEST_SUITE_P(
    Broken, LoadCheck,
    testing::Values(
        RefusalCase{"tooFewMinPoints",
                    [](AssetsCopy& c) { editGenerator(c, [](auto& g) { g["minPoints"] = 1; }); },
                    {kGenerator + ": minPoints must be at least 2"}},
        RefusalCase{"minPointsNotBelowMax",
                    [](AssetsCopy& c) {
                        // maxPoints is exclusive, so 9 and 9 would leave no length to draw.
                        editGenerator(c, [](auto& g) {
                            g["minPoints"] = 9;
                            g["maxPoints"] = 9;
                        });
                    },
                    {kGenerator + ": minPoints must be below maxPoints"}},
        RefusalCase{"tooFewPointDatas",
                    [](AssetsCopy& c) {
                        // Cuts the table to nine entries. Three finished races fix the length at
                        // ten points, so ten is the fewest that can serve that race.
                        editGenerator(c, [](auto& g) {
                            auto& table = g["pointDatas"];
                            table.erase(table.begin() + 9, table.end());
                        });
                    },
                    {kGenerator + ": pointDatas needs at least 10 entries, got 9"}},
        RefusalCase{"standingObstacle",
                    [](AssetsCopy& c) {
                        // The trail time grows as the speed falls, and a speed of 0 would leave it
                        // without a bound.
                        editGenerator(c, [](auto& g) {
                            g["pointDatas"][3]["obstacleDatas"][0]["perSecDegress"] = 0;
                        });
                    },
                    {kGenerator + ": pointDatas[3].obstacleDatas[0].perSecDegress must not be 0"}},
        RefusalCase{"stepsThatNeverEnd",
                    [](AssetsCopy& c) { editGenerator(c, [](auto& g) { g["yStep"] = 1e6; }); },
                    {kGenerator + ": yStep is from -100 to 100, got 1e+06"}},
        RefusalCase{
            "scatterThatNeverEnds",
            [](AssetsCopy& c) {
                // Only the second value is out of range, and the message counts from 0, hence [1].
                editGenerator(c, [](auto& g) { g["pointDatas"][4]["poitionScatter"] = {0, -150}; });
            },
            {kGenerator + ": pointDatas[4].poitionScatter[1] is from -100 to 100, got -150"}},
        RefusalCase{"scatterBeyondAnyNumberOfTheScene",
                    [](AssetsCopy& c) {
                        // One below the smallest 32-bit integer, -2147483648. This refusal comes
                        // from a general limit on numbers and not from the range of -100 to 100 in
                        // the case above, so its message has another form.
                        editGenerator(c, [](auto& g) {
                            g["pointDatas"][2]["poitionScatter"] = {0, -2147483649};
                        });
                    },
                    {kGenerator + ".pointDatas[2].poitionScatter[1]: the number -2147483649 is "
                                  "out of range"}},
        RefusalCase{"slotFarOut",
                    [](AssetsCopy& c) {
                        nlohmann::json point = c.read("templates/point.json");
                        templateObject(point, "slot0")["position"] = {0, 9e15, -0.5};
                        c.write("templates/point.json", point);
                    },
                    {"assets/templates/point.json: object \"slot0\", position[1]: the number "
                     "9e+15 is out of range"}},
        RefusalCase{"obstacleWithoutRadius",
                    [](AssetsCopy& c) {
                        nlohmann::json obstacle = c.read("templates/obstacle.json");
                        // The collider is found by its type, so its place in the component list
                        // does not matter.
                        for (auto& component : templateObject(obstacle, "obstacle")["components"])
                            if (component["type"] == "CircleCollider2D")
                                component["fields"]["radius"] = 0;
                        c.write("templates/obstacle.json", obstacle);
                    },
                    {"assets/templates/obstacle.json: object \"obstacle\", CircleCollider2D: "
                     "radius is above 0, got 0"}},
        RefusalCase{"noPlanetPictures",
                    [](AssetsCopy& c) {
                        // The picture cycle steps through this list by index, and an empty list
                        // has no picture to give.
                        editGenerator(
                            c, [](auto& g) { g["PlanetSprites"] = nlohmann::json::array(); });
                    },
                    {kGenerator + ": PlanetSprites needs at least one picture"}},
        RefusalCase{"oneDot",
                    [](AssetsCopy& c) {
                        // The edit relies on Point being the second component of its object. The
                        // problem lies in the template, but the message also has to name the
                        // generator field that refers to it.
                        nlohmann::json point = c.read("templates/point.json");
                        templateObject(point,
                                       "point")["components"][1]["fields"]["dots"] = {"dot0"};
                        c.write("templates/point.json", point);
                    },
                    {"assets/templates/point.json: object \"point\", Point: dots needs 2",
                     "PathGenerator.pointTemplate"}},
        RefusalCase{"fewerSlotsThanRacers",
                    [](AssetsCopy& c) {
                        nlohmann::json point = c.read("templates/point.json");
                        auto& slots = templateObject(point, "slots")["components"][0]["fields"];
                        // Takes away the last of the five slots, leaving four for five racers.
                        slots["stopPoints"].erase(slots["stopPoints"].end() - 1);
                        c.write("templates/point.json", point);
                    },
                    {kGenerator + ".pointTemplate: the template \"point\" holds 4 parking slots",
                     "the scene has 5 racers"}},
        RefusalCase{"moreRacersThanSlots",
                    [](AssetsCopy& c) {
                        nlohmann::json scene = c.read("scenes/race.json");
                        // templateObject gives a reference, but extra is a copy, so bot4 itself
                        // stays unchanged when the id and the name are replaced.
                        nlohmann::json extra = templateObject(scene, "bot4");
                        extra["id"] = "bot5";
                        extra["name"] = "Bot5";
                        // Its explosion would be bot4's, which stands beneath bot4.
                        for (auto& component : extra["components"])
                            if (component["type"] == "Bot")
                                component["fields"].erase("explosionParticles");
                        scene["objects"].push_back(extra);
                        c.write("scenes/race.json", scene);
                    },
                    {kGenerator + ".pointTemplate: the template \"point\" holds 5 parking slots",
                     "the scene has 6 racers"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(RaceScene, AuthoredPathAndRacersAreAccepted) {
    // The unedited copy goes the same way as the edited ones, which shows that the refusals above
    // come from the edits.
    EXPECT_EQ(refusal([](AssetsCopy&) {}), "accepted");
}

}  // namespace
