#pragma once
// The rate window: it asks for one to five stars. Four or five send the player to this
// app's page on the app store and leave the window as it is; one to three swap the later
// and back buttons for the send button, and the scene brings in a comment field through
// the window animation "WindowRateShowComment". The comment is not kept or sent anywhere;
// sending it thanks the player with a short notice.
//
// Each open starts again from the asking state with no star lit. For the right-to-left
// languages ("ar", "fa", "iw") the row of stars is mirrored once, when the window starts.

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene/sprite.h"
#include "platform/ui/image.h"
#include "windows/store_pages.h"
#include "windows/window.h"

namespace starhop {

class Rate : public Window {
public:
    static constexpr std::string_view ShowCommentAnimation = "WindowRateShowComment";
    static constexpr std::string_view CloseWithCommentAnimation = "WindowCloseWithShowedComment";
    static constexpr std::string_view ThanksKey = "ThanksForComment";

    platform::Ref<platform::GameObject> starsPanel;
    std::vector<platform::Ref<platform::Image>> StarImages;  // index 0 first
    platform::Color starColor_enabled{1, 1, 1, 1};
    platform::Color starColor_disabled{1, 1, 1, 1};
    platform::Sprite starSprite_enabled;
    platform::Sprite starSprite_disabled;
    platform::Ref<platform::GameObject> sendBtn;   // shown after a low rating
    platform::Ref<platform::GameObject> laterBtn;  // shown until a low rating
    platform::Ref<platform::GameObject> backBtn;   // shown until a low rating

    using Window::Open;
    void Open() override;
    void ResetStars();
    // `star` is the 0-based index of the touched star: 4 for five stars.
    void OnClickStar(int star);
    // Only a window with an animator has a comment field to bring in.
    void ShowCommentField();
    void CloseWithShowedComment();
    // The notice of the text "ThanksForComment".
    void ThankForComment();

protected:
    void onCreated() override;
    void onFirstFrame() override;

private:
    void paint(const platform::Ref<platform::Image>& star, bool lit) const;

    StorePages pages_;
};

}  // namespace starhop
