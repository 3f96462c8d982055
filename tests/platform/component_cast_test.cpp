// Asking a component whether it is a T gives dynamic_cast's answer, the first time and every
// time after, for a class beneath T, beside it or above it, one whose Component part does not
// start the object, and more classes than the kept answers have room for.

#include "platform/component_cast.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/component.h"

namespace {

struct Racer : platform::Component {};
struct Robot : Racer {};
struct Rock : platform::Component {};

// A class whose Component part stands after another base, so that its address differs from
// the object's.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Ear : Listener, platform::Component {};

template <class T>
void expectSameAsDynamicCast(platform::Component& component) {
    for (int asked = 0; asked < 2; ++asked)
        EXPECT_EQ(platform::componentCast<T>(&component), dynamic_cast<T*>(&component))
            << typeid(component).name() << " as " << typeid(T).name() << ", time " << asked;
}

TEST(ComponentCast, AnswersAsDynamicCastDoes) {
    Racer racer;
    Robot robot;
    Rock rock;
    Ear ear;
    for (platform::Component* component :
         std::vector<platform::Component*>{&racer, &robot, &rock, &ear}) {
        expectSameAsDynamicCast<Racer>(*component);
        expectSameAsDynamicCast<const Racer>(*component);
        expectSameAsDynamicCast<Robot>(*component);
        expectSameAsDynamicCast<Rock>(*component);
        expectSameAsDynamicCast<Ear>(*component);
        expectSameAsDynamicCast<Listener>(*component);
        expectSameAsDynamicCast<platform::Component>(*component);
    }
    platform::Component& asComponent = ear;
    EXPECT_EQ(platform::componentCast<Ear>(&asComponent), &ear);
    EXPECT_EQ(platform::componentCast<Racer>(static_cast<platform::Component*>(nullptr)), nullptr);
}

template <int N>
struct Numbered : platform::Component {};

template <int... N>
std::vector<std::unique_ptr<platform::Component>> manyKinds(
    std::integer_sequence<int, N...> /*numbers*/) {
    std::vector<std::unique_ptr<platform::Component>> made;
    (made.push_back(std::make_unique<Numbered<N>>()), ...);
    return made;
}

TEST(ComponentCast, MoreClassesThanItKeepsAreStillAnsweredRight) {
    const auto kinds = manyKinds(std::make_integer_sequence<int, 150>{});
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& component : kinds) {
            EXPECT_EQ(platform::componentCast<Numbered<7>>(component.get()),
                      dynamic_cast<Numbered<7>*>(component.get()));
            EXPECT_EQ(platform::componentCast<platform::Component>(component.get()),
                      component.get());
        }
    }
}

}  // namespace
