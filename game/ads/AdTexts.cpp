#include "game/ads/AdTexts.h"

#include "game/common/Strings.h"
#include "sdk/util/SdkText.h"

namespace game {
namespace {

// Strings::Reset drops its listeners, so every Install (a new session) subscribes again.
engine::Subscription g_languageChanged;

}  // namespace

void AdTexts::Install() {
    sdk::SdkText::SetLookup([](std::string_view key, std::string& out) {
        if (!Strings::Has(key)) return false;
        out = Strings::Get(key);
        return true;
    });
    g_languageChanged = Strings::AddListener([] { sdk::SdkText::Changed(); });
}

}  // namespace game
