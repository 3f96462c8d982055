#pragma once
// The web requests of a real run, on libcurl: one worker thread drives every transfer, so
// a slow name look-up, connection or answer never holds up a frame. Only http and https
// are spoken, redirects included. libcurl and the worker start with the first request; a run
// that asks for nothing loads neither. Destroying the service abandons the transfers still
// running at once.

#include <memory>
#include <optional>
#include <string>

#include "platform/net/web_service.h"

namespace platform {

class Assets;

class CurlWebService final : public WebService {
public:
    explicit CurlWebService(WebConfig config);
    ~CurlWebService() override;

private:
    void begin(const Transfer& transfer) override;

    struct Worker;
    std::unique_ptr<Worker> worker_;  // from the first request on
};

// The web service of a run, configured by the assets' web.json, with the cross-promotion
// base address of the command line over the file's when one is given. A bad file is
// refused with a SceneError.
std::unique_ptr<CurlWebService> openRunWebService(const Assets& assets,
                                                  const std::optional<std::string>& promoBaseUrl);

}  // namespace platform
