#pragma once
// The cast with which the scene's lookups ask a component whether it is a T. A look through
// the scene asks hundreds of components a frame, most of them of a class that is no T, and
// dynamic_cast walks the class tree for every one; here each class is asked once and its
// answer kept, by the class's type_info, for the rest of the run.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Component;

namespace detail {

// Whether components of a class are a T, for one T. Room for a fixed number of classes, so
// that it never allocates; past that a class is asked again every time. Threads that ask
// at once may both write an answer: they write the same one.
class KindAnswers {
public:
    enum class Answer { Unknown, Yes, No };

    Answer find(const std::type_info& kind) const;
    void keep(const std::type_info& kind, bool isOne);

private:
    static constexpr std::size_t kRoom = 128;
    // The type_info's address, with its lowest bit set for a yes; 0 is an empty place.
    std::atomic<std::uintptr_t> places_[kRoom] = {};
};

}  // namespace detail

// Whether the component (not none), of the class `kind`, is a T: for a caller that knows
// its class.
template <class T>
bool isComponentOf(const std::type_info& kind, const Component* component) {
    static_assert(std::is_base_of_v<Component, T>);
    static detail::KindAnswers answers;
    switch (answers.find(kind)) {
        case detail::KindAnswers::Answer::Yes:
            return true;
        case detail::KindAnswers::Answer::No:
            return false;
        case detail::KindAnswers::Answer::Unknown:
            break;
    }
    const bool isOne = dynamic_cast<const T*>(component) != nullptr;
    answers.keep(kind, isOne);
    return isOne;
}

// The component as a T, or none: what dynamic_cast<T*> gives.
template <class T, class From>
T* componentCast(From* component) {
    static_assert(std::is_base_of_v<Component, From>);
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(component);
    } else {
        if (component == nullptr)
            return nullptr;
        return isComponentOf<T>(typeid(*component), component) ? static_cast<T*>(component)
                                                               : nullptr;
    }
}

}  // namespace platform
