/*
 * Takes a star rating and sends high and low ones different ways. Open resets the buttons and
 * stars; OnClickStar repaints the row, reports the index and then either opens the product page or
 * swaps the other buttons for the send button. The store pages are loaded at creation, and when
 * none are configured a high rating logs an error instead of opening one.
 */
#include "windows/rate.h"

#include <array>
#include <string>

#include "localization/localizator.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/net/links.h"
#include "services/anal_helper.h"

namespace starhop {
namespace {

// A 0-based index like the one OnClickStar takes, so 3 is the fourth star.
constexpr int kFirstHighStar = 3;

bool isRightToLeft(std::string_view language) {
    constexpr std::array<std::string_view, 3> languages = {"ar", "fa", "iw"};
    for (std::string_view rtl : languages)
        if (language == rtl)
            return true;
    return false;
}

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object)
        object->setActive(shown);
}

}  // namespace

void Rate::onCreated() {
    pages_ = loadStorePages();
}

void Rate::onFirstFrame() {
    if (!starsPanel || !isRightToLeft(Localizator::activeLanguage.get()))
        return;
    platform::Transform& transform = starsPanel->transform();
    platform::Vec3 scale = transform.localScale();
    // A negative x scale mirrors the row; the sign is flipped, not set, so running this twice
    // would undo it.
    scale.x = -scale.x;
    transform.setLocalScale(scale);
}

void Rate::Open() {
    Open(1.0f);
    setShown(sendBtn, false);
    setShown(laterBtn, true);
    setShown(backBtn, true);
    ResetStars();
    AnalHelper::SendCustomEvent("BTN_RATE", "", false);
}

void Rate::paint(const platform::Ref<platform::Image>& star, bool lit) const {
    if (!star)
        return;
    star->color = lit ? starColor_enabled : starColor_disabled;
    star->sprite = lit ? starSprite_enabled : starSprite_disabled;
}

void Rate::ResetStars() {
    for (const platform::Ref<platform::Image>& star : StarImages)
        paint(star, false);
}

void Rate::OnClickStar(int star) {
    // Unlit first, so that a lower star touched after a higher one leaves none of the higher ones
    // lit.
    ResetStars();
    for (int i = 0; i <= star && i < static_cast<int>(StarImages.size()); ++i)
        paint(StarImages[static_cast<std::size_t>(i)], true);
    // The event carries the index, so five stars are reported as 4.
    AnalHelper::SendCustomEvent("EV_RATED", std::to_string(star), false);

    if (star >= kFirstHighStar) {
        platform::Engine& engine = platform::engine();
        if (pages_.configured())
            platform::openLink(engine, pages_.productPage(engine.device().applicationIdentifier()));
        else
            engine.log().error(
                "rate: no store pages in assets/store.json; the product page "
                "is not opened");
        return;
    }
    setShown(sendBtn, true);
    setShown(laterBtn, false);
    setShown(backBtn, false);
}

void Rate::ShowCommentField() {
    if (WindowAnimator)
        WindowAnimator->Play(ShowCommentAnimation);
}

void Rate::CloseWithShowedComment() {
    // Without an animator there is no closing animation to play, so the window closes the plain
    // way.
    if (!WindowAnimator) {
        Close();
        return;
    }
    WindowAnimator->Play(CloseWithCommentAnimation);
    CloseMainEvent();
}

void Rate::ThankForComment() {
    platform::engine().device().toast(Localizator::GetTextValue(ThanksKey));
}

}  // namespace starhop
