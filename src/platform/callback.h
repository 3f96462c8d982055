#pragma once
// The one multicast callback of the game: handlers without results, invoked in the order
// added. A handler is identified by its owner and member function (or by a key the caller
// chooses for a free function), so the same pair can be removed later. Adding or removing
// during an invocation is safe: an invocation runs the handlers present when it began.
// A handler whose owning scene object has been destroyed is skipped.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Who a handler is: an owner object plus the bytes of a member function pointer.
struct HandlerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};

    friend bool operator==(const HandlerKey&, const HandlerKey&) = default;

    template <class C, class M>
    static HandlerKey of(const C* owner, M method) {
        static_assert(sizeof(M) <= sizeof(HandlerKey::method));
        HandlerKey key;
        key.owner = owner;
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }
};

template <class... Args>
class Callback {
public:
    template <class C>
    void add(C* owner, void (C::*method)(Args...)) {
        std::weak_ptr<void> life;
        if constexpr (requires { owner->lifeToken(); })
            life = owner->lifeToken();
        append(Handler{HandlerKey::of(owner, method), std::move(life),
                       [owner, method](Args... args) { (owner->*method)(args...); }});
    }

    template <class C>
    void remove(C* owner, void (C::*method)(Args...)) {
        removeKey(HandlerKey::of(owner, method));
    }

    // For handlers that are not member functions; the key names them for removal.
    void add(HandlerKey key, std::function<void(Args...)> fn, std::weak_ptr<void> life = {}) {
        append(Handler{key, std::move(life), std::move(fn)});
    }
    void remove(HandlerKey key) { removeKey(key); }

    void invoke(Args... args) const {
        if (!handlers_)
            return;
        // Holding the list keeps it alive even if a handler replaces it.
        std::shared_ptr<const std::vector<Handler>> current = handlers_;
        for (const Handler& handler : *current) {
            if (handler.owned && handler.life.expired())
                continue;
            handler.fn(args...);
        }
    }
    void operator()(Args... args) const { invoke(args...); }

    void clear() { handlers_.reset(); }
    bool empty() const { return !handlers_ || handlers_->empty(); }
    std::size_t size() const { return handlers_ ? handlers_->size() : 0; }

private:
    struct Handler {
        Handler(HandlerKey k, std::weak_ptr<void> l, std::function<void(Args...)> f)
            : key(k), owned(!l.expired()), life(std::move(l)), fn(std::move(f)) {}
        HandlerKey key;
        bool owned;
        std::weak_ptr<void> life;
        std::function<void(Args...)> fn;
    };

    void append(Handler handler) {
        auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                              : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }

    // Like removing a delegate: the most recently added match goes.
    void removeKey(const HandlerKey& key) {
        if (!handlers_)
            return;
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].key == key) {
                auto next = std::make_shared<std::vector<Handler>>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace platform
