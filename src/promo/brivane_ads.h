#pragma once
// The loader of the maker's start-screen offer: asks the cross-promotion service once a
// run, before its first frame, and keeps the answer text in BrivaneAdsUI::dataWWW for
// every offer window of this scene and of every later one. It lives for the whole run.

#include <string>
#include <string_view>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace starhop {

class BrivaneAds : public platform::Component {
public:
    // The game's identifier at the maker's service, a GUID; when the scene data leaves it
    // empty, the run's web configuration gives it.
    std::string BrivaneId;

    // Sends the request and waits for its end; on success the answer goes to the cache,
    // on failure a developer-log line. Never tried again.
    platform::Routine LoadBrivaneAds();

    // "/api/startscreen/<id>/rus/" for a Russian device, "/eng/" for any other language.
    static std::string RequestPath(std::string_view id, std::string_view deviceLanguage);

protected:
    void onCreated() override;
    void onFirstFrame() override;

private:
    static inline platform::ClassWideInstance<BrivaneAds> instance{};
};

}  // namespace starhop
