#pragma once
// Waiting in tests for answers that come over the loopback network: the frame loop, or the
// service's own delivery, is run again and again with a short pause between until the
// awaited thing holds or a generous bound of real time has passed.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/web_service.h"

namespace web_testing {

inline constexpr std::chrono::seconds kPatience{10};

inline bool eventually(const std::function<void()>& step, const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        step();
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Delivers the service's ended requests until the request has ended.
inline bool ends(platform::WebService& web, const platform::WebRequest& request) {
    return eventually([&] { web.deliverEnded(); }, [&] { return request.done(); });
}

}  // namespace web_testing
