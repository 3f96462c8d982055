/*
 * Keeps the player's consent answers in step between the settings store, the run-wide flags and
 * the window's controls. The flags are first read from the store at program start; the window's
 * first frame reads the store again, opens the window when no acceptance is found and shows the
 * controls that fit. From there Agree and Waiver change store, flags and ad banner together. The
 * policy text's loader stands apart: a chain of routines that walks the addresses in Urls, with
 * CurrentUrl carrying the position.
 */
#include "privacy/privacy_policy.h"

#include <nlohmann/json.hpp>

#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/net/wait_request.h"
#include "platform/net/web_address.h"
#include "platform/net/web_service.h"
#include "platform/outside_limits.h"
#include "platform/store/settings_store.h"
#include "platform/ui/scroll_view.h"
#include "services/anal_helper.h"
#include "services/google_ads.h"

namespace starhop {
namespace {

constexpr double kRequestTimeoutSeconds = 2;

platform::SettingsStore& store() {
    return platform::engine().store();
}

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    object->setActive(shown);
}

}  // namespace

// The second flag is computed from the first, so the order matters. With 0 stored for the policy
// and 1 for the ads both end false; with 1 for the policy and no ads choice both end true.
void PrivacyPolicy::ReadConsentAtProgramStart() {
    const platform::SettingsStore& settings = store();
    PrivacyPolicyIsAgree = settings.getInt(PrivacyAgree_SaveKey, 0) != 0;
    isPersonalizedAds =
        PrivacyPolicyIsAgree.get() && settings.getInt(PersonalizedAds_SaveKey, 1) != 0;
}

void PrivacyPolicy::onFirstFrame() {
    instance = this;
    if (const platform::WebService* web = platform::engine().web()) {
        BrivaneId = web->config().BrivaneId;
        Urls = web->config().privacyUrls;
    }
    Initialization();
}

// Lowers isPersonalizedAds but never raises it: after Waiver has cleared the flag and reloaded the
// scene, a stored ads choice of 1 does not bring it back; Agree does.
void PrivacyPolicy::Initialization() {
    EnableMainObjects(true);
    if (store().getInt(PrivacyAgree_SaveKey, 0) != 0) {
        PrivacyPolicyIsAgree = true;
        setShown(CloseBtn, true);
        setShown(AgreeBtn, false);
    } else {
        // Cleared before Open, whose analytics event this flag has to hold back.
        PrivacyPolicyIsAgree = false;
        Open();
        setShown(CloseBtn, false);
        setShown(AgreeBtn, true);
    }
    // A stored 1 leaves the toggle as authored, so it is authored on.
    if (store().getInt(PersonalizedAds_SaveKey, 1) == 0) {
        PersonalizedAdsTggl->setIsOn(false);
        isPersonalizedAds = false;
    }
    ScrollToTop();
    PersonalizedAddGOSwitcher();
    // Called once by hand, so that the accept button and the cue match the check box as authored.
    AgreeTgglChanged();
}

void PrivacyPolicy::AgreeTgglChanged() {
    const bool ticked = AgreeTggl->isOn;
    // The scene check does not demand AgreeButton or AgreeCue, hence the tests for both.
    if (platform::Button* button = AgreeButton.get())
        button->interactable = ticked;
    if (AgreeCue)
        setShown(AgreeCue, !ticked);
}

void PrivacyPolicy::EnableMainObjects(bool value) {
    setShown(MainObjects, value);
    setShown(LoadingTxt, !value);
}

// Goes by the store and not by the flag, so a caller that changes the acceptance must write it
// first.
void PrivacyPolicy::PersonalizedAddGOSwitcher() {
    const bool accepted = store().getInt(PrivacyAgree_SaveKey, 0) != 0;
    PersonalizedAdsTggl->transform().parent()->setActive(accepted);
    setShown(WaiverBtn, accepted);
}

void PrivacyPolicy::ScrollToTop() {
    const auto views = gameObject().getComponentsInChildren<platform::ScrollView>(true);
    if (!views.empty())
        views.front()->ScrollToTop();
}

void PrivacyPolicy::Open() {
    Window::Open(1.0f);
    AnalHelper::SendCustomEvent("BTN_PRIVACYPOLICY", "", false);
}

void PrivacyPolicy::Close() {
    setShown(CloseBtn, true);
    PersonalizedAddGOSwitcher();
    Window::Close(1.0f);
}

void PrivacyPolicy::Agree() {
    if (!AgreeTggl->isOn) {
        Waiver();
        return;
    }
    // The ads choice and the acceptance are one answer: a store that cannot take both keeps
    // neither, and the window stays open with nothing accepted.
    const bool personalized = PersonalizedAdsTggl->isOn;
    // Flags, buttons and banner follow only after a successful commit. With the ads toggle off,
    // the batch holds 0 for the ads and 1 for the policy.
    platform::SettingsStore::Batch answer;
    answer.setInt(PersonalizedAds_SaveKey, personalized ? 1 : 0);
    answer.setInt(PrivacyAgree_SaveKey, 1);
    if (!store().commit(answer)) {
        platform::engine().log().error(
            "PrivacyPolicy: the answer could not be stored; the policy stays unaccepted");
        return;
    }
    if (store().getInt(FirstEnter_SaveKey, 0) == 1)
        setShown(CloseBtn, true);
    setShown(AgreeBtn, false);
    // Both flags are set before the banner is asked for, because an ad request carries the ads
    // consent.
    PrivacyPolicyIsAgree = true;
    isPersonalizedAds = personalized;
    // The banner waited for the answer: no ad stands beside the question.
    if (GoogleAds* ads = GoogleAds::instance.get())
        ads->ShowAdmobBanner();
    Close();
    ScrollToTop();
    PersonalizedAddGOSwitcher();
}

void PrivacyPolicy::Waiver() {
    platform::Engine& engine = platform::engine();
    // Read before the overwrite: the old value tells a withdrawal, which reloads the scene, from a
    // first refusal, which quits.
    const int accepted = store().getInt(PrivacyAgree_SaveKey, 0);
    store().setInt(PrivacyAgree_SaveKey, 0);
    PrivacyPolicyIsAgree = false;
    // No ad is personalised without an accepted policy: until the player accepts again,
    // every request of this run asks for none. The stored choice stays for that moment.
    isPersonalizedAds = false;
    if (accepted != 0) {
        // The window asks again after the reload, and no ad stands beside the question.
        if (GoogleAds* ads = GoogleAds::instance.get())
            ads->HideAdmobBanner();
        engine.loadScene(engine.activeSceneName());
    } else {
        engine.quit();
    }
    PersonalizedAddGOSwitcher();
}

void PrivacyPolicy::StartLoadPrivacyPolicyText() {
    if (!dataPrivacyPolicy->empty()) {
        PrivacyPolicyTxt->text = dataPrivacyPolicy;
        return;
    }
    // Hidden before the routine starts: if the loader ends at once, its own call that brings the
    // content back has to come last.
    EnableMainObjects(false);
    startRoutine(LoadPrivacyPolicyText());
}

platform::Routine PrivacyPolicy::LoadPrivacyPolicyText() {
    if (!dataPrivacyPolicy->empty())
        co_return;
    platform::Engine& engine = platform::engine();
    platform::DevLog& log = engine.log();
    platform::WebService* web = engine.web();
    if (!web) {
        log.error("privacy: the run sends no web requests; the authored policy text stays");
        EnableMainObjects(true);
        co_return;
    }
    // The conditional yields a temporary copy, which the reference keeps alive across the wait
    // below. An index outside Urls gives the empty address.
    const std::string& base = CurrentUrl >= 0 && CurrentUrl < static_cast<int>(Urls.size())
                                  ? Urls[static_cast<std::size_t>(CurrentUrl)]
                                  : std::string();
    if (base.empty()) {
        log.info("privacy: no address " + std::to_string(CurrentUrl) + " is configured");
    } else {
        const std::string url = base + BrivaneId + "/";
        auto request = web->getText(url, kRequestTimeoutSeconds);
        co_await platform::WaitRequest{request};
        if (!request->succeeded()) {
            log.error("privacy: " + platform::shownAddress(url) + ": " + request->error());
        } else {
            log.info("privacy: " + platform::shownAddress(url));
            log.info(platform::echoed(request->text()));
            nlohmann::json answer;
            bool parsed = true;
            if (const std::optional<std::string> fault =
                    platform::jsonNestingFault(request->text())) {
                log.error("privacy: the answer of " + platform::shownAddress(url) + " is " +
                          *fault);
                parsed = false;
            } else {
                try {
                    answer = nlohmann::json::parse(request->text());
                } catch (const nlohmann::json::exception& error) {
                    log.error(std::string("privacy: the answer is not JSON: ") + error.what());
                    parsed = false;
                }
            }
            if (parsed) {
                // find is used on an object only; an array, a number or null takes end() and
                // counts as having no text.
                const auto privacy = answer.is_object() ? answer.find("privacy") : answer.end();
                dataPrivacyPolicy = privacy != answer.end() && privacy->is_string()
                                        ? privacy->get<std::string>()
                                        : std::string();
                log.info(platform::echoed(dataPrivacyPolicy.get()));
                if (!dataPrivacyPolicy->empty()) {
                    PrivacyPolicyTxt->text = dataPrivacyPolicy;
                    EnableMainObjects(true);
                }
                co_return;
            }
        }
    }
    // Reached when the address was empty, the request failed or the answer could not be parsed.
    // The next try is a new routine: CurrentUrl goes from 0 to 1 for the fallback, and at 2 the
    // content comes back with the text it had.
    ++CurrentUrl;
    if (CurrentUrl < static_cast<int>(Urls.size()))
        startRoutine(LoadPrivacyPolicyText());
    else
        EnableMainObjects(true);
}

}  // namespace starhop
