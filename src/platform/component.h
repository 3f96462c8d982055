#pragma once
// Components: the game's behaviour, attached to scene objects. Override the lifecycle
// steps you need; docs/ENGINE.md gives the order in which the engine runs them.

#include <functional>
#include <memory>

#include "platform/game_object.h"
#include "platform/routine.h"

namespace platform {

class Collider2D;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // From the pool of the scene's storage (platform/block_pool.h), by the size of the
    // component's own class.
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        giveBackBlock(block, size);
    }

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }
    const std::weak_ptr<void>& lifeToken() const { return object_->lifeToken(); }

    // Runs the routine at once up to its first wait; it ends with this component's object.
    RoutineHandle startRoutine(Routine routine);
    // Calls fn once after the given seconds of scaled time, unless the object is gone.
    RoutineHandle callAfter(float scaledSeconds, std::function<void()> fn);

protected:
    friend class Engine;
    friend class GameObject;
    friend class Collider2D;

    // When created: the first time the object is active, before any before-first-step step
    // of the scene.
    virtual void onCreated() {}
    // Each time the object becomes active, right after onCreated the first time.
    virtual void onEnabled() {}
    // Once, at the start of the first frame after the component was enabled.
    virtual void onFirstFrame() {}
    // The two per-frame steps. Left as they are, they tell the engine that this component has
    // nothing to do each frame, and it calls them no more; an override never calls them.
    virtual void onFrame() { frameStepEmpty_ = true; }
    virtual void onLateFrame() { lateFrameStepEmpty_ = true; }
    // A late step with nothing to do until something the component cannot see coming rests
    // until it is woken: woken before the late steps of a frame begin, it takes its step in
    // that frame, in its place in creation order; woken during them, from the next frame.
    void restLateFrame();
    void wakeLateFrame();
    // Only for components that were created.
    virtual void onDestroyed() {}
    virtual void onQuit() {}
    // After a scene load, once every object of the new scene has been created.
    virtual void onSceneLoaded() {}
    virtual void onTriggerEnter(Collider2D& /*other*/) {}

private:
    GameObject* object_ = nullptr;
    // Places in the engine's lists of created components and of those that take the
    // per-frame steps.
    std::size_t slot_ = 0;
    std::size_t frameSlot_ = 0;
    std::size_t lateFrameSlot_ = 0;
    bool frameStepEmpty_ = false;
    bool lateFrameStepEmpty_ = false;
    bool lateFrameWoken_ = false;  // resting, and to take its late steps again
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool firstFramePending_ = false;
};

}  // namespace platform
