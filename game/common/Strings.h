#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace game {

// The string table: every text a player reads, per language, from content/strings/<lang>/*.json
// (each file one flat object, key → text). The language is the stored "Language" when set, else
// the system locale (LC_ALL, LC_MESSAGES, LANG: zh… → "zh", anything else → "en").
//
//   label->text = Strings::Get("home.play");
//   label->text = Strings::Format("common.level", 12);   // "Level {0}" → "Level 12"
class Strings {
  public:
    static constexpr const char* KEY_LANGUAGE = "Language";
    static constexpr const char* FALLBACK = "en";

    // The text for `key` in the current language, else in English; a key found nowhere is logged
    // once and shown as itself so the gap is visible on screen.
    static const std::string& Get(std::string_view key);
    // Get(key) with "{0}", "{1}", … replaced by the arguments.
    template <typename... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        const std::string& pattern = Get(key);
        try {
            return fmt::format(fmt::runtime(pattern), args...);
        } catch (const fmt::format_error&) {
            return pattern;
        }
    }
    static bool Has(std::string_view key);

    static const std::string& Language();
    // Switches (and, when `remember`, stores the choice); listeners hear of it. An unknown language
    // is refused.
    static bool SetLanguage(std::string_view lang, bool remember = true);
    // The languages found under content/strings, "en" first.
    static std::vector<std::string> Languages();
    // Every key of a language (the tests compare the tables).
    static std::vector<std::string> Keys(std::string_view lang);
    // The text of `key` in `lang` only, empty when that table lacks it.
    static std::string TextIn(std::string_view lang, std::string_view key);

    // "zh" for a Chinese locale, else "en", from the environment.
    static std::string LocaleLanguage();

    // Called after every language switch, until the handle goes.
    [[nodiscard]] static engine::Subscription AddListener(std::function<void()> fn);

    // Forgets the tables, the choice and the listeners (a new run, another content folder or
    // store); the next use reloads.
    static void Reset();
};

}  // namespace game
