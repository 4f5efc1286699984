/*
 * Finds the SDK's texts by key, first in the app's lookup and then in the English table, and fills
 * in their arguments. The lookup and the change event live in one shared State. SetLookup and
 * Changed fire that event, and each enabled SdkLabel answers by reading its key again.
 */
#include "sdk/util/SdkText.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace sdk {
namespace {

constexpr SdkText::Entry ENTRIES[] = {
    {"sdk.ad.tag", "AD"},
    {"sdk.ad.test_title", "TEST AD"},
    {"sdk.ad.test_note", "A test creative: no real advertiser"},
    {"sdk.ad.format.rewarded", "Rewarded video"},
    {"sdk.ad.format.rewarded_interstitial", "Rewarded interstitial"},
    {"sdk.ad.format.app_open", "App-open ad"},
    {"sdk.ad.format.interstitial", "Interstitial"},
    {"sdk.ad.by", "by {0}"},
    {"sdk.ad.by_unit", "by {0}, unit {1}"},
    {"sdk.ad.reward_in", "Reward in {0} s"},
    {"sdk.ad.continue_in", "Continue in {0}"},
    {"sdk.ad.ends_in", "Ad ends in {0}"},
    {"sdk.ad.reward_hint", "Watch to the end to earn the reward"},
    {"sdk.consent.title", "Your privacy"},
    {"sdk.consent.line1", "This game shows ads. Our ad partners"},
    {"sdk.consent.line2", "may use data from this device to choose"},
    {"sdk.consent.line3", "them and to measure how they perform."},
    {"sdk.consent.line4", "You can change your choice at any time."},
    {"sdk.consent.by", "Consent form by {0}"},
    {"sdk.consent.agree", "AGREE"},
    {"sdk.banner.label", "Test banner"},
    {"sdk.banner.by_unit", "Test banner by {0}, unit {1}"},
    {"sdk.mrec.label", "Test medium rectangle"},
    {"sdk.ad_break.title", "Ad break"},
    {"sdk.ad_break.body", "An ad will play in a moment"},
};

struct State {
    SdkText::Lookup lookup;
    engine::Event<> changed;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

}  // namespace

std::span<const SdkText::Entry> SdkText::Entries() {
    return ENTRIES;
}

void SdkText::SetLookup(Lookup lookup) {
    S().lookup = std::move(lookup);
    // Labels already on screen were drawn with the old lookup and must be drawn again.
    Changed();
}

std::string SdkText::Get(std::string_view key) {
    std::string out;
    // When the lookup returns false, anything it wrote to out is ignored.
    if (S().lookup && S().lookup(key, out)) return out;
    const auto* e =
        std::find_if(std::begin(ENTRIES), std::end(ENTRIES), [key](const Entry& x) { return key == x.key; });
    // An unknown key is returned as its own text, so the gap shows on screen instead of an empty
    // label.
    return e != std::end(ENTRIES) ? std::string(e->english) : std::string(key);
}

std::string SdkText::Format(std::string_view key, std::initializer_list<std::string_view> args) {
    const std::string pattern = Get(key);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // "{n}" with one digit; anything else is copied as it stands.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
            // A placeholder without an argument stays visible: with two arguments "{2}" is copied
            // unchanged, while "by {0}, unit {1}" with "A" and "7" gives "by A, unit 7".
            if (n < args.size()) {
                out += *(args.begin() + n);
                // Two characters are skipped here and the third by the loop's ++i. Inserted
                // arguments are not scanned again, so braces inside them stay as they are.
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

void SdkText::Changed() {
    S().changed.Invoke();
}

engine::Subscription SdkText::AddListener(std::function<void()> fn) {
    return S().changed.AddListener(std::move(fn));
}

void SdkText::Reset() {
    S().lookup = nullptr;
    // Labels already shown no longer hear of language changes after this.
    S().changed.RemoveAllListeners();
}

void SdkLabel::OnEnable() {
    // The language may have changed while the label was disabled and not listening, so the text is
    // refreshed first.
    Apply();
    if (!listener_.Connected()) listener_ = SdkText::AddListener([this] { Apply(); });
}

void SdkLabel::OnDisable() {
    // Ends the subscription, whose callback holds a bare this pointer.
    listener_.Reset();
}

void SdkLabel::Apply() {
    // With an empty key the text is left alone, as when a label has been added but Bind has not
    // yet set its key.
    if (engine::Text* t = GetComponent<engine::Text>(); t && !key.empty()) t->text = SdkText::Get(key);
}

void SdkLabel::Bind(engine::Text* text, std::string key) {
    if (!text) return;
    SdkLabel* label = text->gameObject()->GetComponent<SdkLabel>();
    // An existing label is reused, so binding the same text again changes its key and does not add
    // a second label.
    if (!label) label = text->gameObject()->AddComponent<SdkLabel>();
    label->key = std::move(key);
    label->Apply();
}

}  // namespace sdk
