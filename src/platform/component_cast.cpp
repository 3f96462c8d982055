/*
 * A fixed hash table filled without locks. find and keep walk the same path from startOf, place by
 * place and round the end, and a place once taken never changes, so find may stop at the first
 * empty one.
 */
#include "platform/component_cast.h"

namespace platform::detail {
namespace {

// The lowest bit of a kept address carries the answer.
static_assert(alignof(std::type_info) > 1);
constexpr std::uintptr_t kYes = 1;

std::size_t startOf(const std::type_info& kind, std::size_t room) {
    // type_info objects are aligned, so the low bits of their addresses say nothing.
    const auto address = reinterpret_cast<std::uintptr_t>(&kind) >> 4;
    return static_cast<std::size_t>(address * 0x9e3779b97f4a7c15ull) % room;
}

}  // namespace

KindAnswers::Answer KindAnswers::find(const std::type_info& kind) const {
    const auto address = reinterpret_cast<std::uintptr_t>(&kind);
    for (std::size_t i = 0, at = startOf(kind, kRoom); i < kRoom; ++i, at = (at + 1) % kRoom) {
        // Relaxed order is enough: address and answer share one word, and no other data hangs on
        // it.
        const std::uintptr_t kept = places_[at].load(std::memory_order_relaxed);
        if (kept == 0)
            return Answer::Unknown;
        if ((kept & ~kYes) == address)
            return kept & kYes ? Answer::Yes : Answer::No;
    }
    return Answer::Unknown;
}

void KindAnswers::keep(const std::type_info& kind, bool isOne) {
    const auto address = reinterpret_cast<std::uintptr_t>(&kind);
    const std::uintptr_t answer = address | (isOne ? kYes : 0);
    for (std::size_t i = 0, at = startOf(kind, kRoom); i < kRoom; ++i, at = (at + 1) % kRoom) {
        // Reset for each place, since a failed exchange overwrites it with what the place holds;
        // that also shows when another thread has just kept the same class.
        std::uintptr_t kept = 0;
        if (places_[at].compare_exchange_strong(kept, answer, std::memory_order_relaxed) ||
            (kept & ~kYes) == address)
            return;
    }
}

}  // namespace platform::detail
