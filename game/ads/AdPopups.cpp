/*
 * Hands out the installed popups, or a built-in set that writes each notice to the debug log while
 * none is installed.
 */
#include "game/ads/AdPopups.h"

#include "engine/core/Log.h"

namespace game {
namespace {

class LoggedPopups : public AdPopups {
  public:
    void ShowNoInternet() override { engine::Log::Debug("PopupNoInternet"); }
    void ShowText(const std::string& text) override { engine::Log::Debug("PopupText: " + text); }
};

LoggedPopups g_logged;
// Kept as a plain pointer, so it must be cleared before the object it names is destroyed.
AdPopups* g_current = nullptr;

}  // namespace

AdPopups& AdPopups::Current() {
    return g_current ? *g_current : g_logged;
}
void AdPopups::SetCurrent(AdPopups* popups) {
    g_current = popups;
}

}  // namespace game
