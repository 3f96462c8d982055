/*
 * Makes the privacy window and its text components known to the scene loader, by the names that
 * scene data uses for their fields and operations. The window also gets a check that turns down a
 * scene whose references are missing or badly placed, so the window's own code can use the
 * required ones without testing them.
 */
#include "privacy/privacy_registration.h"

#include "platform/scene/component_registry.h"
#include "platform/ui/toggle.h"
#include "privacy/privacy_policy.h"
#include "privacy/privacy_policy_localizator.h"
#include "privacy/privacy_policy_localized_text.h"
#include "privacy/privacy_text.h"
#include "windows/window.h"

namespace starhop {
namespace {

using platform::Refusal;

// Climbs the parents from the object up to the root. The object counts as within itself, so a
// toggle placed directly on the row is caught as well as one further below.
bool within(const platform::GameObject& object, const platform::GameObject& ancestor) {
    for (const platform::GameObject* at = &object; at; at = at->transform().parent())
        if (at == &ancestor)
            return true;
    return false;
}

// Returns the first fault as a message, or nullopt when the window is accepted. The tests for
// missing references come first because the later ones dereference them. AgreeButton and AgreeCue
// are left out: the window works without them.
Refusal refusePrivacyPolicy(const PrivacyPolicy& window) {
    if (!window.PrivacyPolicyTxt)
        return std::string("PrivacyPolicyTxt must name the label of the policy text");
    if (!window.MainObjects || !window.LoadingTxt)
        return std::string(
            "MainObjects and LoadingTxt must name the content and the loading notice");
    if (!window.CloseBtn || !window.AgreeBtn || !window.WaiverBtn)
        return std::string("CloseBtn, AgreeBtn and WaiverBtn must name the three buttons");
    if (!window.AgreeTggl || !window.PersonalizedAdsTggl)
        return std::string("AgreeTggl and PersonalizedAdsTggl must name the two toggles");
    const platform::GameObject* row = window.PersonalizedAdsTggl->transform().parent();
    if (!row)
        return std::string("PersonalizedAdsTggl needs a parent: the row that shows it");
    // The row is hidden until the policy is accepted, and what accepts must stay in sight.
    for (const platform::GameObject* kept :
         {&window.AgreeTggl->gameObject(), window.AgreeBtn.get(), window.CloseBtn.get(),
          &window.PrivacyPolicyTxt->gameObject()})
        if (within(*kept, *row))
            return "PersonalizedAdsTggl's row (object \"" + row->name() +
                   "\") must not hold the accept toggle, the accept or close button or the "
                   "policy text: it is hidden before an acceptance";
    return std::nullopt;
}

}  // namespace

void registerPrivacyComponents(platform::ComponentRegistry& registry) {
    // The casts choose the Open and Close that take no argument; Window's overloads are visible in
    // PrivacyPolicy too, so a plain member pointer would be ambiguous.
    registry.component<PrivacyPolicy>("PrivacyPolicy")
        .base<Window>()
        .field("PrivacyPolicyTxt", &PrivacyPolicy::PrivacyPolicyTxt)
        .field("MainObjects", &PrivacyPolicy::MainObjects)
        .field("LoadingTxt", &PrivacyPolicy::LoadingTxt)
        .field("CloseBtn", &PrivacyPolicy::CloseBtn)
        .field("AgreeBtn", &PrivacyPolicy::AgreeBtn)
        .field("WaiverBtn", &PrivacyPolicy::WaiverBtn)
        .field("AgreeTggl", &PrivacyPolicy::AgreeTggl)
        .field("PersonalizedAdsTggl", &PrivacyPolicy::PersonalizedAdsTggl)
        .field("AgreeButton", &PrivacyPolicy::AgreeButton)
        .field("AgreeCue", &PrivacyPolicy::AgreeCue)
        .operation("Open", static_cast<void (PrivacyPolicy::*)()>(&PrivacyPolicy::Open))
        .operation("Close", static_cast<void (PrivacyPolicy::*)()>(&PrivacyPolicy::Close))
        .operation("Agree", &PrivacyPolicy::Agree)
        .operation("Waiver", &PrivacyPolicy::Waiver)
        .operation("AgreeTgglChanged", &PrivacyPolicy::AgreeTgglChanged)
        .operation("StartLoadPrivacyPolicyText", &PrivacyPolicy::StartLoadPrivacyPolicyText)
        .check(refusePrivacyPolicy);
    // Both toggles are named a second time here, with the class name in front, so renaming one
    // means changing it in both places.
    platform::addToggleField<PrivacyPolicy>("PrivacyPolicy.AgreeTggl", &PrivacyPolicy::AgreeTggl);
    platform::addToggleField<PrivacyPolicy>("PrivacyPolicy.PersonalizedAdsTggl",
                                            &PrivacyPolicy::PersonalizedAdsTggl);
    registry.component<PrivacyPolicyLocalizator>("PrivacyPolicyLocalizator");
    registry.component<PrivacyPolicyLocalizedText>("PrivacyPolicyLocalizedText")
        .field("ToUpper", &PrivacyPolicyLocalizedText::ToUpper)
        .field("key", &PrivacyPolicyLocalizedText::key);
    // No check is attached: an empty key is allowed and leaves the label as authored.
    registry.component<PrivacyText>("PrivacyText").field("key", &PrivacyText::key);
}

}  // namespace starhop
