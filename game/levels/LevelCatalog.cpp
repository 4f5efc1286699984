/*
 * Maps template names to level files, parses them and caches the results for a background reader
 * and for callers that need a level at once. Files are read without holding the lock; a generation
 * number taken before the read tells whether the cache was reset meanwhile, and then the result is
 * thrown away. An override file or level stands in for the content of every known name. Registered
 * templates fetch their level through the cache when instantiated and pass it to LevelBuilder.
 */
#include "game/levels/LevelCatalog.h"

#include <atomic>
#include <future>
#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelReader.h"
#include "kit/debug/HBDebug.h"

namespace game {
namespace {

// A null file with an error text is a cached failure: it is not tried again until the entries are
// cleared.
struct Entry {
    std::shared_ptr<const LevelFile> file;
    std::string error;
};

struct State {
    // Guards the entries, the override fields and the generation. It is not recursive, so Read
    // must be called without holding it.
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    std::string overrideFile;
    std::string overrideTitle;
    std::shared_ptr<const LevelFile> overrideLevel;
    // Counts changes of what is served; an entry read before a change is not kept after it (the
    // background reader may be half-way through a file when a room is swapped in).
    uint64_t generation = 0;
    std::once_flag started;
    std::atomic<bool> stopping{false};
    std::future<void> worker;  // declared last: joined before the entries go at exit
    ~State() {
        // The worker tests this flag between levels, so exit waits for the level being read but
        // not for the rest of the list.
        stopping = true;
        if (worker.valid()) worker.wait();
    }
};

State& S() {
    LevelCatalog::TemplateNames();  // built first so it outlives the worker joined in ~State
    static State s;
    return s;
}

Entry Read(const std::string& templateName, uint64_t& generation) {
    Entry e;
    {
        std::lock_guard lock(S().mutex);
        generation = S().generation;
    }
    // Resolved before the override is looked at, so an unknown name fails even while an override
    // is set.
    const std::string rel = LevelCatalog::FileFor(templateName);
    if (rel.empty()) {
        e.error = "no level file for template \"" + templateName + "\"";
        return e;
    }
    auto file = std::make_shared<LevelFile>();
    std::string over;
    {
        std::lock_guard lock(S().mutex);
        over = S().overrideFile;
        // The entry has neither file nor error here; both callers compare generations and drop it.
        if (generation != S().generation) return e;  // changed already: the caller reads again
        if (S().overrideLevel) {
            e.file = S().overrideLevel;
            return e;
        }
    }
    if (!over.empty()
            ? LevelReader::ReadFile(over, over, *file, e.error)
            : LevelReader::ReadFile(engine::Resources::ContentPath(rel), "content/" + rel, *file, e.error))
        e.file = file;
    return e;
}

}  // namespace

const std::vector<std::string>& LevelCatalog::TemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 60; ++i) n.push_back(PATH_LEVEL + std::to_string(i));
        for (int i = 1; i <= TUTORIAL_COUNT; ++i) n.push_back(PATH_LEVEL_TUTORIAL + std::to_string(i));
        return n;
    }();
    return names;
}

std::string LevelCatalog::FileFor(std::string_view templateName) {
    auto number = [](std::string_view digits) {
        // Zero means "not a valid number" and fails the range tests below: "07" and "12a" both
        // give 0. The three-digit limit keeps n at 999 or less.
        if (digits.empty() || digits.size() > 3 || digits[0] == '0') return 0;
        int n = 0;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') return 0;
            n = n * 10 + (ch - '0');
        }
        return n;
    };
    const std::string_view normal = PATH_LEVEL, tutorial = PATH_LEVEL_TUTORIAL;
    if (templateName.starts_with(tutorial)) {
        int n = number(templateName.substr(tutorial.size()));
        return n >= 1 && n <= TUTORIAL_COUNT ? "levels/tutorial" + std::to_string(n) + ".json" : "";
    }
    if (templateName.starts_with(normal)) {
        int n = number(templateName.substr(normal.size()));
        return n >= 1 && n <= 60 ? "levels/level" + std::to_string(n) + ".json" : "";
    }
    return "";
}

void LevelCatalog::Prepare() {
    for (const std::string& name : TemplateNames()) {
        if (S().stopping) return;
        {
            std::lock_guard lock(S().mutex);
            if (S().entries.count(name)) continue;
        }
        uint64_t generation = 0;
        Entry e =
            Read(name, generation);  // outside the lock: the main thread may ask for another level meanwhile
        std::lock_guard lock(S().mutex);
        // A result from before a reset is dropped and not read again here; Get loads that level on
        // demand. If Get stored the name first, emplace keeps that entry.
        if (generation == S().generation) S().entries.emplace(name, std::move(e));
    }
}

void LevelCatalog::PrepareInBackground() {
    State& s = S();
    // One worker is started at most, so levels cleared after it has passed them are read on
    // demand.
    std::call_once(s.started, [&s] { s.worker = std::async(engine::Platform::AsyncLaunch(), &LevelCatalog::Prepare); });
}

std::shared_ptr<const LevelFile> LevelCatalog::Get(const std::string& templateName, std::string& error) {
    {
        std::lock_guard lock(S().mutex);
        auto it = S().entries.find(templateName);
        if (it != S().entries.end()) {
            error = it->second.error;
            return it->second.file;
        }
    }
    for (;;) {
        uint64_t generation = 0;
        Entry e = Read(templateName, generation);
        std::lock_guard lock(S().mutex);
        if (generation != S().generation) continue;  // what is served changed while reading
        // If the background reader stored the name meanwhile, its entry stays and is the one
        // returned, so callers share one copy.
        auto [it, added] = S().entries.emplace(templateName, std::move(e));
        error = it->second.error;
        return it->second.file;
    }
}

void LevelCatalog::RegisterTemplates() {
    for (const std::string& name : TemplateNames()) {
        engine::Resources::Register(name, [name](engine::Transform* parent) -> engine::GameObject* {
            std::string error;
            // Looked up at each instantiation, so an override set after registration still takes
            // effect. The shared pointer keeps the level alive during the build even if the cache
            // is cleared.
            std::shared_ptr<const LevelFile> file = Get(name, error);
            if (!file) {
                kit::HBDebug::LogError(error);
                return nullptr;
            }
            return LevelBuilder::Build(*file, name, parent);
        });
    }
}

void LevelCatalog::Clear() {
    std::lock_guard lock(S().mutex);
    // Makes reads already under way discard their results. The override settings are left in
    // force.
    ++S().generation;
    S().entries.clear();
}

void LevelCatalog::SetOverrideFile(const std::string& path) {
    std::lock_guard lock(S().mutex);
    S().overrideFile = path;
    // The title belongs to the previous override, so a new one must be set after this call. An
    // empty path with no override level brings back the content files.
    S().overrideTitle.clear();
    S().overrideLevel.reset();
    ++S().generation;
    S().entries.clear();
}

void LevelCatalog::SetOverrideTitle(const std::string& title) {
    std::lock_guard lock(S().mutex);
    S().overrideTitle = title;
}

std::string LevelCatalog::OverrideTitle() {
    std::lock_guard lock(S().mutex);
    return S().overrideTitle;
}

void LevelCatalog::SetOverrideLevel(std::shared_ptr<const LevelFile> level) {
    std::lock_guard lock(S().mutex);
    S().overrideFile.clear();
    // A null level brings back the content files; unlike SetOverrideFile, this keeps the title.
    S().overrideLevel = std::move(level);
    ++S().generation;
    S().entries.clear();
}

}  // namespace game
