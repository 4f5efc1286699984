#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// Keeps a label on a string-table entry: applied when shown and again after a language switch,
// so a screen never keeps texts of the previous language.
class LocalizedText : public engine::Component {
  public:
    std::string key;
    std::vector<std::string> args;  // "{0}", "{1}", … of the entry

    void OnEnable() override;
    void OnDisable() override;

    // Sets the entry (and its arguments) and shows it at once.
    void Set(std::string key, std::vector<std::string> args = {});
    void Apply();

    // The label's LocalizedText, added when missing.
    static LocalizedText* On(engine::Text* text);
    // Shorthand: give `text` the entry `key` with `args`.
    static void Bind(engine::Text* text, std::string key, std::vector<std::string> args = {});

  private:
    engine::Subscription listener_;
};

}  // namespace game
