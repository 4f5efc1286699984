/*
 * Loads the text tables on first use, picks a language and answers lookups from memory. Nearly
 * every public call goes through Loaded(), which fills the single shared State once; AddListener
 * and Reset touch that state without loading. A lookup tries the current language, then the
 * fallback, and Get finally shows the key itself. Nothing here locks, so calls must not overlap
 * between threads.
 */
#include "game/common/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// The maps use std::less<> so that a string_view can be looked up without building a std::string.
struct State {
    bool loaded = false;
    std::map<std::string, Table, std::less<>> tables;
    std::string language;
    std::set<std::string, std::less<>> reportedMissing;
    std::map<std::string, std::string, std::less<>> shownMissing;  // the key itself, kept alive
    engine::Event<> changed;
};

// Built on first call, so it is ready even when another file's static initializer asks for a text.
State& S() {
    static State s;
    return s;
}

void LoadTables(State& s) {
    namespace fs = std::filesystem;
    // A folder that cannot be opened sets ec instead of throwing and leaves the list empty, which
    // ends in the warning below.
    const fs::path root = engine::Resources::ContentPath("strings");
    std::error_code ec;
    std::vector<fs::path> langs;
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.is_directory()) langs.push_back(e.path());
    if (ec || langs.empty()) engine::Log::Warning("WARNING: " + root.string() + ": no string tables");
    for (const fs::path& dir : langs) {
        // Creates the table even if no file in the folder can be read, so an empty folder still
        // counts as a language.
        Table& table = s.tables[dir.filename().string()];
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified; sorting fixes which file wins when a key is defined
        // twice. With a.json and b.json both holding the key, the text from b.json stays.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            nlohmann::json j;
            if (!engine::JsonFile::Read(f.string(), j)) continue;
            if (!j.is_object()) {
                engine::Log::Warning("WARNING: " + f.string() + ": expected one object of key → text");
                continue;
            }
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!it.value().is_string()) {
                    engine::Log::Warning("WARNING: " + f.string() + ": \"" + it.key() + "\" is not a text");
                    continue;
                }
                if (table.count(it.key()))
                    engine::Log::Warning("WARNING: " + f.string() + ": \"" + it.key() +
                                         "\" is defined twice for " + dir.filename().string());
                table[it.key()] = it.value().get<std::string>();
            }
        }
    }
}

State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    // Set before loading, so a failed load is not retried, with its warnings, on every call until
    // Reset.
    s.loaded = true;
    LoadTables(s);
    std::string stored = engine::PlayerPrefs::GetString(Strings::KEY_LANGUAGE, "");
    // A stored language whose folder is gone is passed over for the locale's, and that in turn for
    // the fallback.
    if (!stored.empty() && s.tables.count(stored))
        s.language = stored;
    else
        s.language = Strings::LocaleLanguage();
    if (!s.tables.count(s.language)) s.language = Strings::FALLBACK;
    return s;
}

// Returns a pointer into the table, or null when the language or the key is missing; an empty text
// is still a hit.
const std::string* Find(const State& s, std::string_view lang, std::string_view key) {
    auto t = s.tables.find(lang);
    if (t == s.tables.end()) return nullptr;
    auto it = t->second.find(key);
    return it == t->second.end() ? nullptr : &it->second;
}

}  // namespace

// The reference points into a map node, which later insertions do not move. Reset clears the
// tables, so do not keep one across it.
const std::string& Strings::Get(std::string_view key) {
    State& s = Loaded();
    if (const std::string* t = Find(s, s.language, key)) return *t;
    if (const std::string* t = Find(s, FALLBACK, key)) return *t;
    // insert() reports true only for a new key, which limits the warning to the first miss.
    if (s.reportedMissing.insert(std::string(key)).second)
        engine::Log::Warning("WARNING: string table: no text for \"" + std::string(key) + "\" in " +
                             s.language);
    auto [it, _] = s.shownMissing.emplace(std::string(key), std::string(key));
    return it->second;
}

bool Strings::Has(std::string_view key) {
    State& s = Loaded();
    return Find(s, s.language, key) || Find(s, FALLBACK, key);
}

const std::string& Strings::Language() {
    return Loaded().language;
}

bool Strings::SetLanguage(std::string_view lang, bool remember) {
    State& s = Loaded();
    if (!s.tables.count(lang)) return false;
    // Stored before the equality check, so choosing the language already in use still pins it
    // against a later change of locale.
    if (remember) engine::PlayerPrefs::SetString(KEY_LANGUAGE, lang);
    if (s.language == lang) return true;
    s.language = std::string(lang);
    s.changed.Invoke();
    return true;
}

std::vector<std::string> Strings::Languages() {
    State& s = Loaded();
    std::vector<std::string> out;
    if (s.tables.count(FALLBACK)) out.push_back(FALLBACK);
    for (auto& [lang, table] : s.tables)
        if (lang != FALLBACK) out.push_back(lang);
    return out;
}

std::vector<std::string> Strings::Keys(std::string_view lang) {
    State& s = Loaded();
    std::vector<std::string> out;
    if (auto t = s.tables.find(lang); t != s.tables.end())
        for (auto& [k, v] : t->second) out.push_back(k);
    return out;
}

std::string Strings::TextIn(std::string_view lang, std::string_view key) {
    const std::string* t = Find(Loaded(), lang, key);
    return t ? *t : std::string();
}

// Looks at the leading letters only: "zh_CN.UTF-8" gives "zh", while "C" or "fr_FR" gives "en".
std::string Strings::LocaleLanguage() {
    // POSIX precedence: the first of these that is set and not empty decides.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        return std::string_view(v).starts_with("zh") ? "zh" : "en";
    }
    return FALLBACK;
}

engine::Subscription Strings::AddListener(std::function<void()> fn) { return S().changed.AddListener(std::move(fn)); }

// Leaves shownMissing filled, so references handed out for missing keys stay valid.
void Strings::Reset() {
    State& s = S();
    s.loaded = false;
    s.tables.clear();
    s.language.clear();
    s.reportedMissing.clear();
    // Listeners belong to the screens of the previous run.
    s.changed.RemoveAllListeners();
}

}  // namespace game
