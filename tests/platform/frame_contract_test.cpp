// The frame contract of docs/ENGINE.md: the order of lifecycle steps, in a scene load and
// in every frame. Every timing test of the game relies on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/collider2d.h"
#include "support/test_engine.h"

using platform::Component;
using platform::Engine;
using platform::GameObject;
using testing_support::TestEngine;

namespace {

// Probes append "name.step" to this shared list as the engine calls their hooks, and the tests
// compare it with the exact sequence expected after a scene load or a number of frames. The
// fixture registers a scene builder, the load runs it, and callbacks set on a probe let a test act
// in the middle of a step. The list is global, so it is emptied before each test, and again inside
// a test to drop steps that are not under test. Some tests filter it down to one kind of step.
std::vector<std::string> journal;

class Probe : public Component, public platform::PointerTarget {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    // Stays set after it has run, so it runs in each frame until it is cleared; onLateFrameDo is
    // spent by its first run.
    std::function<void(Probe&)> onFrameDo;
    std::function<void(Probe&)> onLateFrameDo;
    std::function<void(Probe&)> onFirstFrameDo;

    void onPointerDown() override { note("input"); }
    // These let a lambda outside the class, such as another probe's callback, rest or wake this
    // probe's late step.
    void rest() { restLateFrame(); }
    void wake() { wakeLateFrame(); }

protected:
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onFirstFrame() override {
        note("first");
        if (onFirstFrameDo)
            onFirstFrameDo(*this);
    }
    void onFrame() override {
        note("frame");
        if (onFrameDo)
            onFrameDo(*this);
    }
    void onLateFrame() override {
        note("late");
        // The member is emptied before the callback runs, so the callback acts once and may set a
        // new one without losing it on return.
        if (onLateFrameDo)
            std::exchange(onLateFrameDo, nullptr)(*this);
    }
    void onDestroyed() override { note("destroyed"); }
    void onSceneLoaded() override { note("loaded"); }
    void onQuit() override { note("quit"); }
    void onTriggerEnter(platform::Collider2D&) override { note("contact"); }

private:
    // The filters in the tests match on the ".step" ending, so the separator and the step names
    // must stay as they are.
    void note(const char* step) { journal.push_back(name_ + "." + step); }
    std::string name_;
};

class FrameContract : public testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // A scene of named objects, each with one probe; "-name" is inactive.
    void useScene(const std::vector<std::string>& names) {
        // The names are copied into the builder because it runs at loadScene, after the caller's
        // list is gone. Both scenes share it and the index is ignored, so loading either one makes
        // the same objects afresh.
        run->setScenes({"one", "two"}, [names](Engine& engine, int, const std::string&) {
            for (const std::string& name : names) {
                bool inactive = name[0] == '-';
                // "-hidden" becomes an inactive object named "hidden"; its probe gets the plain
                // name too.
                std::string plain = inactive ? name.substr(1) : name;
                GameObject& object = engine.createUnbornObject(plain);
                // The active state is settled before the probe is added, so a probe on an inactive
                // object journals nothing during the load.
                object.setActive(!inactive);
                object.addComponent<Probe>(plain);
            }
        });
    }

    // Looks at root objects only, so an object moved beneath another is no longer found. The tests
    // dereference the result unchecked where the name is sure to be a root of the scene.
    GameObject* find(const std::string& name) {
        for (GameObject* root : run->roots())
            if (root->name() == name)
                return root;
        return nullptr;
    }

    TestEngine run;
};

TEST_F(FrameContract, SceneLoadCreatesEveryObjectBeforeAnyFirstFrameStep) {
    useScene({"a", "-hidden", "b"});
    run->loadScene(0);
    // Created and enabled come as a pair for each object, while loaded waits until the whole scene
    // stands. The hidden object appears nowhere.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.created", "a.enabled", "b.created", "b.enabled",
                                                 "a.loaded", "b.loaded"}));
    journal.clear();
    run.frames(1);
    // The frame goes step by step across all objects, not object by object.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.first", "b.first", "a.frame", "b.frame",
                                                 "a.late", "b.late"}));
}

TEST_F(FrameContract, StepsOfOneFrameRunInContractOrder) {
    useScene({"a"});
    run->loadScene(0);
    GameObject& a = *find("a");
    // Neither object is moved after it is made, so the two circles overlap and the contact falls
    // in the frame under test.
    auto& body = a.addComponent<platform::CircleCollider2D>();
    body.radius = 1;
    GameObject& other = run->createObject("wall");
    other.addComponent<platform::CircleCollider2D>();
    Probe* probe = a.getComponent<Probe>();
    // The probe is passed as a parameter, not captured: the lambda is a temporary that is gone
    // before the routine resumes, while parameters are kept in the coroutine's own frame.
    probe->startRoutine([](Probe& p) -> platform::Routine {
        co_await platform::NextFrame{};
        journal.push_back("routine");
        // This only requests the destruction: a.late still follows, and a.destroyed closes the
        // frame.
        p.gameObject().engine().destroy(p.gameObject());
    }(*probe));
    run->input().press(*probe);
    journal.clear();
    run.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.first", "a.input", "a.contact", "a.frame",
                                                 "routine", "a.late", "a.destroyed"}));
    EXPECT_EQ(find("a"), nullptr);
}

TEST_F(FrameContract, ObjectsMadeDuringAStepJoinTheNextFrame) {
    useScene({"maker"});
    run->loadScene(0);
    run.frames(1);
    Probe* maker = find("maker")->getComponent<Probe>();
    maker->onFrameDo = [](Probe& p) {
        p.onFrameDo = nullptr;
        p.gameObject().engine().createObject("late").addComponent<Probe>("new");
    };
    journal.clear();
    run.frames(1);
    // The new probe is created and enabled at once, inside the maker's frame step, but takes no
    // frame or late step until the next frame, which opens with its first step.
    EXPECT_EQ(journal, (std::vector<std::string>{"maker.frame", "new.created", "new.enabled",
                                                 "maker.late"}));
    journal.clear();
    run.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"new.first", "maker.frame", "new.frame",
                                                 "maker.late", "new.late"}));
}

TEST_F(FrameContract, ARestingLateStepIsTakenAgainInItsPlaceOnceWoken) {
    useScene({"a", "b", "c"});
    run->loadScene(0);
    run.frames(1);
    Probe& a = *find("a")->getComponent<Probe>();
    Probe& b = *find("b")->getComponent<Probe>();
    Probe& c = *find("c")->getComponent<Probe>();
    // Runs the given number of frames and returns only the late steps, in order, with the frames
    // joined in one list.
    auto lateSteps = [&](int frames) {
        journal.clear();
        run.frames(frames);
        std::vector<std::string> late;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(late),
                     [](const std::string& step) { return step.ends_with(".late"); });
        return late;
    };
    using Steps = std::vector<std::string>;

    // The rest is asked for during b's own late step, so b.late still shows in the first frame and
    // is missing from the second.
    b.onLateFrameDo = [](Probe& p) { p.rest(); };
    EXPECT_EQ(lateSteps(2), (Steps{"a.late", "b.late", "c.late", "a.late", "c.late"}))
        << "rests from its own late step on";
    // The frame steps come before the late steps, so b is awake again in time to run between a and
    // c. Two wakes still give one b.late.
    a.onFrameDo = [&](Probe& p) {
        p.onFrameDo = nullptr;
        b.wake();
        b.wake();
    };
    EXPECT_EQ(lateSteps(1), (Steps{"a.late", "b.late", "c.late"}))
        << "woken before the late steps, in its place that frame, once";

    b.onLateFrameDo = [](Probe& p) { p.rest(); };
    // c comes after b, so b's turn has passed when it is woken; the frame shows the one b.late
    // that rested it, and the next two frames show b again.
    c.onLateFrameDo = [&](Probe&) { b.wake(); };
    EXPECT_EQ(lateSteps(1), (Steps{"a.late", "b.late", "c.late"}));
    EXPECT_EQ(lateSteps(2), (Steps{"a.late", "b.late", "c.late", "a.late", "b.late", "c.late"}))
        << "woken during the late steps, from the next frame";

    b.onLateFrameDo = [](Probe& p) { p.rest(); };
    lateSteps(1);
    a.onFrameDo = [&](Probe& p) {
        p.onFrameDo = nullptr;
        b.wake();
        // The pending wake must not bring back a late step for a destroyed component. The
        // reference b must not be used after this frame.
        p.gameObject().engine().destroyImmediate(b.gameObject());
    };
    EXPECT_EQ(lateSteps(1), (Steps{"a.late", "c.late"})) << "woken, then gone at once";
}

// A first step that waits for its inactive object keeps its place among the others waiting
// and those enabled after it, through any number of frames, however its object comes back.
TEST_F(FrameContract, AWaitingFirstStepKeepsItsPlaceUntilItsObjectIsBack) {
    useScene({"a", "b", "d"});
    run->loadScene(0);
    GameObject& a = *find("a");
    GameObject& d = *find("d");
    GameObject& holder = run->createObject("holder");
    holder.setActive(false);
    // Both were enabled during the load but have had no frame yet, so their first steps are still
    // owed when they go inactive.
    a.setActive(false);
    d.setActive(false);
    find("b")->getComponent<Probe>()->onFirstFrameDo = [](Probe& p) {
        p.gameObject().engine().createObject("n").addComponent<Probe>("n");
    };
    auto firstSteps = [&](int frames) {
        journal.clear();
        run.frames(frames);
        std::vector<std::string> first;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(first),
                     [](const std::string& step) { return step.ends_with(".first"); });
        return first;
    };
    using Steps = std::vector<std::string>;
    EXPECT_EQ(firstSteps(3), (Steps{"b.first", "n.first"}));

    a.transform().setParent(&holder);
    a.setActive(true);
    EXPECT_EQ(firstSteps(2), Steps{}) << "active itself beneath an inactive parent";
    // d is activated before the holder, yet a.first is expected ahead of d.first, because a was
    // enabled first during the load.
    d.setActive(true);
    holder.setActive(true);
    EXPECT_EQ(firstSteps(1), (Steps{"a.first", "d.first"}))
        << "back in the order they were enabled in, one by its parent";
    EXPECT_EQ(firstSteps(2), Steps{});
}

TEST_F(FrameContract, InactiveObjectsWaitForActivation) {
    useScene({"-sleeper"});
    run->loadScene(0);
    run.frames(2);
    EXPECT_TRUE(journal.empty());
    find("sleeper")->setActive(true);
    // No frame runs between the activation and this check: created and enabled happen inside
    // setActive.
    EXPECT_EQ(journal, (std::vector<std::string>{"sleeper.created", "sleeper.enabled"}));
    find("sleeper")->setActive(false);
    find("sleeper")->setActive(true);
    EXPECT_EQ(journal.back(), "sleeper.enabled");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "sleeper.created"), 1);
}

TEST_F(FrameContract, DestructionWaitsForTheEndOfTheFrameUnlessImmediate) {
    useScene({"a", "b"});
    run->loadScene(0);
    // A Ref turns false once its component is gone, so it can be tested after the destruction,
    // when a plain pointer could not tell.
    platform::Ref<Probe> a = find("a")->getComponent<Probe>();
    platform::Ref<Probe> b = find("b")->getComponent<Probe>();
    run->destroy(a->gameObject());
    EXPECT_TRUE(a) << "still there until the frame ends";
    run->destroyImmediate(b->gameObject());
    EXPECT_FALSE(b);
    run.frames(1);
    EXPECT_FALSE(a);
}

TEST_F(FrameContract, SceneLoadDestroysTheOldSceneButKeptObjects) {
    useScene({"a"});
    run->loadScene(0);
    GameObject& kept = run->createObject("kept");
    kept.addComponent<Probe>("kept");
    run->keepAlive(kept);
    run.frames(1);
    // The first load took effect at once, but this one, asked for after a frame has run, leaves
    // the old scene in place until the next frame ends.
    run->loadScene(1);
    EXPECT_NE(find("a"), nullptr) << "a requested load waits for the end of the frame";
    journal.clear();
    run.frames(1);
    // The old a finishes its frame before it is destroyed and the same builder makes a new one.
    // The kept probe is neither destroyed nor created again, but it is told of the load, ahead of
    // the new a.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.frame", "kept.frame", "a.late", "kept.late",
                                                 "a.destroyed", "a.created", "a.enabled",
                                                 "kept.loaded", "a.loaded"}));
    EXPECT_EQ(run->activeSceneIndex(), 1);
    EXPECT_NE(find("kept"), nullptr);
}

TEST_F(FrameContract, QuitLetsEveryComponentKnowAtTheEndOfTheFrame) {
    useScene({"a"});
    run->loadScene(0);
    run.frames(1);
    run->quit();
    // The request alone changes nothing; the coming frame still runs its frame and late steps
    // before a.quit.
    EXPECT_FALSE(run->hasQuit());
    journal.clear();
    run.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.frame", "a.late", "a.quit"}));
    EXPECT_TRUE(run->hasQuit());
    EXPECT_EQ(run.trace.events("quit").size(), 1u);
}

}  // namespace
