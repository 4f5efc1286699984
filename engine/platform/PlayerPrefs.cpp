#include "engine/platform/PlayerPrefs.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int TYPE_INT = 0;
constexpr int TYPE_FLOAT = 1;
constexpr int TYPE_STRING = 2;
constexpr const char* STORE_FILE = "prefs.sqlite";

// Statements are prepared once per open store.
struct Statements {
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* all = nullptr;
};

struct Value {
    int type = TYPE_INT;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

// Reads are served from a mirror of the table: the game reads some keys every frame, and each
// SQLite read transaction in WAL mode costs file-lock system calls. The mirror changes only after a
// write has committed, so it never shows what the file does not hold.
using Mirror = std::map<std::string, Value, std::less<>>;

struct Store {
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    Statements st;
    Mirror mirror;
    bool fileBacked = false;
    bool warnedMemory = false;
    std::string path;
};

Store& S() {
    static Store s;
    return s;
}

void Finalize(Statements& st) {
    for (sqlite3_stmt** p : {&st.set, &st.del, &st.delAll, &st.all}) {
        sqlite3_finalize(*p);
        *p = nullptr;
    }
}

void CloseDb(Store& s) {
    Finalize(s.st);
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.mirror.clear();
    s.fileBacked = false;
    s.path.clear();
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

float ColumnFloat(sqlite3_stmt* st, int col) {
    // SQLite stores NaN as NULL.
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(st, col));
}

Value ReadValue(sqlite3_stmt* st, int typeCol) {
    Value v;
    v.type = sqlite3_column_int(st, typeCol);
    switch (v.type) {
        case TYPE_INT:
            v.i = sqlite3_column_int(st, typeCol + 1);
            break;
        case TYPE_FLOAT:
            v.f = ColumnFloat(st, typeCol + 1);
            break;
        default:
            v.type = TYPE_STRING;
            v.s = ColumnText(st, typeCol + 1);
            break;
    }
    return v;
}

bool LoadMirror(Store& s, std::string& why) {
    s.mirror.clear();
    sqlite3_stmt* st = s.st.all;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        s.mirror.insert_or_assign(ColumnText(st, 0), ReadValue(st, 1));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        why = "cannot read the stored keys: " + DbError(s.db);
        s.mirror.clear();
        return false;
    }
    return true;
}

// Sets up the schema and the cached statements; any failure means the file is not a usable store.
bool Setup(Store& s, bool wal, std::string& why) {
    sqlite3* db = s.db;
    sqlite3_busy_timeout(db, 2000);
    if (wal) {
        sqlite3_stmt* mode = nullptr;
        bool walOk = false;
        if (Prepare(db, "PRAGMA journal_mode=WAL", &mode) && sqlite3_step(mode) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
            walOk = text && std::strcmp(text, "wal") == 0;
        }
        sqlite3_finalize(mode);
        if (!walOk) {
            why = "cannot switch to WAL: " + DbError(db);
            return false;
        }
        // NORMAL in WAL mode keeps every commit across a process crash; Save() makes it durable
        // across power loss too without an fsync on each write.
        Exec(db, "PRAGMA synchronous=NORMAL");
    }
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
              " WITHOUT ROWID")) {
        why = "cannot create the table: " + DbError(db);
        return false;
    }
    Statements& st = s.st;
    if (!Prepare(db,
                 "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &st.set) ||
        !Prepare(db, "DELETE FROM prefs WHERE key = ?1", &st.del) ||
        !Prepare(db, "DELETE FROM prefs", &st.delAll) ||
        !Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", &st.all)) {
        why = "unexpected store layout: " + DbError(db);
        Finalize(st);
        return false;
    }
    return LoadMirror(s, why);
}

bool IntegrityOk(sqlite3* db, std::string& why) {
    sqlite3_stmt* check = nullptr;
    if (!Prepare(db, "PRAGMA integrity_check", &check)) {
        why = DbError(db);
        return false;
    }
    bool ok = false;
    int rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        ok = text && std::strcmp(text, "ok") == 0;
        why = std::string("integrity check failed: ") + (text ? text : "no result");
        // One log line: SQLite's report spans several.
        std::replace(why.begin(), why.end(), '\n', ' ');
    } else {
        why = DbError(db);
    }
    sqlite3_finalize(check);
    return ok;
}

bool OpenFile(Store& s, const std::string& path, std::string& why) {
    int rc = sqlite3_open_v2(path.c_str(), &s.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = DbError(s.db);
        CloseDb(s);
        return false;
    }
    if (!IntegrityOk(s.db, why) || !Setup(s, true, why)) {
        CloseDb(s);
        return false;
    }
    s.fileBacked = true;
    s.warnedMemory = false;
    s.path = path;
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Keeps an unreadable store for inspection instead of writing over it; its WAL and shared-memory
// files go with it so the fresh store cannot pick them up.
bool MoveAside(const std::string& path, std::string& movedTo) {
    namespace fs = std::filesystem;
    std::string base = path + ".unreadable-" + UtcStamp();
    movedTo = base;
    std::error_code ec;
    for (int n = 1; fs::exists(movedTo, ec); ++n) movedTo = base + "-" + std::to_string(n);
    fs::rename(path, movedTo, ec);
    if (ec) {
        Log::Error(
            fmt::format("<color=red>PlayerPrefs: cannot move the unreadable store {} aside: {}</color>", path,
                        ec.message()));
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, movedTo + suffix, ignored);
    }
    return true;
}

// The store every call uses; falls back to an in-memory one when nothing was opened.
Store* Ready() {
    Store& s = S();
    if (s.db) return &s;
    if (!s.warnedMemory) {
        s.warnedMemory = true;
        Log::Warning(
            "WARNING: PlayerPrefs: no data folder opened; preferences are kept in memory for this run");
    }
    std::string why;
    if (sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        !Setup(s, false, why)) {
        Log::Error(fmt::format("<color=red>PlayerPrefs: cannot start the in-memory store: {}</color>", why));
        CloseDb(s);
        return nullptr;
    }
    return &s;
}

void BindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void Done(sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

bool RunWrite(Store& s, sqlite3_stmt* st, std::string_view what, std::string_view key) {
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok)
        Log::Error(
            fmt::format("<color=red>PlayerPrefs: {} \"{}\" failed: {}</color>", what, key, DbError(s.db)));
    Done(st);
    return ok;
}

template <typename Bind>
void Set(std::string_view key, Value value, Bind bindValue) {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    if (!s) return;
    sqlite3_stmt* st = s->st.set;
    BindKey(st, key);
    sqlite3_bind_int(st, 2, value.type);
    bindValue(st);
    if (!RunWrite(*s, st, "writing", key)) return;
    auto it = s->mirror.find(key);
    if (it != s->mirror.end())
        it->second = std::move(value);
    else
        s->mirror.emplace(std::string(key), std::move(value));
}

// The stored value when the key holds one of `type`, else null.
const Value* Find(Store& s, std::string_view key, int type) {
    auto it = s.mirror.find(key);
    return it != s.mirror.end() && it->second.type == type ? &it->second : nullptr;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dataDir) {
    namespace fs = std::filesystem;
    Store& s = S();
    std::lock_guard lock(s.mutex);
    CloseDb(s);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::Error(fmt::format("<color=red>PlayerPrefs: cannot create the data folder {}: {}</color>",
                               dataDir, ec ? ec.message() : "not a folder"));
        return false;
    }
    std::string path = (fs::path(dataDir) / STORE_FILE).string();
    std::string why;
    if (OpenFile(s, path, why)) return true;
    if (!fs::exists(path, ec)) {
        Log::Error(fmt::format("<color=red>PlayerPrefs: cannot create {}: {}</color>", path, why));
        return false;
    }
    std::string movedTo;
    if (!MoveAside(path, movedTo)) return false;
    Log::Error(
        fmt::format("<color=red>PlayerPrefs: {} is unreadable ({}); moved it to {} and started a fresh "
                    "store</color>",
                    path, why, movedTo));
    if (OpenFile(s, path, why)) return true;
    Log::Error(fmt::format("<color=red>PlayerPrefs: cannot create {}: {}</color>", path, why));
    return false;
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.fileBacked) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    CloseDb(s);
}

bool PlayerPrefs::IsOpen() {
    std::lock_guard lock(S().mutex);
    return S().fileBacked;
}

const std::string& PlayerPrefs::StorePath() {
    return S().path;
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    const Value* v = s ? Find(*s, key, TYPE_INT) : nullptr;
    return v ? v->i : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    const Value* v = s ? Find(*s, key, TYPE_FLOAT) : nullptr;
    return v ? v->f : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    const Value* v = s ? Find(*s, key, TYPE_STRING) : nullptr;
    return v ? v->s : std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, Value{TYPE_INT, value, 0.0f, {}}, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, Value{TYPE_FLOAT, 0, value, {}},
        [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, Value{TYPE_STRING, 0, 0.0f, std::string(value)}, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    return s && s->mirror.find(key) != s->mirror.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    if (!s) return;
    BindKey(s->st.del, key);
    if (!RunWrite(*s, s->st.del, "deleting", key)) return;
    if (auto it = s->mirror.find(key); it != s->mirror.end()) s->mirror.erase(it);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(S().mutex);
    Store* s = Ready();
    if (!s) return;
    if (RunWrite(*s, s->st.delAll, "deleting", "every key")) s->mirror.clear();
}

void PlayerPrefs::Save() {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    if (!s.fileBacked) return;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // A reader in another process (`webline prefs`) can hold the WAL; a passive checkpoint still
    // moves what it can into the main file.
    if (rc == SQLITE_BUSY)
        rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Error(
            fmt::format("<color=red>PlayerPrefs: saving {} failed: {}</color>", s.path, DbError(s.db)));
}

void PlayerPrefs::ForEach(
    const std::function<void(const std::string& key, Type, const std::string& text)>& fn) {
    std::vector<std::pair<std::string, Value>> rows;
    {
        std::lock_guard lock(S().mutex);
        Store* s = Ready();
        if (!s) return;
        // Copied out so the callback may read or write the store.
        rows.assign(s->mirror.begin(), s->mirror.end());
    }
    for (const auto& [key, v] : rows) {
        switch (v.type) {
            case TYPE_INT:
                fn(key, Type::Int, std::to_string(v.i));
                break;
            case TYPE_FLOAT:
                fn(key, Type::Float, fmt::format("{}", v.f));
                break;
            default:
                fn(key, Type::String, v.s);
                break;
        }
    }
}

}  // namespace engine
