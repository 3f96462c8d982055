#pragma once
// A small cross-promotion service for development and tests. It answers
//     GET /api/startscreen/<id>/<rus|eng>/
// with the offer {"caption", "url", "image"}, whose image is its own /picture.png, and
// serves that picture. Every answer allows requests from any origin. For tests it can
// misbehave in each way the game must survive: answers that are no JSON, of the wrong
// shape, without keys, huge, slow or a server error; pictures that are none, damaged,
// of enormous dimensions or missing.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace promo {

enum class OfferAnswer { Offer, NotJson, WrongShape, MissingKeys, Huge, Slow, ServerError };
enum class PictureAnswer { Picture, NotImage, Corrupt, Enormous, Missing };

std::optional<OfferAnswer> offerAnswerNamed(std::string_view name);
std::optional<PictureAnswer> pictureAnswerNamed(std::string_view name);

struct PromoSettings {
    OfferAnswer offer = OfferAnswer::Offer;
    PictureAnswer picture = PictureAnswer::Picture;
    std::string picturePath;  // a PNG file
    std::string caption = "Orbit Rush";
    std::string captionRussian = "Орбитальная гонка";
    std::string link = "market://details?id=com.starhop.orbitrush";
    double slowSeconds = 30;  // how long a slow answer keeps the caller waiting
};

class PromoServer {
public:
    explicit PromoServer(PromoSettings settings);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Listens on host at port, 0 for any free one; false, with the reason, when it cannot.
    bool start(const std::string& host, int port, std::string& error);
    // Also cuts slow answers short.
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const;
    // The paths of the offer requests answered or begun so far, in order.
    std::vector<std::string> offerPaths() const;
    int pictureRequests() const { return pictureRequests_; }

private:
    void route();
    std::string pictureBytes() const;
    // False when the server stopped first.
    bool waitSlowly();

    PromoSettings settings_;
    std::string host_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::string> offerPaths_;
    std::atomic<int> pictureRequests_ = 0;
};

}  // namespace promo
