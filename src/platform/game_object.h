#pragma once
// Scene objects: a tree of named objects, each with a transform and components. The scene
// (the Engine) owns every object; an object owns its components.

#include <memory>
#include <string>
#include <vector>

#include "platform/block_pool.h"
#include "platform/component_cast.h"
#include "platform/math.h"

namespace platform {

class Collider2D;
class Component;
class Engine;
class GameObject;

// An object's children and components, kept in the pool of the scene's storage.
using ChildList = std::vector<GameObject*, PoolAllocator<GameObject*>>;
using ComponentList =
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

// Where an object stands: position, rotation about z and scale, local to its parent. The
// world values are worked out when first asked for after a change of this transform or of
// one above it, and kept until the next such change.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 position() const { return world().position; }
    void setPosition(Vec3 world);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local) {
        localPosition_ = local;
        worldChanged();
    }

    // Degrees about the z axis, counter-clockwise as seen on screen.
    float rotationZ() const { return world().rotationZ; }
    void setRotationZ(float worldDegrees);
    float localRotationZ() const { return localRotationZ_; }
    void setLocalRotationZ(float degrees) {
        localRotationZ_ = degrees;
        worldChanged();
    }

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) {
        localScale_ = scale;
        worldChanged();
    }
    Vec3 lossyScale() const { return world().scale; }

    GameObject* parent() const { return parent_; }
    // Keeps the world position (and rotation) unless told otherwise; joins as the last child.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    const ChildList& children() const { return children_; }
    // Moves the object behind its siblings, where the interface draws it over them.
    void setAsLastSibling();

    // World to local, for a point given in world space.
    Vec3 inverseTransformPoint(Vec3 world) const {
        const World& w = this->world();
        // Most parents neither turn nor scale (an obstacle's group), and every obstacle is
        // placed through its parent each frame: what the general way gives them, bit for bit.
        if (w.rotationZ == 0 && w.scale == Vec3{1, 1, 1})
            return world - w.position;
        return inverseTurnedOrScaled(world);
    }

private:
    friend class Engine;
    friend class GameObject;

    struct World {
        Vec3 position;
        float rotationZ = 0;
        Vec3 scale{1, 1, 1};
        // Of rotationZ, for the points of the children: 1 and 0 when there is no rotation.
        float cos = 1;
        float sin = 0;
    };
    const World& world() const {
        if (worldStale_)
            refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    Vec3 inverseTurnedOrScaled(Vec3 world) const;
    // This transform's world values and those of everything beneath it are stale.
    void worldChanged();
    // What beneath it and its colliders read of its world values is stale.
    void worldMoved();

    GameObject& owner_;
    Vec3 localPosition_;
    float localRotationZ_ = 0;
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    ChildList children_;
    // A stale transform has only stale transforms beneath it, so marking stops at the first.
    mutable World world_;
    mutable bool worldStale_ = true;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // From the pool of the scene's storage (platform/block_pool.h).
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        giveBackBlock(block, size);
    }

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs the when-created step (the first time) and the enabled step of the
    // components that become active, children included.
    void setActive(bool active);

    // Adds a component; on a live, active object it is created and enabled at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& component : components_)
            if (auto* typed = componentCast<T>(component.get()))
                return typed;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }
    // Room for as many components in all, for a builder that knows how many will come.
    void reserveComponents(std::size_t count);

    // Components of type T on this object and beneath it, depth first, children in order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        forEachComponentInChildren<T>([&](T& typed) { found.push_back(&typed); }, includeInactive);
        return found;
    }
    // The same walk without a list, for the frame's lookups; `visit` must leave the
    // hierarchy as it is.
    template <class T, class Visit>
    void forEachComponentInChildren(const Visit& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& component : components_)
            if (auto* typed = componentCast<T>(component.get()))
                visit(*typed);
        for (GameObject* child : transform_.children())
            child->forEachComponentInChildren<T>(visit, includeInactive);
    }

    // The first of them, or none.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* own = getComponent<T>())
            return own;
        for (GameObject* child : transform_.children())
            if (T* found = child->getComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    // Whether the object is `ancestor` or stands beneath it.
    bool liesUnder(const GameObject& ancestor) const;

    const std::weak_ptr<void>& lifeToken() const { return lifeWeak_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Collider2D;

    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // False while a scene or a template is being built: lifecycle steps wait until then.
    bool live_ = false;
    bool destroyRequested_ = false;
    bool keptAlive_ = false;
    std::size_t slot_ = 0;  // its place among the engine's objects
    // Those created, linked through each other; it outlives the components, which unlink
    // themselves as they go.
    Collider2D* colliders_ = nullptr;
    ComponentList components_;
    std::shared_ptr<char> life_ = std::allocate_shared<char>(PoolAllocator<char>());
    std::weak_ptr<void> lifeWeak_ = life_;
};

}  // namespace platform
