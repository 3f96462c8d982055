#pragma once
// A non-owning reference to a scene object or a component that may be destroyed. Once the
// object is gone the reference reads as none, as the game expects of a destroyed object;
// it can never dangle.

#include <cassert>
#include <cstddef>
#include <memory>

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target)
            life_ = target->lifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const {
        T* target = get();
        assert(target && "reference to a destroyed or missing object");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Identity, as the game compares references: two dead references are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace platform
