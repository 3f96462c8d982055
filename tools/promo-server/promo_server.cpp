/*
 * Runs an HTTP server on its own thread and answers each request as PromoSettings dictates,
 * properly or with a chosen fault. The constructor registers the handlers, start binds and then
 * listens, and stop wakes waiting handlers before joining the thread. Handlers may run at the same
 * time, so the path log and the stopping flag are guarded by mutex_ and the picture counter is
 * atomic. The settings stay unchanged after construction, and host and port are set before
 * listening begins, so handlers read those without a lock.
 */
#include "promo_server.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace promo {
namespace {

constexpr std::size_t kHugeBytes = std::size_t{2} << 20;
// The huge answer goes out in blocks of 65,536 bytes, so its 2,097,152 bytes take exactly 32.
constexpr std::size_t kHugeBlockBytes = std::size_t{64} << 10;
// Squared, this claims 400 million pixels, from a file of well under a hundred bytes.
constexpr std::uint32_t kEnormousSide = 20000;

// Bit-by-bit CRC-32 as PNG requires it: the register starts with all bits set and is inverted at
// the end. "123456789" gives 0xCBF43926.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) {
        // Where char is signed, a byte such as 0x89 would otherwise widen to 0xFFFFFF89 and
        // disturb the upper 24 bits.
        c ^= static_cast<unsigned char>(b);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its integers with the high byte first: 20000, or 0x4E20, becomes 00 00 4E 20.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data together. An empty
// IEND thus has length 0 and takes 12 bytes.
void putChunk(std::string& png, std::string_view type, std::string_view data) {
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    png += body;
    putBigEndian(png, crc32(body));
}

// Whole and well formed, but its header claims a picture far too large to draw.
std::string enormousPng() {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    putBigEndian(header, kEnormousSide);
    putBigEndian(header, kEnormousSide);
    // The explicit 5 keeps the zero bytes, at which a plain literal would end. IHDR must be 13
    // bytes: two sides of 4 and these 5.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
    putChunk(png, "IEND", "");
    return png;
}

}  // namespace

// Matches exactly, case included; an unknown name gives nullopt, which main turns into a refusal.
std::optional<OfferAnswer> offerAnswerNamed(std::string_view name) {
    if (name == "offer")
        return OfferAnswer::Offer;
    if (name == "not-json")
        return OfferAnswer::NotJson;
    if (name == "wrong-shape")
        return OfferAnswer::WrongShape;
    if (name == "missing-keys")
        return OfferAnswer::MissingKeys;
    if (name == "huge")
        return OfferAnswer::Huge;
    if (name == "slow")
        return OfferAnswer::Slow;
    if (name == "server-error")
        return OfferAnswer::ServerError;
    return std::nullopt;
}

std::optional<PictureAnswer> pictureAnswerNamed(std::string_view name) {
    if (name == "picture")
        return PictureAnswer::Picture;
    if (name == "not-image")
        return PictureAnswer::NotImage;
    if (name == "corrupt")
        return PictureAnswer::Corrupt;
    if (name == "enormous")
        return PictureAnswer::Enormous;
    if (name == "missing")
        return PictureAnswer::Missing;
    return std::nullopt;
}

// The handlers registered by route capture this, so the object must stay where it is; that is why
// copying is deleted.
PromoServer::PromoServer(PromoSettings settings)
    : settings_(std::move(settings)), server_(std::make_unique<httplib::Server>()) {
    route();
}

// Destroying a thread that is still joinable would terminate the program, and handlers use the
// members until the join.
PromoServer::~PromoServer() {
    stop();
}

std::string PromoServer::baseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_);
}

// Returns a copy made under the lock, so the caller can read it while handlers go on appending.
std::vector<std::string> PromoServer::offerPaths() const {
    std::lock_guard lock(mutex_);
    return offerPaths_;
}

// Binding happens on the caller's thread so that a failure can be returned. Call it once per
// object: stopping_ is never set back to false.
bool PromoServer::start(const std::string& host, int port, std::string& error) {
    host_ = host;
    if (port == 0) {
        port_ = server_->bind_to_any_port(host);
    } else {
        // Brings both ways of binding to one form, a real port or a value not above zero, for the
        // check below.
        port_ = server_->bind_to_port(host, port) ? port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + host;
        if (port != 0)
            error += ", port " + std::to_string(port);
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the server runs would be lost, and the thread never end.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void PromoServer::stop() {
    {
        // Setting the flag under the mutex keeps waitSlowly from missing the wake-up between its
        // test and its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // False when start failed or stop has already run, so the destructor may call stop again.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

bool PromoServer::waitSlowly() {
    std::unique_lock lock(mutex_);
    const auto delay = std::chrono::duration<double>(settings_.slowSeconds);
    // wait_for returns the flag's value, hence the negation: a 30-second wait stopped after 2
    // gives false, a full one true. The mutex is free while it sleeps, so other requests proceed.
    return !stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

// Reads the file anew for each request, so a replaced picture shows without a restart. A file that
// cannot be opened gives an empty string.
std::string PromoServer::pictureBytes() const {
    std::ifstream in(settings_.picturePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PromoServer::route() {
    server_->set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // One request a connection: a stop never waits for an idle caller.
    server_->set_keep_alive_max_count(1);
    // Browsers may send OPTIONS ahead of a cross-origin request; 204 answers it without a body.
    server_->Options(".*", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET");
    });

    // The whole path must match, closing slash included. For /api/startscreen/7/rus/ the second
    // group is "rus"; the id matters only in the logged path.
    server_->Get(R"(/api/startscreen/([^/]+)/(rus|eng)/)", [this](const httplib::Request& req,
                                                                  httplib::Response& res) {
        {
            // The lock must end with this block, because waitSlowly takes the same non-recursive
            // mutex and would deadlock.
            std::lock_guard lock(mutex_);
            offerPaths_.push_back(req.path);
        }
        const bool russian = req.matches[2] == "rus";
        nlohmann::json offer = {{"caption", russian ? settings_.captionRussian : settings_.caption},
                                {"url", settings_.link},
                                {"image", baseUrl() + "/picture.png"}};
        // Cases that break fall through to the common JSON answer at the end; those that return
        // have set their own.
        switch (settings_.offer) {
            case OfferAnswer::Offer:
                break;
            case OfferAnswer::NotJson:
                res.set_content("<html><body>Offers are resting today.</body></html>", "text/html");
                return;
            case OfferAnswer::WrongShape:
                // Valid JSON but an array, so parsing succeeds and only the lookup of keys can
                // fail.
                res.set_content(R"(["caption", "url", "image"])", "application/json");
                return;
            case OfferAnswer::MissingKeys:
                offer.erase("url");
                offer.erase("image");
                break;
            case OfferAnswer::Huge: {
                // Sent in chunks, without a length, so the caller finds out only by reading.
                auto sent = std::make_shared<std::size_t>(0);
                // The provider is called repeatedly after this handler has returned, so the count
                // lives in a shared pointer that the lambda keeps.
                res.set_chunked_content_provider("application/json",
                                                 [sent](std::size_t, httplib::DataSink& sink) {
                                                     if (*sent >= kHugeBytes) {
                                                         sink.done();
                                                         return true;
                                                     }
                                                     // Spaces are legal before a JSON value, so a parser
                                                     // finds nothing wrong until the body ends without
                                                     // one.
                                                     const std::string block(kHugeBlockBytes, ' ');
                                                     *sent += block.size();
                                                     return sink.write(block.data(), block.size());
                                                 });
                return;
            }
            case OfferAnswer::Slow:
                if (!waitSlowly()) {
                    res.status = 503;
                    return;
                }
                break;
            case OfferAnswer::ServerError:
                res.status = 500;
                res.set_content("The offer service has failed.", "text/plain");
                return;
        }
        res.set_content(offer.dump(), "application/json; charset=utf-8");
    });

    server_->Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
        // Counted before the mode is considered, so failed answers count too.
        ++pictureRequests_;
        switch (settings_.picture) {
            case PictureAnswer::Picture:
                res.set_content(pictureBytes(), "image/png");
                return;
            case PictureAnswer::NotImage:
                res.set_content("This is no picture at all.", "image/png");
                return;
            case PictureAnswer::Corrupt: {
                std::string png = pictureBytes();
                // Inverts 16 bytes from the middle: 500 to 515 in a file of 1000. The second bound
                // protects files under 32 bytes, and an empty one is left alone.
                for (std::size_t i = png.size() / 2; i < png.size() / 2 + 16 && i < png.size(); ++i)
                    png[i] = static_cast<char>(~png[i]);
                res.set_content(png, "image/png");
                return;
            }
            case PictureAnswer::Enormous:
                res.set_content(enormousPng(), "image/png");
                return;
            case PictureAnswer::Missing:
                res.status = 404;
                res.set_content("No picture here.", "text/plain");
                return;
        }
    });
}

}  // namespace promo
