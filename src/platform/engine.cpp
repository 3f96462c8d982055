#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "platform/ads/ad_network.h"
#include "platform/class_wide.h"
#include "platform/dev_log.h"
#include "platform/headless/headless_sound.h"
#include "platform/list_room.h"
#include "platform/net/web_service.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/store/settings_store.h"

namespace platform {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineServices services)
    : services_(services), physics_(std::make_unique<PhysicsWorld>()) {
    assert(services_.backend.store && services_.backend.device && services_.log &&
           services_.random && services_.strongRandom);
    ClassWideBase::resetAll();
    gCurrent = this;
    if (tracing()) {
        services_.log->setListener([this](LogLevel level, std::string_view text) {
            TraceFields fields{{"level", level == LogLevel::Error ? "error" : "info"},
                               {"text", text}};
            // A worker's line waits for the frame loop, which owns the trace and the clock.
            if (std::this_thread::get_id() != mainThread_) {
                std::lock_guard lock(workerLinesMutex_);
                workerLines_.push_back(std::move(fields));
                return;
            }
            trace("log", std::move(fields));
        });
        services_.backend.store->setWriteListener([this](std::string_view key, int value) {
            trace("store", {{"key", key}, {"value", value}});
        });
    }
}

Engine::~Engine() {
    routines_.stopAll();
    for (GameObject* root : std::vector<GameObject*>(roots_))
        destroyTree(*root);
    objects_.clear();
    if (tracing()) {
        services_.log->setListener({});
        services_.backend.store->setWriteListener({});
    }
    if (gCurrent == this)
        gCurrent = nullptr;
}

SoundOutput& Engine::sound() const {
    return services_.backend.sound ? *services_.backend.sound : HeadlessSound::ofRun();
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

void Engine::trace(std::string_view event, TraceFields fields) {
    if (!services_.trace)
        return;
    TraceFields line = TraceFields::object();
    line["frame"] = clock_.frame;
    // Microseconds are exact enough and keep the lines readable.
    line["t"] = std::round(clock_.realTime * 1e6) / 1e6;
    line["ev"] = event;
    for (auto& [key, value] : fields.items())
        line[key] = std::move(value);
    services_.trace->write(line);
}

void Engine::traceWorkerLines() {
    // Only a traced run listens to the log's lines.
    if (!tracing())
        return;
    std::vector<TraceFields> lines;
    {
        std::lock_guard lock(workerLinesMutex_);
        lines.swap(workerLines_);
    }
    for (TraceFields& fields : lines)
        trace("log", std::move(fields));
}

void Engine::setTimeScale(float scale) {
    if (scale == clock_.timeScale)
        return;
    clock_.timeScale = scale;
    trace("timescale", {{"value", scale}});
}

// ---- objects ----

GameObject& Engine::makeObject(std::string name, GameObject* parent, bool live) {
    GameObject& object =
        *objects_.emplace_back(std::make_unique<GameObject>(*this, std::move(name)));
    object.slot_ = objects_.size() - 1;
    activityChanged();
    // Each holds at most every object there is: a frame of many deaths or wakes needs no more.
    makeRoom(objects_.size(), destroyQueue_, destroying_, dyingChildren_, wakingChildren_);
    object.live_ = live;
    // A new object joins its parent as the last child straight away: passing through the
    // roots would cost a search of them for every object of a scene.
    if (parent) {
        object.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&object);
    } else {
        roots_.push_back(&object);
    }
    object.refreshActiveInHierarchy();
    if (!live)
        unborn_.push_back(&object);
    return object;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    return makeObject(std::move(name), parent, true);
}

GameObject& Engine::createUnbornObject(std::string name, GameObject* parent) {
    return makeObject(std::move(name), parent, false);
}

void Engine::bringToLife() {
    // Waking an object may build and wake more (a template cloned when created), or
    // destroy objects still waiting here; take the list as it stands now, by reference, at
    // the end of one list kept for every level, so that a scene's long list is made once.
    const std::size_t from = bornObjects_.size();
    bornObjects_.insert(bornObjects_.end(), unborn_.begin(), unborn_.end());
    unborn_.clear();
    const std::size_t to = bornObjects_.size();
    for (std::size_t i = from; i < to; ++i)
        bornObjects_[i]->live_ = true;
    for (std::size_t i = from; i < to; ++i) {
        GameObject* object = bornObjects_[i].get();
        if (object && object->activeInHierarchy_ && !object->destroyRequested_)
            wake(*object);
    }
    bornObjects_.resize(from);
}

void Engine::wake(GameObject& object) {
    Ref<GameObject> alive(&object);
    for (std::size_t i = 0; i < object.components_.size() && alive; ++i)
        enableComponent(*object.components_[i]);
}

void Engine::enableComponent(Component& component) {
    Ref<GameObject> alive(component.object_);
    if (!component.created_) {
        component.created_ = true;
        component.slot_ = components_.size();
        components_.push_back(&component);
        component.frameSlot_ = frameTakers_.size();
        frameTakers_.push_back(&component);
        component.lateFrameSlot_ = lateFrameTakers_.size();
        lateFrameTakers_.push_back(&component);
        component.onCreated();
        // It may have deactivated or even destroyed its own object.
        if (!alive || !alive->activeInHierarchy_)
            return;
    }
    component.onEnabled();
    if (!alive)
        return;
    if (!component.firstFrameDone_ && !component.firstFramePending_) {
        component.firstFramePending_ = true;
        firstFramePending_.emplace_back(&component);
    }
}

void Engine::activateTree(GameObject& object) {
    if (!object.activeInHierarchy_ || !object.live_)
        return;
    activatedSince_ = true;
    Ref<GameObject> alive(&object);
    wake(object);
    if (!alive)
        return;
    // The children as they stand now, held at the end of one list kept for every level
    // (a waking component may destroy or add children).
    const std::size_t from = wakingChildren_.size();
    wakingChildren_.insert(wakingChildren_.end(), object.transform_.children_.begin(),
                           object.transform_.children_.end());
    const std::size_t to = wakingChildren_.size();
    for (std::size_t i = from; i < to; ++i)
        if (GameObject* child = wakingChildren_[i].get())
            activateTree(*child);
    wakingChildren_.resize(from);
}

void Engine::destroy(GameObject& object) {
    if (object.destroyRequested_)
        return;
    object.destroyRequested_ = true;
    collidersRestructured_ = true;  // its shapes go at the next step
    destroyQueue_.emplace_back(&object);
}

void Engine::destroyImmediate(GameObject& object) {
    destroyTree(object);
}

void Engine::keepAlive(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_)
        root = root->transform_.parent_;
    root->keptAlive_ = true;
}

void Engine::destroyTree(GameObject& object) {
    // The children as they stand now go first, each taking itself out of the list; they are
    // held at the end of one list kept for every level, so that a death costs no allocation.
    const std::size_t from = dyingChildren_.size();
    dyingChildren_.insert(dyingChildren_.end(), object.transform_.children_.begin(),
                          object.transform_.children_.end());
    const std::size_t to = dyingChildren_.size();
    for (std::size_t i = from; i < to; ++i)
        destroyTree(*dyingChildren_[i]);
    dyingChildren_.resize(from);
    for (auto& component : object.components_) {
        if (!component->created_)
            continue;
        component->onDestroyed();
    }
    for (auto& component : object.components_) {
        if (!component->created_)
            continue;
        components_[component->slot_] = nullptr;
        if (!component->frameStepEmpty_)
            frameTakers_[component->frameSlot_] = nullptr;
        if (!component->lateFrameStepEmpty_)
            lateFrameTakers_[component->lateFrameSlot_] = nullptr;
        if (component->lateFrameWoken_)
            std::erase(wokenLateSteps_, component.get());
        compactComponents_ = true;
    }
    if (GameObject* parent = object.transform_.parent_) {
        std::erase(parent->transform_.children_, &object);
        object.transform_.parent_ = nullptr;
    } else {
        rootRemoved(object);
    }
    if (!object.live_)
        std::erase(unborn_, &object);
    // The last object takes the place of the one going.
    const std::size_t slot = object.slot_;
    assert(objects_[slot].get() == &object && "an object is destroyed once");
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    hierarchyChanged();
}

Engine::KindList& Engine::kindList(const std::type_info& kind) const {
    // By address: a class whose type_info stood at two addresses would only keep two lists.
    for (KindList& list : kindLists_)
        if (list.kind == &kind)
            return list;
    KindList& list = kindLists_.emplace_back();
    list.kind = &kind;
    return list;
}

const std::vector<Engine::Listed>& Engine::componentsInHierarchyOrder() const {
    if (hierarchyOrderRevision_ != hierarchyRevision_) {
        inHierarchyOrder_.clear();
        for (const GameObject* root : roots_)
            listInHierarchyOrder(*root);
        hierarchyOrderRevision_ = hierarchyRevision_;
    }
    return inHierarchyOrder_;
}

void Engine::listInHierarchyOrder(const GameObject& object) const {
    for (const auto& owned : object.components_) {
        Component* component = owned.get();
        inHierarchyOrder_.push_back({&typeid(*component), component});
    }
    for (const GameObject* child : object.transform_.children_)
        listInHierarchyOrder(*child);
}

void Engine::rootAdded(GameObject& object) {
    roots_.push_back(&object);
}
void Engine::rootRemoved(GameObject& object) {
    std::erase(roots_, &object);
}

void Engine::registerCollider(Collider2D& collider) {
    colliders_.push_back(&collider);
    makeRoom(colliders_.size(), movedColliders_);
    collidersRestructured_ = true;
}

void Engine::unregisterCollider(Collider2D& collider) {
    std::erase(colliders_, &collider);
    if (collider.moved_)
        std::erase(movedColliders_, &collider);
}

// ---- scenes ----

void Engine::setScenes(std::vector<std::string> names, SceneBuilder builder) {
    sceneNames_ = std::move(names);
    sceneBuilder_ = std::move(builder);
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    return activeScene_ >= 0 ? sceneNames_[static_cast<std::size_t>(activeScene_)] : none;
}

void Engine::loadScene(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sceneNames_.size())
        throw std::out_of_range("no scene with index " + std::to_string(index));
    if (clock_.frame == 0 && activeScene_ < 0) {
        loadSceneNow(index);
        return;
    }
    requestedScene_ = index;
}

void Engine::loadScene(std::string_view name) {
    auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    if (it == sceneNames_.end())
        throw std::out_of_range("no scene named " + std::string(name));
    loadScene(static_cast<int>(it - sceneNames_.begin()));
}

void Engine::unloadScene() {
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->keptAlive_)
            destroyTree(*root);
    std::erase_if(firstFramePending_, [](const Ref<Component>& c) { return !c; });
    waitingInFront_ = 0;
}

void Engine::loadSceneNow(int index) {
    unloadScene();
    compactComponentLists();
    activeScene_ = index;
    ++sceneLoads_;
    trace("scene", {{"index", index}, {"name", sceneNames_[static_cast<std::size_t>(index)]}});
    if (sceneBuilder_)
        sceneBuilder_(*this, index, sceneNames_[static_cast<std::size_t>(index)]);
    bringToLife();
    forEachRunningComponent([](Component& c) { c.onSceneLoaded(); });
}

// ---- the frame ----

template <class Step>
void Engine::forEachRunningComponent(Step step) {
    // Components created during the walk join the next one.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (!component || !component->object_->activeInHierarchy_)
            continue;
        step(*component);
    }
}

template <void (Component::*step)(), bool Component::*leftEmpty>
void Engine::runFrameStep(std::vector<Component*>& takers) {
    // Components created during the walk join the next one.
    const std::size_t count = takers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = takers[i];
        if (!component || !component->firstFrameDone_ || !component->object_->activeInHierarchy_)
            continue;
        (component->*step)();
        // A step may destroy its own object, which empties its place in the list.
        if (takers[i] == component && component->*leftEmpty) {
            takers[i] = nullptr;
            compactComponents_ = true;
        }
    }
}

void Engine::restLateFrame(Component& component) {
    if (!component.created_)
        return;
    if (component.lateFrameStepEmpty_) {
        if (std::exchange(component.lateFrameWoken_, false))
            std::erase(wokenLateSteps_, &component);
        return;
    }
    lateFrameTakers_[component.lateFrameSlot_] = nullptr;
    component.lateFrameStepEmpty_ = true;
    compactComponents_ = true;
}

void Engine::wakeLateFrame(Component& component) {
    if (!component.created_ || !component.lateFrameStepEmpty_ || component.lateFrameWoken_)
        return;
    component.lateFrameWoken_ = true;
    wokenLateSteps_.push_back(&component);
}

void Engine::takeBackWokenLateSteps() {
    if (wokenLateSteps_.empty())
        return;
    // The places in the list of created components follow creation order.
    auto created = [](const Component* a, const Component* b) { return a->slot_ < b->slot_; };
    std::sort(wokenLateSteps_.begin(), wokenLateSteps_.end(), created);
    std::erase(lateFrameTakers_, nullptr);
    const auto listed = static_cast<std::ptrdiff_t>(lateFrameTakers_.size());
    lateFrameTakers_.insert(lateFrameTakers_.end(), wokenLateSteps_.begin(), wokenLateSteps_.end());
    std::inplace_merge(lateFrameTakers_.begin(), lateFrameTakers_.begin() + listed,
                       lateFrameTakers_.end(), created);
    for (std::size_t i = 0; i < lateFrameTakers_.size(); ++i)
        lateFrameTakers_[i]->lateFrameSlot_ = i;
    for (Component* component : wokenLateSteps_) {
        component->lateFrameStepEmpty_ = false;
        component->lateFrameWoken_ = false;
    }
    wokenLateSteps_.clear();
}

void Engine::runFirstFrameSteps() {
    // Those in front that waited for their objects at the last look wait on, unless an
    // object has been activated since: a frame passes over them without a look.
    if (std::exchange(activatedSince_, false))
        waitingInFront_ = 0;
    if (waitingInFront_ == firstFramePending_.size())
        return;
    // The rest go to the list of those due, which keeps its room, moved, so that no count of
    // a reference's life changes: a component that waits for its object costs no allocation.
    const auto rest = firstFramePending_.begin() + static_cast<std::ptrdiff_t>(waitingInFront_);
    firstFrameDue_.assign(std::make_move_iterator(rest),
                          std::make_move_iterator(firstFramePending_.end()));
    firstFramePending_.erase(rest, firstFramePending_.end());
    for (Ref<Component>& ref : firstFrameDue_) {
        Component* component = ref.get();
        if (!component)
            continue;
        if (!component->object_->activeInHierarchy_) {
            // Waits until its object is active again, behind those that already wait and
            // before any enabled meanwhile.
            if (waitingInFront_ == firstFramePending_.size())
                ++waitingInFront_;
            firstFramePending_.push_back(std::move(ref));
            continue;
        }
        component->firstFramePending_ = false;
        component->firstFrameDone_ = true;
        component->onFirstFrame();
    }
    firstFrameDue_.clear();
}

void Engine::stepPhysics() {
    // A race moves its obstacles and its flying racers every frame; the racers parked, the
    // planets and the interface stand still and are passed over.
    for (Collider2D* collider : movedColliders_)
        collider->moved_ = false;
    if (collidersRestructured_) {
        collidersRestructured_ = false;
        for (Collider2D* collider : colliders_)
            collider->sync(*physics_);
    } else {
        for (Collider2D* collider : movedColliders_)
            collider->sync(*physics_);
    }
    movedColliders_.clear();
    const std::vector<TriggerContact>& found = physics_->step();
    if (found.empty())
        return;
    // A contact handler may destroy the other party of a later contact. The list has room
    // for a contact a collider, made once they are there.
    contacts_.reserve(colliders_.size());
    for (const TriggerContact& contact : found)
        contacts_.emplace_back(static_cast<Collider2D*>(contact.ownerA),
                               static_cast<Collider2D*>(contact.ownerB));
    for (auto& [a, b] : contacts_) {
        if (a && b)
            a->reportContact(*b);
        if (a && b)
            b->reportContact(*a);
    }
    contacts_.clear();
}

void Engine::runFrame(double realDelta) {
    assert(!quit_ && "the program has quit");
    clock_.frame += 1;
    clock_.realDelta = static_cast<float>(realDelta);
    clock_.scaledDelta = static_cast<float>(realDelta * clock_.timeScale);
    clock_.realTime += realDelta;
    clock_.scaledTime += realDelta * clock_.timeScale;
    traceWorkerLines();
    if (services_.ads)
        services_.ads->deliverDue(clock_);
    if (services_.backend.web)
        services_.backend.web->deliverEnded();
    // A full-screen ad puts the game in the background, as on a phone: the wall clock goes
    // on and the ad plays out, but no game step runs until it has closed. The frame still
    // ends as every frame does, so that a quit asked for meanwhile is an orderly one.
    const bool inBackground = services_.ads && services_.ads->shownAd();
    if (!inBackground)
        runFirstFrameSteps();
    if (services_.backend.frame)
        services_.backend.frame->pollInput(*this);
    if (frameStartHook_)
        frameStartHook_();
    if (!inBackground) {
        input_.deliver();
        stepPhysics();
        runFrameStep<&Component::onFrame, &Component::frameStepEmpty_>(frameTakers_);
        routines_.resumeDue();
        takeBackWokenLateSteps();
        runFrameStep<&Component::onLateFrame, &Component::lateFrameStepEmpty_>(lateFrameTakers_);
    }
    input_.endFrame();
    if (services_.backend.frame)
        services_.backend.frame->draw(*this);
    endFrame();
}

void Engine::endFrame() {
    finishDestructions();
    if (requestedScene_ >= 0 && !quitRequested_) {
        int index = std::exchange(requestedScene_, -1);
        loadSceneNow(index);
    }
    if (quitRequested_) {
        forEachRunningComponent([](Component& c) { c.onQuit(); });
        trace("quit");
        quit_ = true;
    }
}

void Engine::finishDestructions() {
    destroying_.swap(destroyQueue_);
    for (Ref<GameObject>& ref : destroying_)
        if (GameObject* object = ref.get())
            destroyTree(*object);
    destroying_.clear();
    compactComponentLists();
}

void Engine::compactComponentLists() {
    if (!compactComponents_)
        return;
    auto compact = [](std::vector<Component*>& list, std::size_t Component::*slot) {
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->*slot = i;
    };
    compact(components_, &Component::slot_);
    compact(frameTakers_, &Component::frameSlot_);
    compact(lateFrameTakers_, &Component::lateFrameSlot_);
    compactComponents_ = false;
}

void Engine::quit() {
    quitRequested_ = true;
}

}  // namespace platform
