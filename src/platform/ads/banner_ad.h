#pragma once
// A banner of the advertising service: a strip at the edge of the screen beside the game.
// It appears once it is both loaded and shown; showing before the load is done is fine.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AdNetwork;
class AdRequest;

enum class BannerSize { Standard };  // the service's standard banner, 320 by 50 points
enum class BannerPosition { Top, Bottom };

class BannerAd : public std::enable_shared_from_this<BannerAd> {
public:
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    const std::string& unitId() const { return unitId_; }
    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }

    // A banner always fills, after the network's latency.
    void load(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    void show();
    void hide();
    bool isShown() const { return shown_; }
    bool onScreen() const { return loaded_ && shown_; }

private:
    friend class AdvertisingService;
    BannerAd(AdNetwork& network, std::string unitId, BannerSize size, BannerPosition position);

    AdNetwork& network_;
    std::string unitId_;
    BannerSize size_;
    BannerPosition position_;
    bool loaded_ = false;
    bool shown_ = false;
    std::uint64_t pendingLoad_ = 0;
};

}  // namespace platform
