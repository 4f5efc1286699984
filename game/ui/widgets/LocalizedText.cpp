/*
 * Writes a string-table entry into the Text on the same object and rewrites it when the language
 * changes. Bind leads through On, which finds or adds the component, to Set, which stores key and
 * arguments and applies them. The subscription lasts from OnEnable to OnDisable.
 */
#include "game/ui/widgets/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/Strings.h"

namespace game {

void LocalizedText::OnEnable() {
    // A language change made while the label was disabled was not heard, so the text is refreshed
    // before listening again.
    Apply();
    if (!listener_.Connected()) listener_ = Strings::AddListener([this] { Apply(); });
}

void LocalizedText::OnDisable() { listener_.Reset(); }

void LocalizedText::Set(std::string k, std::vector<std::string> a) {
    key = std::move(k);
    args = std::move(a);
    Apply();
}

void LocalizedText::Apply() {
    engine::Text* t = GetComponent<engine::Text>();
    // Without a key the label keeps the text it already has.
    if (!t || key.empty()) return;
    switch (args.size()) {
        case 0:
            t->text = Strings::Get(key);
            break;
        case 1:
            t->text = Strings::Format(key, args[0]);
            break;
        case 2:
            t->text = Strings::Format(key, args[0], args[1]);
            break;
        default:
            // Arguments beyond the third are ignored.
            t->text = Strings::Format(key, args[0], args[1], args[2]);
            break;
    }
}

LocalizedText* LocalizedText::On(engine::Text* text) {
    if (!text) return nullptr;
    if (auto* l = text->GetComponent<LocalizedText>()) return l;
    return text->gameObject()->AddComponent<LocalizedText>();
}

void LocalizedText::Bind(engine::Text* text, std::string key, std::vector<std::string> args) {
    if (LocalizedText* l = On(text)) l->Set(std::move(key), std::move(args));
}

}  // namespace game
