#pragma once
// The offer window of the start screen. It waits for the offer that BrivaneAds fetched,
// shows its caption, downloads its picture for the clickable, pulsing button and the large
// view, and opens the offer's link when the picture is clicked. Until a picture has come
// or failed, neither the button nor the advertising marker is drawn; a picture that fails
// leaves the one of the scene data, shown with the marker. Nothing is retried.

#include <optional>
#include <string>

#include "platform/class_wide.h"
#include "platform/curve.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "windows/window.h"

namespace starhop {

class BrivaneAdsUI : public Window {
public:
    // The last answer of the service, kept for the run: a window of a reloaded scene fills
    // itself from it in its first frame.
    static inline platform::ClassWide<std::string> dataWWW{};

    platform::Ref<platform::Text> Name;
    platform::Ref<platform::Image> Image;
    platform::Ref<platform::Image> ButtonImage;
    // None until an offer with a link has been read.
    std::optional<std::string> URL;
    platform::Ref<platform::Text> AD;
    // The pulse: scale as a function of a phase from 0 to 1; held at 0.5 with reduced
    // motion.
    platform::Curve ScaleCurve;
    // Phase units per second of scaled time.
    float scaleSpeed = 1;

    // Reads the cached offer: the caption, the link, and the picture to download. A key
    // that is missing or holds no text reads as an empty caption, no link, no picture. A
    // caption is cut to its first 200 characters.
    void SetData();
    // Opens the offer's link, when there is one, and closes the window.
    void OnClick_BrivaneLink();
    using Window::Open;
    void Open() override;

protected:
    void onFirstFrame() override;

private:
    platform::Routine GetData();
    platform::Routine LoadImage(std::string imageURL);
    platform::Routine ChangeScale();
};

}  // namespace starhop
