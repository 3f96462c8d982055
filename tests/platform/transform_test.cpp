// Where a transform stands once it is placed at a world position: the same, to the bit,
// whether its world values were up to date when it was placed (an obstacle placed every
// frame) or stale, beneath any parent; and what stands beneath it follows.

#include <gtest/gtest.h>

#include <vector>

#include "support/test_engine.h"

namespace {

struct Parent {
    platform::Vec3 position;
    float degrees = 0;
    platform::Vec3 scale{1, 1, 1};
};

TEST(Transform, APlacedObjectStandsTheSameWhetherItsWorldWasFreshOrStale) {
    const std::vector<Parent> parents = {
        {},
        {{0.1f, 0.2f, 0}},
        {{-3.7f, 1234.5678f, 2}},
        {{100000.3f, -7.25f, 0}},
        {{1, 2, 0}, 30},
        {{1, 2, 0}, 0, {2, 0.5f, 1}},
    };
    const std::vector<platform::Vec3> targets = {
        {0, 0, 0}, {0.3f, -0.7f, 0}, {1234.5f, 1e-3f, 0}, {-99999.9f, 3.3f, 0}, {5, 5, 5}};
    testing_support::TestEngine run({}, false);
    for (std::size_t p = 0; p < parents.size(); ++p) {
        platform::GameObject& parent = run->createObject("Parent");
        parent.transform().setPosition(parents[p].position);
        parent.transform().setRotationZ(parents[p].degrees);
        parent.transform().setLocalScale(parents[p].scale);
        platform::GameObject& fresh = run->createObject("Fresh", &parent);
        platform::GameObject& stale = run->createObject("Stale", &parent);
        platform::GameObject& beneath = run->createObject("Beneath", &fresh);
        beneath.transform().setLocalPosition({0.5f, 0.25f, 0});
        for (const platform::Vec3 target : targets) {
            (void)fresh.transform().position();
            (void)beneath.transform().position();
            stale.transform().setLocalPosition({9, 9, 9});
            fresh.transform().setPosition(target);
            stale.transform().setPosition(target);
            const platform::Vec3 placed = fresh.transform().position();
            EXPECT_EQ(placed, stale.transform().position()) << "parent " << p;
            EXPECT_NEAR(placed.x, target.x, 0.02f) << "parent " << p;
            EXPECT_NEAR(placed.y, target.y, 0.02f) << "parent " << p;

            // What stands beneath follows, as its own parent places it.
            platform::GameObject& again = run->createObject("Again", &parent);
            again.transform().setLocalPosition(fresh.transform().localPosition());
            platform::GameObject& under = run->createObject("Under", &again);
            under.transform().setLocalPosition({0.5f, 0.25f, 0});
            EXPECT_EQ(beneath.transform().position(), under.transform().position())
                << "parent " << p;
            run->destroyImmediate(again);
        }
    }
}

}  // namespace
