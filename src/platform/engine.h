#pragma once
// The engine: one program run. It owns the scene's objects, the clocks, the routines and
// the physics world, reaches the outside through the services it is given, and runs the
// frame loop exactly as docs/ENGINE.md describes.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/routine.h"
#include "platform/services/analytics_service.h"
#include "platform/services/crash_reporter.h"
#include "platform/trace.h"
#include "platform/ui/presentation.h"

namespace platform {

class AdNetwork;
class Collider2D;
class DevLog;
class PhysicsWorld;
class Random;
class StrongRandom;

// A run: its backend, and what the engine adds of its own.
struct EngineServices {
    Backend backend;
    DevLog* log = nullptr;
    Random* random = nullptr;
    StrongRandom* strongRandom = nullptr;
    TraceSink* trace = nullptr;  // optional
    AdNetwork* ads = nullptr;    // optional: the simulated ad network
};

// Builds the objects of a scene by its index and name; the engine brings them to life.
using SceneBuilder = std::function<void(Engine&, int index, const std::string& name)>;

class Engine {
public:
    // Becomes the current run and puts every class-wide value back to its default.
    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();

    SettingsStore& store() const { return *services_.backend.store; }
    DevLog& log() const { return *services_.log; }
    Random& random() const { return *services_.random; }
    StrongRandom& strongRandom() const { return *services_.strongRandom; }
    DeviceServices& device() const { return *services_.backend.device; }
    // Without a service of its own, a run drops its events and never reports a crash.
    AnalyticsService& analytics() const {
        return services_.backend.analytics ? *services_.backend.analytics
                                           : AnalyticsService::none();
    }
    CrashReporter& crash() const {
        return services_.backend.crash ? *services_.backend.crash : CrashReporter::none();
    }
    // Without an output of its own, a run plays on its headless sound.
    SoundOutput& sound() const;
    // None when the run was given no ad network: then no ad ever loads.
    AdNetwork* ads() const { return services_.ads; }
    // None when the run was given no web service: then no web request is ever sent.
    WebService* web() const { return services_.backend.web; }
    PhysicsWorld& physics() const { return *physics_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    RoutineScheduler& routines() { return routines_; }
    // The player's text size and motion choices, as the game has put them into effect.
    Presentation& presentation() { return presentation_; }
    const Presentation& presentation() const { return presentation_; }

    // Trace lines are stamped with the frame and the real time.
    bool tracing() const { return services_.trace != nullptr; }
    void trace(std::string_view event, TraceFields fields = TraceFields::object());

    const Clock& clock() const { return clock_; }
    float timeScale() const { return clock_.timeScale; }
    void setTimeScale(float scale);

    // Objects. A live object runs its lifecycle at once; objects of a scene or a template
    // being built are unborn until bringToLife.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& createUnbornObject(std::string name, GameObject* parent = nullptr);
    // Runs the when-created and enabled steps of every unborn object, in creation order.
    void bringToLife();
    void destroy(GameObject& object);  // at the end of the frame
    void destroyImmediate(GameObject& object);
    void keepAlive(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Components of type T in the scene, in hierarchy order (depth first, children in order).
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        forEachComponent<T>([&](T& typed) { found.push_back(&typed); }, includeInactive);
        return found;
    }
    // The first of them.
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (Component* component : componentsOfKind<T>())
            if (includeInactive || component->gameObject().activeInHierarchy())
                return static_cast<T*>(component);  // the kind's list holds only Ts
        return nullptr;
    }
    // The same without a list, for the frame's lookups; `visit` must leave the hierarchy as
    // it is.
    template <class T, class Visit>
    void forEachComponent(const Visit& visit, bool includeInactive = false) const {
        for (Component* component : componentsOfKind<T>())
            if (includeInactive || component->gameObject().activeInHierarchy())
                visit(*static_cast<T*>(component));
    }

    // Scenes.
    void setScenes(std::vector<std::string> names, SceneBuilder builder);
    const std::vector<std::string>& sceneNames() const { return sceneNames_; }
    // Takes effect at the end of the frame; before the first frame, at once.
    void loadScene(int index);
    void loadScene(std::string_view name);
    int activeSceneIndex() const { return activeScene_; }
    // Scene loads since the run began, the first one included.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    const std::string& activeSceneName() const;

    // One frame of the given real duration.
    void runFrame(double realDelta);
    // Code that runs at the start of every frame, before input is delivered (the runner).
    void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }

    // Quits at the end of the frame: every component hears it first.
    void quit();
    bool hasQuit() const { return quit_; }

    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class Collider2D;

    // The scene's components of one kind, inactive ones too, in hierarchy order, as they
    // stood at a revision of the hierarchy.
    struct KindList {
        const std::type_info* kind = nullptr;
        std::uint64_t revision = 0;
        std::vector<Component*> components;
    };
    // A frame looks for the same few kinds again and again (the tap area, the windows) in a
    // scene of hundreds of objects that seldom changes, so each kind's list is kept and
    // made again only once the hierarchy has changed since. A race begins with a new scene
    // in which a dozen kinds are looked for: the hierarchy is walked once for all of them.
    template <class T>
    const std::vector<Component*>& componentsOfKind() const {
        static_assert(std::is_base_of_v<Component, T>);
        KindList& list = kindList(typeid(T));
        if (list.revision != hierarchyRevision_) {
            list.components.clear();
            for (const Listed& listed : componentsInHierarchyOrder())
                if (isComponentOf<T>(*listed.kind, listed.component))
                    list.components.push_back(listed.component);
            list.revision = hierarchyRevision_;
        }
        return list.components;
    }
    KindList& kindList(const std::type_info& kind) const;
    // Every component of the scene, inactive ones too, in hierarchy order, with its class.
    struct Listed {
        const std::type_info* kind;
        Component* component;
    };
    const std::vector<Listed>& componentsInHierarchyOrder() const;
    void listInHierarchyOrder(const GameObject& object) const;
    // An object destroyed, moved in the tree or given a component: what every kind's list
    // was made from has changed, and so may which colliders have shapes.
    void hierarchyChanged() {
        ++hierarchyRevision_;
        collidersRestructured_ = true;
    }
    // An object made, activated or deactivated: the kinds' lists, which hold inactive
    // components too, stand; which colliders have shapes may change.
    void activityChanged() { collidersRestructured_ = true; }

    GameObject& makeObject(std::string name, GameObject* parent, bool live);
    void wake(GameObject& object);
    void enableComponent(Component& component);
    void activateTree(GameObject& object);
    void registerCollider(Collider2D& collider);
    void unregisterCollider(Collider2D& collider);
    // The object's world has changed: its colliders follow it at the next physics step.
    void collidersMoved(GameObject& object);
    void rootAdded(GameObject& object);
    void rootRemoved(GameObject& object);

    void traceWorkerLines();
    void runFirstFrameSteps();
    void stepPhysics();
    template <class Step>
    void forEachRunningComponent(Step step);
    // Runs onFrame or onLateFrame on the components of the list, in creation order; one
    // whose step was left empty leaves the list.
    template <void (Component::*step)(), bool Component::*leftEmpty>
    void runFrameStep(std::vector<Component*>& takers);
    void compactComponentLists();
    void restLateFrame(Component& component);
    void wakeLateFrame(Component& component);
    // The woken join the late steps, in creation order.
    void takeBackWokenLateSteps();
    // The last step of every frame: destructions, then a requested scene load, then a quit.
    void endFrame();
    void finishDestructions();
    void destroyTree(GameObject& object);
    void unloadScene();
    void loadSceneNow(int index);

    EngineServices services_;
    Clock clock_;
    RoutineScheduler routines_{clock_};
    std::unique_ptr<PhysicsWorld> physics_;
    Input input_{*this};
    Presentation presentation_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // in no order: each knows its slot
    std::vector<GameObject*> roots_;
    std::uint64_t hierarchyRevision_ = 1;
    mutable std::vector<KindList> kindLists_;
    mutable std::vector<Listed> inHierarchyOrder_;
    mutable std::uint64_t hierarchyOrderRevision_ = 0;
    std::vector<GameObject*> unborn_;
    std::vector<Component*> components_;  // created components, in creation order
    // The created components whose onFrame and onLateFrame do something, in creation order:
    // a race has hundreds of components and a dozen of them take a step each frame.
    std::vector<Component*> frameTakers_;
    std::vector<Component*> lateFrameTakers_;
    std::vector<Component*> wokenLateSteps_;  // resting components woken since the last walk
    std::vector<Ref<Component>> firstFramePending_;
    std::vector<Ref<Component>> firstFrameDue_;  // the pending list while its steps run
    std::size_t waitingInFront_ = 0;             // of the pending list, for an inactive object
    bool activatedSince_ = false;  // an object, since the last look at the pending list
    std::vector<Collider2D*> colliders_;
    // The colliders whose objects moved since the last physics step, which then moves only
    // their shapes, unless a collider came or an object was activated, deactivated or put
    // to be destroyed since: then every collider is brought up to date, in creation order.
    std::vector<Collider2D*> movedColliders_;
    bool collidersRestructured_ = true;
    std::vector<Ref<GameObject>> destroyQueue_;
    // The queue while its objects go (those they destroy wait for the next frame), and the
    // children of the objects going; both kept between frames.
    std::vector<Ref<GameObject>> destroying_;
    std::vector<GameObject*> dyingChildren_;
    // Kept between frames as well: the children of the objects waking, and the contacts of
    // the frame's physics step as their handlers hear them.
    std::vector<Ref<GameObject>> wakingChildren_;
    std::vector<Ref<GameObject>> bornObjects_;  // the objects that bringToLife wakes
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> contacts_;
    bool compactComponents_ = false;

    std::vector<std::string> sceneNames_;
    SceneBuilder sceneBuilder_;
    int activeScene_ = -1;
    std::uint64_t sceneLoads_ = 0;
    int requestedScene_ = -1;
    std::function<void()> frameStartHook_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::mutex workerLinesMutex_;
    std::vector<TraceFields> workerLines_;  // log lines of worker threads, for the next frame
    bool quitRequested_ = false;
    bool quit_ = false;
};

// The current run, for class-wide operations of the game that hold no reference.
inline Engine& engine() {
    return Engine::current();
}

}  // namespace platform
