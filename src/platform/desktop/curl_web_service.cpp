/*
 * Runs web transfers side by side on one background thread through curl's multi interface. The
 * first begin creates the worker, and transfers are handed to it through a locked queue. Its loop
 * starts what was queued, lets curl move data, and gives each completed transfer to finish, which
 * turns the result into a body or a reason and reports it through the service's end. That report
 * comes on the worker's thread, except when libcurl cannot be loaded: then begin reports on its
 * caller's thread.
 */
#include "platform/desktop/curl_web_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/desktop/curl_library.h"

namespace platform {
namespace {

// A long, because curl_easy_setopt is variadic and reads this option as one.
constexpr long kMaxRedirects = 5;

}  // namespace

struct CurlWebService::Worker {
    struct Active {
        Transfer transfer;
        std::string body;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    Worker(CurlWebService& service, const CurlLibrary& library) : owner(service), curl(library) {
        multi = curl.multiInit();
        assert(multi && "libcurl could not make a transfer set");
        // Started last, when the transfer set exists and the members declared after the thread are
        // initialised too.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        // The flag is set before the wake-up, so the loop sees it on waking. Only after the join
        // may this thread touch the active transfers; those still unfinished are dropped without a
        // call to end.
        stopping = true;
        curl.multiWakeup(multi);
        thread.join();
        for (auto& [easy, entry] : active) {
            curl.multiRemoveHandle(multi, easy);
            curl.easyCleanup(easy);
        }
        curl.multiCleanup(multi);
    }

    void queue(const Transfer& transfer) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(transfer);
        }
        // Cuts the poll short, so a new transfer need not wait out its timeout.
        curl.multiWakeup(multi);
    }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto& active = *static_cast<Active*>(user);
        const std::size_t bytes = size * count;
        // A body of exactly the limit passes; one byte more is refused.
        if (active.body.size() + bytes > active.transfer.limit) {
            // Stop reading at once: a huge answer must not fill the memory.
            active.tooLarge = true;
            // Any count other than the one offered makes curl abort the transfer; tooLarge lets
            // finish tell this from other write errors.
            return 0;
        }
        active.body.append(data, bytes);
        return bytes;
    }

    void add(const Transfer& transfer) {
        auto owned = std::make_unique<Active>();
        owned->transfer = transfer;
        CURL* easy = curl.easyInit();
        if (!easy) {
            owner.end(transfer, Refused{"libcurl could not make a transfer"});
            return;
        }
        Active* a = owned.get();
        curl.easySetopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps curl from using signals for timeouts, which is unsafe in a program with several
        // threads.
        curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easySetopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl.easySetopt(easy, CURLOPT_USERAGENT, "Starhop");
        // Refuses early when the server announces its size; write catches answers whose length is
        // not known beforehand.
        curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.limit));
        curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Worker::write);
        curl.easySetopt(easy, CURLOPT_WRITEDATA, a);
        curl.easySetopt(easy, CURLOPT_ERRORBUFFER, a->errorText);
        if (transfer.timeoutSeconds) {
            // At least 1, since curl takes 0 as no timeout: 0.0004 s rounds to 0 and becomes 1 ms,
            // while 2.5 s gives 2500.
            const long ms = std::max(1L, std::lround(*transfer.timeoutSeconds * 1000));
            curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, ms);
        }
        if (curl.multiAddHandle(multi, easy) != CURLM_OK) {
            curl.easyCleanup(easy);
            owner.end(transfer, Refused{"libcurl could not start the transfer"});
            return;
        }
        // Moving the pointer leaves the Active where it is, so the addresses given to curl for the
        // body and error text stay valid.
        active.emplace(easy, std::move(owned));
    }

    void finish(CURL* easy, CURLcode result) {
        auto it = active.find(easy);
        assert(it != active.end());
        // Held until the function ends, because curl's error text and the transfer are still
        // needed after the handle is gone.
        std::unique_ptr<Active> a = std::move(it->second);
        active.erase(it);
        long status = 0;
        // The status must be read before the cleanup frees the handle.
        curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl.multiRemoveHandle(multi, easy);
        curl.easyCleanup(easy);

        Answer answer = [&]() -> Answer {
            if (a->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                return Refused{"the answer is larger than " +
                               std::to_string(a->transfer.limit >> 20) + " MiB"};
            if (result != CURLE_OK)
                return Refused{a->errorText[0] ? a->errorText : curl.easyStrerror(result)};
            if (status < 200 || status >= 300)
                return Refused{"the server answered HTTP " + std::to_string(status)};
            return std::move(a->body);
        }();
        owner.end(a->transfer, std::move(answer));
    }

    void run() {
        while (!stopping) {
            std::deque<Transfer> starting;
            {
                std::lock_guard lock(mutex);
                // Swapping empties the queue in a moment, so callers of queue are not held up
                // while transfers start.
                starting.swap(incoming);
            }
            for (const Transfer& transfer : starting)
                add(transfer);
            int stillRunning = 0;
            curl.multiPerform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl.multiInfoRead(multi, &left))
                if (message->msg == CURLMSG_DONE)
                    finish(message->easy_handle, message->data.result);
            if (stopping)
                break;
            // Sleeps until there is network activity, a wake-up or a second has passed.
            curl.multiPoll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    CurlWebService& owner;
    const CurlLibrary& curl;
    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<bool> stopping = false;
    std::mutex mutex;
    std::deque<Transfer> incoming;
    std::map<CURL*, std::unique_ptr<Active>> active;  // touched by the worker only
};

CurlWebService::CurlWebService(WebConfig config) : WebService(std::move(config)) {}

// Defined here, where Worker is a complete type that can be destroyed.
CurlWebService::~CurlWebService() = default;

void CurlWebService::begin(const Transfer& transfer) {
    if (!worker_) {
        const Loaded<const CurlLibrary*>& curl = curlLibrary();
        if (!curl) {
            end(transfer, Refused{curl.error()});
            return;
        }
        worker_ = std::make_unique<Worker>(*this, **curl);
    }
    worker_->queue(transfer);
}

std::unique_ptr<CurlWebService> openRunWebService(const Assets& assets,
                                                  const std::optional<std::string>& promoBaseUrl) {
    // The address given for this run, if any, replaces the one from the assets.
    WebConfig config = loadWebConfig(assets);
    if (promoBaseUrl)
        config.promoBaseUrl = *promoBaseUrl;
    return std::make_unique<CurlWebService>(std::move(config));
}

}  // namespace platform
