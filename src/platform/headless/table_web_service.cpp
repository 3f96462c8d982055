/*
 * A request is looked up by its address and either ends with the stored body or error, or is
 * parked until answer settles it. An entry stays in the table, so later requests of that address
 * get the same result until it is replaced.
 */
#include "platform/headless/table_web_service.h"

#include <algorithm>

namespace platform {

void TableWebService::answer(const std::string& url, std::string body) {
    Entry& entry = table_[url];
    entry = {.body = std::move(body), .error = {}, .heldBack = false};
    std::vector<Transfer> waiting;
    // The matches leave held_ before any is settled, so nothing that settling sets off can disturb
    // this walk.
    std::erase_if(held_, [&](const Transfer& t) {
        if (t.url != url)
            return false;
        waiting.push_back(t);
        return true;
    });
    for (const Transfer& transfer : waiting)
        settle(transfer, entry);
}

void TableWebService::fail(const std::string& url, std::string error) {
    table_[url] = {.body = {}, .error = std::move(error), .heldBack = false};
}

void TableWebService::holdBack(const std::string& url) {
    table_[url] = {.body = {}, .error = {}, .heldBack = true};
}

void TableWebService::begin(const Transfer& transfer) {
    asked_.push_back(transfer.url);
    auto it = table_.find(transfer.url);
    if (it == table_.end()) {
        end(transfer,
            Refused{"Failed to connect to " + transfer.url + ": Couldn't connect to server"});
        return;
    }
    if (it->second.heldBack) {
        held_.push_back(transfer);
        return;
    }
    settle(transfer, it->second);
}

void TableWebService::settle(const Transfer& transfer, const Entry& entry) {
    // An empty error marks success, so an empty body still counts as an answer.
    if (!entry.error.empty())
        end(transfer, Refused{entry.error});
    else
        end(transfer, entry.body);
}

}  // namespace platform
