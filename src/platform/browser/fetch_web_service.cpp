/*
 * Runs each web request as one emscripten fetch and turns its outcome into the answer the base
 * class waits for. begin starts the fetch and files its Running record under the fetch pointer;
 * the browser later calls succeeded or failed, which find the service through that record and meet
 * in finish. finish takes the record out of the map, settles on a body or a refusal text, closes
 * the fetch and hands the result to end.
 */
#include "platform/browser/fetch_web_service.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cassert>
#include <cmath>
#include <cstring>

namespace platform::browser {
namespace {

// "host port N" of an http or https address, as libcurl names the place it could not reach.
std::string placeOf(const std::string& url) {
    const bool secure = url.starts_with("https://");
    const std::size_t hostStart = url.find("://") + 3;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd - hostStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host = authority;
    std::string port = secure ? "443" : "80";
    const std::size_t colon = authority.rfind(':');
    // A last colon with a "]" after it lies inside an IPv6 address, so "[::1]" keeps the scheme's
    // default port.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.size() > 1 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return host + " port " + port;
}

}  // namespace

struct FetchWebService::Running {
    FetchWebService* owner = nullptr;
    Transfer transfer;
    double startedMs = 0;
    long timeoutMs = 0;  // 0: none
};

FetchWebService::FetchWebService(WebConfig config) : WebService(std::move(config)) {}

FetchWebService::~FetchWebService() {
    for (auto& [fetch, running] : running_)
        emscripten_fetch_close(fetch);
}

void FetchWebService::begin(const Transfer& transfer) {
    auto running = std::make_unique<Running>();
    running->owner = this;
    running->transfer = transfer;
    running->startedMs = emscripten_get_now();
    // Zero stands for no time-out, so a tiny one must not round down to it: 0.0004 s is 0.4 ms,
    // rounds to 0 and is raised to 1.
    if (transfer.timeoutSeconds)
        running->timeoutMs = std::max(1L, std::lround(*transfer.timeoutSeconds * 1000));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(running->timeoutMs);
    attr.onsuccess = &FetchWebService::succeeded;
    attr.onerror = &FetchWebService::failed;
    // The raw pointer stays good after the record moves into the map below, because moving a
    // unique_ptr leaves the object where it is.
    attr.userData = running.get();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer.url.c_str());
    if (!fetch) {
        end(transfer, Refused{"the browser could not start the request"});
        return;
    }
    running_.emplace(fetch, std::move(running));
}

void FetchWebService::succeeded(emscripten_fetch_t* fetch) {
    static_cast<Running*>(fetch->userData)->owner->finish(fetch, true);
}

void FetchWebService::failed(emscripten_fetch_t* fetch) {
    static_cast<Running*>(fetch->userData)->owner->finish(fetch, false);
}

void FetchWebService::finish(emscripten_fetch_t* fetch, bool success) {
    auto it = running_.find(fetch);
    assert(it != running_.end());
    // Owning the record here keeps `transfer` valid until end has returned, although the map entry
    // is already gone.
    std::unique_ptr<Running> running = std::move(it->second);
    running_.erase(it);
    const Transfer& transfer = running->transfer;

    const unsigned short status = fetch->status;
    Answer answer = [&]() -> Answer {
        if (success && status >= 200 && status < 300)
            return std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        // A status other than 0 means that a server did answer; 0 leaves only a time-out or a
        // failed connection.
        if (status != 0)
            return Refused{"the server answered HTTP " + std::to_string(status)};
        // The extra millisecond absorbs timer rounding: with a limit of 5000, an error after
        // 4999.2 ms still counts as the time-out.
        const double elapsedMs = emscripten_get_now() - running->startedMs;
        // The browser says only that no answer came; past the time-out it was the time-out.
        if (running->timeoutMs > 0 && elapsedMs + 1 >= static_cast<double>(running->timeoutMs))
            return Refused{"Operation timed out after " + std::to_string(std::lround(elapsedMs)) +
                           " milliseconds"};
        return Refused{"Failed to connect to " + placeOf(transfer.url) +
                       ": the browser gives no reason"};
    }();
    // Closing frees the fetch along with its data, so it has to come after the body has been
    // copied into the answer.
    emscripten_fetch_close(fetch);
    end(transfer, std::move(answer));
}

std::unique_ptr<FetchWebService> openRunWebService(const Assets& assets,
                                                   const std::optional<std::string>& promoBaseUrl) {
    WebConfig config = loadWebConfig(assets);
    if (promoBaseUrl)
        config.promoBaseUrl = *promoBaseUrl;
    return std::make_unique<FetchWebService>(std::move(config));
}

}  // namespace platform::browser
