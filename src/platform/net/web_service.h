#pragma once
// The run's web requests: HTTP GET of a text and of a picture, each with an optional
// time-out, carried out in the background. Whatever transfer stands behind it, the engine
// calls deliverEnded once a frame, right after its clocks advance, and only then does a
// request that has ended say so; a routine polls it from step 6 on (WaitRequest).
//
// Answers are bounded: a text above kTextLimit or a picture above kPictureLimit fails as a
// whole. A picture must be a PNG or JPEG of at most kMaxPictureSide pixels a side.
// The service also carries the addresses of the maker's services that the run was given.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loaded.h"
#include "platform/net/downloaded_sprites.h"
#include "platform/net/picture_check.h"
#include "platform/net/web_config.h"
#include "platform/net/web_request.h"

namespace platform {

class WebService {
public:
    static constexpr std::size_t kTextLimit = std::size_t{1} << 20;     // 1 MiB
    static constexpr std::size_t kPictureLimit = std::size_t{8} << 20;  // 8 MiB

    explicit WebService(WebConfig config) : config_(std::move(config)) {}
    virtual ~WebService() = default;
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    const WebConfig& config() const { return config_; }

    // Why the backend that draws pictures could not decode these bytes, which have passed
    // checkPicture; empty when it can. Called on any thread.
    using PictureDecoder = std::function<std::string(std::string_view bytes)>;
    // From now on a picture whose pixels do not decode fails as its download, so that game
    // code keeps the picture it had. Without one, a picture that passes the check is taken.
    void decodePicturesWith(PictureDecoder decoder) { decoder_ = std::move(decoder); }

    // On the frame loop's thread. An address that is not http or https fails without
    // reaching the network.
    std::shared_ptr<const WebRequest> getText(const std::string& url,
                                              std::optional<double> timeoutSeconds = {});
    std::shared_ptr<const WebRequest> getPicture(const std::string& url,
                                                 std::optional<double> timeoutSeconds = {});

    // Ends the requests whose answers have come in since the last call.
    void deliverEnded();
    // Requests started and not yet ended.
    std::size_t running() const { return running_.size(); }

protected:
    struct Transfer {
        std::uint64_t id = 0;
        std::string url;
        std::optional<double> timeoutSeconds;
        std::size_t limit = 0;  // the most bytes of answer taken
        bool picture = false;
    };
    // The body of the server's answer of status 2xx, or why there is none.
    using Answer = Loaded<std::string>;

    // Sends the GET; the answer comes back through end(). On the frame loop's thread.
    virtual void begin(const Transfer& transfer) = 0;
    // From any thread, once for every transfer begun.
    void end(const Transfer& transfer, Answer answer);

private:
    struct Ended {
        std::uint64_t id = 0;
        Answer answer;
        CheckedPicture picture;  // of a picture that passed the check
    };

    std::shared_ptr<const WebRequest> start(WebRequest::Kind kind, const std::string& url,
                                            std::optional<double> timeoutSeconds);

    WebConfig config_;
    PictureDecoder decoder_;  // set before the first request
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::weak_ptr<WebRequest>> running_;
    std::mutex endedMutex_;
    std::vector<Ended> ended_;
    DownloadedSprites sprites_;
};

}  // namespace platform
