#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

namespace sdk {

// The texts the SDK draws itself: the ad overlay, the consent form, the ad-break notice, the
// banner and medium-rectangle stand-ins and the cross-promotion screen. The app hands in a lookup
// at start (its string table), so they show in the player's language; without one, or for a key
// the lookup does not know, the English text of the table below is shown.
class SdkText {
  public:
    struct Entry {
        const char* key;
        const char* english;
    };
    // Every key the SDK draws, with its English text; "{0}", "{1}", … stand for arguments.
    static std::span<const Entry> Entries();

    // Writes the app's text for `key` into `out` and returns true, or returns false.
    using Lookup = std::function<bool(std::string_view key, std::string& out)>;
    static void SetLookup(Lookup lookup);

    static std::string Get(std::string_view key);
    // Get(key) with "{0}", "{1}", … replaced by the arguments in order.
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);

    // The app's language changed: shown SDK texts are drawn again.
    static void Changed();
    [[nodiscard]] static engine::Subscription AddListener(std::function<void()> fn);

    // Back to no lookup and no listeners (a new run).
    static void Reset();
};

// Keeps a label of the SDK on one SdkText entry: applied when shown and after a language change.
class SdkLabel : public engine::Component {
  public:
    std::string key;

    void OnEnable() override;
    void OnDisable() override;
    void Apply();

    // Gives `text` the entry `key` (adding the SdkLabel) and shows it at once.
    static void Bind(engine::Text* text, std::string key);

  private:
    engine::Subscription listener_;
};

}  // namespace sdk
