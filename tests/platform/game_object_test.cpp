// Looking components up in the scene: the first one found is the first in hierarchy order
// (depth first, children in order), whatever order they were made in, and an inactive
// branch is looked into only when asked.

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

struct Marker : platform::Component {};
struct Special : Marker {};
struct Other : platform::Component {};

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

// The scene's lookups keep what they found until the hierarchy changes: every kind of change
// shows in the next look.
TEST(SceneLookup, EveryChangeOfTheHierarchyShowsInTheNextLook) {
    testing_support::TestEngine run({}, false);
    platform::GameObject& left = run->createObject("Left");
    platform::GameObject& right = run->createObject("Right");
    auto& onRight = right.addComponent<Marker>();
    EXPECT_EQ(run->findComponent<Marker>(), &onRight);

    auto& onLeft = left.addComponent<Marker>();
    EXPECT_EQ(run->findComponent<Marker>(), &onLeft) << "a component added";
    left.setActive(false);
    EXPECT_EQ(run->findComponent<Marker>(), &onRight) << "an object deactivated";
    left.setActive(true);
    EXPECT_EQ(run->findComponent<Marker>(), &onLeft) << "and activated again";

    platform::GameObject& holder = run->createObject("Holder");
    platform::GameObject& first = run->createObject("First", &holder);
    platform::GameObject& second = run->createObject("Second", &holder);
    auto& onFirst = first.addComponent<Marker>();
    auto& onSecond = second.addComponent<Marker>();
    right.transform().setParent(&holder);
    EXPECT_EQ(run->findComponents<Marker>(),
              (std::vector<Marker*>{&onLeft, &onFirst, &onSecond, &onRight}))
        << "objects made and one moved beneath another";
    first.transform().setAsLastSibling();
    EXPECT_EQ(run->findComponents<Marker>(),
              (std::vector<Marker*>{&onLeft, &onSecond, &onRight, &onFirst}))
        << "a child moved behind its siblings";

    run->destroyImmediate(left);
    EXPECT_EQ(run->findComponent<Marker>(), &onSecond) << "an object destroyed at once";
    run->destroy(holder);
    EXPECT_EQ(run->findComponent<Marker>(), &onSecond) << "a destruction waits for the frame's end";
    run->runFrame(1.0 / 60);
    EXPECT_EQ(run->findComponent<Marker>(), nullptr) << "and then is gone";
    EXPECT_EQ(run->findComponent<Marker>(true), nullptr);
}

// After a change every kind looked for is found again from one walk of the hierarchy: a
// class and the classes derived from it, each in hierarchy order.
TEST(SceneLookup, SeveralKindsLookedForAfterAChangeAreEachFoundInOrder) {
    testing_support::TestEngine run({}, false);
    platform::GameObject& first = run->createObject("First");
    platform::GameObject& inner = run->createObject("Inner", &first);
    platform::GameObject& second = run->createObject("Second");
    auto& special = second.addComponent<Special>();
    auto& other = inner.addComponent<Other>();
    auto& marker = inner.addComponent<Marker>();
    auto& firstSpecial = first.addComponent<Special>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(run->findComponents<Marker>(),
                  (std::vector<Marker*>{&firstSpecial, &marker, &special}));
        EXPECT_EQ(run->findComponents<Special>(), (std::vector<Special*>{&firstSpecial, &special}));
        EXPECT_EQ(run->findComponents<Other>(), (std::vector<Other*>{&other}));
        inner.transform().setParent(&second);
        EXPECT_EQ(run->findComponents<Other>(), (std::vector<Other*>{&other}));
        EXPECT_EQ(run->findComponents<Marker>(),
                  (std::vector<Marker*>{&firstSpecial, &special, &marker}))
            << "round " << round;
        EXPECT_EQ(run->findComponents<Special>(), (std::vector<Special*>{&firstSpecial, &special}));
        inner.transform().setParent(&first);
    }
}
