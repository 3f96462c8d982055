#pragma once
// The web requests of the game in a browser, on the browser's own fetch (emscripten's
// fetch API): the page never waits for an answer, and each answer ends its request in the
// frame after it came, as on the desktop. The time-out and the texts of the failures that
// the game can tell apart are the desktop's: "the server answered HTTP <status>", "the
// answer is larger than <n> MiB", "Operation timed out after <ms> milliseconds", and
// "Failed to connect to <host> port <port>" for everything the browser keeps to itself
// (a refused connection, an unknown host, a missing cross-origin header). Destroying the
// service abandons the requests still running.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/web_service.h"

struct emscripten_fetch_t;

namespace platform {
class Assets;
}

namespace platform::browser {

class FetchWebService final : public WebService {
public:
    explicit FetchWebService(WebConfig config);
    ~FetchWebService() override;

private:
    struct Running;

    void begin(const Transfer& transfer) override;
    static void succeeded(emscripten_fetch_t* fetch);
    static void failed(emscripten_fetch_t* fetch);
    void finish(emscripten_fetch_t* fetch, bool success);

    std::map<emscripten_fetch_t*, std::unique_ptr<Running>> running_;
};

// The web service of a run, configured by the assets' web.json, with the cross-promotion
// base address of the page's query over the file's when one is given. A bad file is
// refused with a SceneError.
std::unique_ptr<FetchWebService> openRunWebService(const Assets& assets,
                                                   const std::optional<std::string>& promoBaseUrl);

}  // namespace platform::browser
