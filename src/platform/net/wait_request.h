#pragma once
// The wait of a timed routine for the end of a web request:
//
//     auto request = web.getText(url);
//     co_await WaitRequest{request};
//
// It resumes in step 6 of the first later frame in which the request has ended.

#include <memory>

#include "platform/net/web_request.h"
#include "platform/routine.h"

namespace platform {

struct WaitRequest : WaitUntil {
    explicit WaitRequest(std::shared_ptr<const WebRequest> request)
        : WaitUntil([request = std::move(request)] { return request->done(); }) {}
};

}  // namespace platform
