#include "game/ads/AdPopups.h"

#include "engine/core/Log.h"
#include "game/ui/popup/PopupNoInternet.h"
#include "game/ui/popup/PopupText.h"

namespace game {
namespace {

class ScreenPopups : public AdPopups {
  public:
    void ShowNoInternet() override {
        engine::Log::Debug("PopupNoInternet");
        if (PopupNoInternet* p = PopupNoInternet::Setup()) p->Show();
    }
    void ShowText(const std::string& text) override {
        engine::Log::Debug("PopupText: " + text);
        if (PopupText* p = PopupText::Setup()) p->SetText(text)->Show();
    }
};

ScreenPopups g_screens;
AdPopups* g_current = nullptr;

}  // namespace

AdPopups& AdPopups::Current() {
    return g_current ? *g_current : g_screens;
}
void AdPopups::SetCurrent(AdPopups* popups) {
    g_current = popups;
}

}  // namespace game
