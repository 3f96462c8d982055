#pragma once
// A web service for tests that answers from a table by address, with no network. An
// answer comes in at the first deliverEnded after the request, a frame later; an address
// held back waits until the test answers it; an address the table does not hold fails as
// a refused connection does.

#include <map>
#include <string>
#include <vector>

#include "platform/net/web_service.h"

namespace platform {

class TableWebService final : public WebService {
public:
    explicit TableWebService(WebConfig config = {}) : WebService(std::move(config)) {}

    // Also answers the requests of this address that are held back.
    void answer(const std::string& url, std::string body);
    void fail(const std::string& url, std::string error);
    void holdBack(const std::string& url);

    // Every address that reached the table, in order; one that is no web address never does.
    const std::vector<std::string>& asked() const { return asked_; }

private:
    struct Entry {
        std::string body;
        std::string error;
        bool heldBack = false;
    };

    void begin(const Transfer& transfer) override;
    void settle(const Transfer& transfer, const Entry& entry);

    std::map<std::string, Entry> table_;
    std::vector<Transfer> held_;
    std::vector<std::string> asked_;
};

}  // namespace platform
