// Parking slots: the order in which they are offered and where a parked racer stands.

#include "path/stop_point.h"

#include <gtest/gtest.h>

#include "path/stop_points_container.h"
#include "path_builders.h"
#include "racers/bot.h"
#include "support/test_engine.h"

namespace {

using path_testing::buildPoint;
using testing_support::TestEngine;

// Parks bots on the slots of one freshly built point and compares each bot's link to its slot with
// the slot list. A test makes bots through racer(), hands them to SetOnFirstFreeStopPoint and
// turns the link back into a list index with slotOf(). The engine run is declared first because
// point is built in it and slots is reached through point, and members are initialised in that
// order.
struct Parking : testing::Test {
    TestEngine run;
    starhop::Point& point = buildPoint(*run, {3, 4, 2});
    starhop::StopPointsContainer& slots = *point.stopPointsContainer;

    starhop::Bot& racer(const std::string& name) {
        return run->createObject(name).addComponent<starhop::Bot>();
    }
    // Matches by address, so the result is a place in the list and not a position in space. A
    // racer linked to none of this point's slots gives -1.
    int slotOf(const starhop::Character& c) const {
        for (std::size_t i = 0; i < slots.stopPoints.size(); ++i)
            if (slots.stopPoints[i] == c.CurrentStopPointAt.get())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Parking, ArrivalsTakeTheSlotsInListOrderAndAFreedSlotIsOfferedFirst) {
    starhop::Bot& a = racer("Bot1");
    starhop::Bot& b = racer("Bot2");
    starhop::Bot& c = racer("Bot3");
    for (starhop::Bot* bot : {&a, &b, &c})
        point.SetOnFirstFreeStopPoint(*bot);
    EXPECT_EQ(slotOf(a), 0);
    EXPECT_EQ(slotOf(b), 1);
    EXPECT_EQ(slotOf(c), 2);

    // With 0 and 2 still taken, this tells the lowest free slot from the one after the last
    // arrival: d must get 1, not 3.
    b.CurrentStopPointAt->MakeAsFree();
    starhop::Bot& d = racer("Bot4");
    point.SetOnFirstFreeStopPoint(d);
    EXPECT_EQ(slotOf(d), 1);
    EXPECT_EQ(slots.stopPoints[1]->characterTakenThePoint, &d);
}

TEST_F(Parking, ParkedRacerStandsExactlyOnItsSlotDepthIncluded) {
    starhop::Bot& a = racer("Bot1");
    starhop::Bot& b = racer("Bot2");
    // The start is far from the point in all three axes, so a depth left untouched would show as z
    // = -7.
    a.transform().setPosition({-50, 80, -7});
    point.SetOnFirstFreeStopPoint(a);
    point.SetOnFirstFreeStopPoint(b);

    const platform::Vec3 expected = platform::Vec3{3, 4, 2} + path_testing::slotOffset(1);
    EXPECT_EQ(b.transform().position(), slots.stopPoints[1]->transform().position());
    EXPECT_FLOAT_EQ(b.transform().position().x, expected.x);
    EXPECT_FLOAT_EQ(b.transform().position().y, expected.y);
    EXPECT_FLOAT_EQ(b.transform().position().z, expected.z);
    EXPECT_EQ(a.transform().position(), slots.stopPoints[0]->transform().position());
}

TEST_F(Parking, RacerTakesThePointAndItsNextPointAsItsOwn) {
    starhop::Point& next = buildPoint(*run, {0, 10, 0});
    point.NextPoint = &next;
    starhop::Bot& a = racer("Bot1");
    point.SetOnFirstFreeStopPoint(a);
    EXPECT_EQ(a.CurrentPointAt, &point);
    EXPECT_EQ(a.NextPoint, &next);
    EXPECT_EQ(a.CurrentStopPointAt, slots.stopPoints[0].get());
}

TEST_F(Parking, DestroyedRacerNoLongerHoldsItsSlot) {
    starhop::Bot& a = racer("Bot1");
    point.SetOnFirstFreeStopPoint(a);
    ASSERT_TRUE(slots.stopPoints[0]->IsTaken());
    // No frame runs between this and the checks, so the destruction itself has to free the slot.
    run->destroyImmediate(a.gameObject());
    EXPECT_FALSE(slots.stopPoints[0]->IsTaken());
    EXPECT_EQ(slots.GetTheFirstFree(), slots.stopPoints[0].get());
}

TEST_F(Parking, NoSlotIsFreeWhenEveryOneIsTaken) {
    // Five arrivals must fill the point; one built with more slots would need more racers here.
    for (int i = 0; i < 5; ++i)
        point.SetOnFirstFreeStopPoint(racer("Bot" + std::to_string(i)));
    EXPECT_EQ(slots.GetTheFirstFree(), nullptr);
}

}  // namespace
