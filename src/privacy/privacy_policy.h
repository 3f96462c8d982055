#pragma once
// The privacy-policy window and the two consent flags it publishes: acceptance of the
// policy, which gates every analytics event, and consent to personalised ads, which every
// ad request carries.
//
// While the player has not accepted, the window opens by itself with every scene and
// offers only the accept check box and button; refusing then quits the program. Once
// accepted, the scene's control opens it again with the personalised-ads choice and a
// button that withdraws the acceptance and reloads the scene. Both answers are stored.

#include <array>
#include <string>
#include <string_view>

#include "platform/class_wide.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "windows/window.h"

namespace starhop {

class PrivacyPolicy : public Window {
public:
    static inline platform::ClassWideInstance<PrivacyPolicy> instance{};

private:
    // The game's identifier at the maker's service, a GUID; from the web configuration.
    std::string BrivaneId;

public:
    // The policy text fetched from the maker's service, kept for the run.
    static inline platform::ClassWide<std::string> dataPrivacyPolicy{};
    // The player has accepted the policy.
    static inline platform::ClassWide<bool> PrivacyPolicyIsAgree{true};

    platform::Ref<platform::Text> PrivacyPolicyTxt;
    platform::Ref<platform::GameObject> MainObjects;  // text, toggles and buttons
    platform::Ref<platform::GameObject> LoadingTxt;   // shown while MainObjects are not
    platform::Ref<platform::GameObject> CloseBtn;
    platform::Ref<platform::GameObject> AgreeBtn;
    platform::Ref<platform::GameObject> WaiverBtn;
    // Must be on for the accept button to accept.
    platform::Ref<platform::Toggle> AgreeTggl;
    // The accept button itself, beneath AgreeBtn: drawn disabled, and taking no press, while
    // the check box is off, so that a player cannot refuse by pressing it.
    platform::Ref<platform::Button> AgreeButton;
    // Shown while the check box is off, around the box and its label: what to do first.
    platform::Ref<platform::GameObject> AgreeCue;
    // Its parent object is the row that shows it.
    platform::Ref<platform::Toggle> PersonalizedAdsTggl;

    // Personalised ads are allowed.
    static inline platform::ClassWide<bool> isPersonalizedAds{true};

    static constexpr std::string_view PrivacyAgree_SaveKey = "PrivacyAgree_SaveKey";
    static constexpr std::string_view PersonalizedAds_SaveKey = "PersonalizedAds_SaveKey";
    // Read when the player accepts; the game never writes it.
    static constexpr std::string_view FirstEnter_SaveKey = "FirstEnter";

    // The base addresses of the maker's privacy-policy service, main first, fallback
    // second, from the run's web configuration; an empty one is skipped.
    std::array<std::string, 2> Urls;
    // The address that the loader tries next.
    int CurrentUrl = 0;

    // Sets both flags from the settings store: no acceptance stored (or 0) is no consent,
    // and without consent no ad is personalised; with it, no ads choice stored is allowed.
    // The runner calls it right after creating the engine, which puts the flags back to
    // set, and before the first scene: otherwise a player who refused or never answered
    // would send events and be asked for personalised ads until the window starts.
    static void ReadConsentAtProgramStart();

    using Window::Close;
    using Window::Open;
    // Also sends "BTN_PRIVACYPOLICY", which the automatic opening before an acceptance
    // never does: analytics are off by then.
    void Open() override;
    // Shows the close button and the controls that an acceptance offers.
    void Close() override;
    // The accept button: with the check box on, stores the acceptance and the ads choice
    // and closes; with it off, the same as Waiver (the button itself takes no press then).
    void Agree();
    // The check box's change: the accept button can be pressed exactly while it is on.
    void AgreeTgglChanged();
    // The refuse or withdraw button: stores 0 as the acceptance; quits when nothing had
    // been accepted, else reloads the scene, whose window then asks again. No later ad
    // request of the run is personalised until the player accepts again.
    void Waiver();

    // The game never starts the policy text's loader; scene data may, through this. It
    // shows a text fetched earlier in the run at once, else the loading notice until the
    // loader ends.
    void StartLoadPrivacyPolicyText();

protected:
    void onFirstFrame() override;

private:
    void Initialization();
    void EnableMainObjects(bool value);
    void PersonalizedAddGOSwitcher();
    void ScrollToTop();
    platform::Routine LoadPrivacyPolicyText();
};

}  // namespace starhop
