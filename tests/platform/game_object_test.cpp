// Looking components up in the scene: the first one found is the first in hierarchy order
// (depth first, children in order), whatever order they were made in, and an inactive
// branch is looked into only when asked.

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

struct Marker : platform::Component {};

TEST(SceneLookup, TheFirstComponentIsTheFirstInHierarchyOrder) {
    testing_support::TestEngine run({}, false);
    platform::GameObject& first = run->createObject("First");
    platform::GameObject& asleep = run->createObject("Asleep", &first);
    platform::GameObject& awake = run->createObject("Awake", &first);
    platform::GameObject& deep = run->createObject("Deep", &awake);
    platform::GameObject& second = run->createObject("Second");
    // Made in the opposite order to the one they are found in.
    auto& onSecond = second.addComponent<Marker>();
    auto& onDeep = deep.addComponent<Marker>();
    auto& onAsleep = asleep.addComponent<Marker>();
    asleep.setActive(false);

    EXPECT_EQ(run->findComponent<Marker>(), &onDeep);
    EXPECT_EQ(run->findComponent<Marker>(true), &onAsleep);
    EXPECT_EQ(first.getComponentInChildren<Marker>(), &onDeep);
    EXPECT_EQ(second.getComponentInChildren<Marker>(), &onSecond);
    for (bool includeInactive : {false, true})
        EXPECT_EQ(run->findComponent<Marker>(includeInactive),
                  run->findComponents<Marker>(includeInactive).front());

    first.setActive(false);
    EXPECT_EQ(run->findComponent<Marker>(), &onSecond);
    EXPECT_EQ(awake.getComponentInChildren<Marker>(), nullptr);
}

}  // namespace
