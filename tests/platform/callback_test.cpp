// Multicast callbacks and class-wide values.

#include <gtest/gtest.h>

#include "platform/callback.h"
#include "platform/class_wide.h"
#include "support/test_engine.h"

namespace {

// Two methods of the same signature let a handler's identity be tested by object and by method
// separately. Listeners write to one shared list, which shows the order across them.
struct Listener {
    std::vector<std::string>* heard;
    std::string name;
    void Hear(int n) { heard->push_back(name + std::to_string(n)); }
    void Other(int n) { heard->push_back(name + "other" + std::to_string(n)); }
};

TEST(Callback, InvokesInOrderAddedAndRemovesByIdentity) {
    std::vector<std::string> heard;
    Listener a{&heard, "a"}, b{&heard, "b"};
    platform::Callback<int> callback;
    callback(0);  // empty: nothing happens
    callback.add(&a, &Listener::Hear);
    callback.add(&b, &Listener::Hear);
    callback.add(&a, &Listener::Other);
    callback.add(&a, &Listener::Hear);
    // The list is a.Hear, b.Hear, a.Other, a.Hear. Dropping the last entry gives a1, b1, aother1;
    // dropping the first would give b1, aother1, a1.
    callback.remove(&a, &Listener::Hear);   // the latest of the two goes
    callback.remove(&b, &Listener::Other);  // never added: nothing changes
    callback(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "aother1"}));
}

TEST(Callback, ChangesDuringAnInvocationTakeEffectNextTime) {
    std::vector<std::string> heard;
    platform::Callback<> callback;
    int key = 0;
    // The keys serve as identity only, since the handlers are lambdas. self and the key of the
    // "next" handler share an object and differ by method, so removing self must leave the other
    // in place.
    auto late = platform::HandlerKey::of(&key, &Listener::Hear);
    auto self = platform::HandlerKey::of(&heard, &Listener::Hear);
    callback.add(self, [&] {
        heard.push_back("self");
        callback.remove(self);
        callback.add(late, [&] { heard.push_back("late"); });
    });
    callback.add(platform::HandlerKey::of(&heard, &Listener::Other),
                 [&] { heard.push_back("next"); });
    // The handler that removes itself does not make the one after it be missed, and the one it
    // adds waits for the second call, where it comes last.
    callback();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "next"}));
    callback();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "next", "next", "late"}));
}

struct Hearing : platform::Component {
    int heard = 0;
    void Hear() { ++heard; }
};

TEST(Callback, SkipsHandlersOfDestroyedObjects) {
    testing_support::TestEngine run;
    auto& ear = run->createObject("ear").addComponent<Hearing>();
    int* count = &ear.heard;
    platform::Callback<> callback;
    callback.add(&ear, &Hearing::Hear);
    callback();
    EXPECT_EQ(*count, 1);
    // The object is gone when this returns, while the callback still holds a handler bound to its
    // component.
    run->destroyImmediate(ear.gameObject());
    callback();  // would touch freed memory if called; the sanitizer run catches that
    // The dead handler is passed over, not erased, so size() still counts it.
    EXPECT_EQ(callback.size(), 1u);
}

// Static values outlive any one engine, so a value left by one run would leak into the next unless
// it is put back to its default: 7 for the counter, no handlers for the callback.
struct Shared {
    static inline platform::ClassWide<int> counter{7};
    static inline platform::ClassWide<platform::Callback<>> changed;
};

TEST(ClassWide, EveryRunStartsFromTheDefaults) {
    {
        // The block destroys the first engine before the second is made, so the two runs never
        // overlap.
        testing_support::TestEngine run;
        Shared::counter = 3;
        Shared::changed->add(platform::HandlerKey{}, [] {});
        EXPECT_EQ(Shared::counter.get(), 3);
    }
    testing_support::TestEngine next;
    EXPECT_EQ(Shared::counter.get(), 7);
    EXPECT_TRUE(Shared::changed->empty());
}

}  // namespace
