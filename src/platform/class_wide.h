#pragma once
// Class-wide values: the shared fields of a game class. They live for one program run,
// across scene loads; every new run (an Engine is one run, and so is every test) starts
// them from their defaults. Declare them as `static inline ClassWide<T> name{default};`.

#include <utility>

#include "platform/ref.h"

namespace platform {

class ClassWideBase {
public:
    ClassWideBase(const ClassWideBase&) = delete;
    ClassWideBase& operator=(const ClassWideBase&) = delete;

    // Puts every class-wide value of the program back to its default.
    static void resetAll();

protected:
    ClassWideBase();
    ~ClassWideBase() = default;
    virtual void reset() = 0;

private:
    ClassWideBase* next_ = nullptr;
};

template <class T>
class ClassWide final : public ClassWideBase {
public:
    ClassWide() = default;
    template <class... Args>
    explicit ClassWide(Args&&... args) : initial_(args...), value_(std::forward<Args>(args)...) {}

    T& get() { return value_; }
    const T& get() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    ClassWide& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

private:
    void reset() override { value_ = initial_; }

    T initial_{};
    T value_{};
};

// The one component of a class that the rest of the game reaches through the class: it
// publishes itself (`instance = this;`) and reads as none once it is destroyed, or when a
// new run begins. Declare it as `static inline ClassWideInstance<T> instance{};`.
template <class T>
class ClassWideInstance final : public ClassWideBase {
public:
    ClassWideInstance() = default;

    // The live instance, or none.
    T* get() const { return instance_.get(); }
    ClassWideInstance& operator=(T* instance) {
        instance_ = Ref<T>(instance);
        return *this;
    }

private:
    void reset() override { instance_ = nullptr; }

    Ref<T> instance_;
};

}  // namespace platform
