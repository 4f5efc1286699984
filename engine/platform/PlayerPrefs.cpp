#include "engine/platform/PlayerPrefs.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

constexpr int TYPE_INT = 0;
constexpr int TYPE_FLOAT = 1;
constexpr int TYPE_STRING = 2;
// A row whose value does not have the form its type column says (or an unknown type): kept as
// its text and never handed out as a value.
constexpr int TYPE_DAMAGED = -1;
constexpr const char* STORE_FILE = "prefs.sqlite";
constexpr const char* ASIDE_SUFFIX = ".unreadable";

using Clock = std::chrono::steady_clock;

// Statements are prepared once per open store.
struct Statements {
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

struct Value {
    int type = TYPE_INT;
    int64_t i = 0;
    float f = 0.0f;
    std::string s;
    int storedType = TYPE_INT;  // the type column of a damaged row
};

// One write the store has not taken yet, replayed in order.
struct Op {
    enum Kind { Set, Delete, DeleteAll } kind = Set;
    std::string key;
    Value value;
};

// Reads are served from a mirror of the table: the game reads some keys every frame, and each
// SQLite read transaction in WAL mode costs file-lock system calls. The mirror holds what the file
// holds plus the writes still waiting in `pending`.
using Mirror = std::map<std::string, Value, std::less<>>;

struct Store {
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;    // null: memory only, or the file could only be read
    bool fileBacked = false;  // values came from a file
    bool readOnly = false;    // opened for inspection: nothing is ever written
    Statements st;
    Mirror mirror;
    std::vector<Op> pending;
    Clock::time_point nextRetry{};
    std::string failing;  // the cause of the last failed store attempt, empty when all is stored
    std::set<std::string, std::less<>> reported;  // keys whose stored form was reported this run
    bool warnedMemory = false;
    std::string path;
};

Store& S() {
    static Store s;
    return s;
}

void Finalize(Statements& st) {
    for (sqlite3_stmt** p : {&st.set, &st.del, &st.delAll, &st.all, &st.begin, &st.commit, &st.rollback}) {
        sqlite3_finalize(*p);
        *p = nullptr;
    }
}

void CloseConnection(Store& s) {
    Finalize(s.st);
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

void Reset(Store& s) {
    CloseConnection(s);
    s.mirror.clear();
    s.pending.clear();
    s.failing.clear();
    s.reported.clear();
    s.fileBacked = false;
    s.readOnly = false;
    s.path.clear();
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool IsCorrupt(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// An open attempt's outcome: the SQLite code and, for messages, its text.
struct Failure {
    int rc = SQLITE_OK;
    std::string why;
    bool corrupt() const { return IsCorrupt(rc); }
};

bool Fail(Failure& f, int rc, std::string why) {
    f.rc = rc;
    f.why = std::move(why);
    return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

Value ReadValue(sqlite3_stmt* st, int typeCol) {
    Value v;
    const int type = sqlite3_column_int(st, typeCol);
    const int form = sqlite3_column_type(st, typeCol + 1);
    v.type = type;
    switch (type) {
        case TYPE_INT:
            if (form != SQLITE_INTEGER) break;
            v.i = sqlite3_column_int64(st, typeCol + 1);
            return v;
        case TYPE_FLOAT:
            // SQLite stores NaN as NULL.
            if (form == SQLITE_NULL) {
                v.f = std::numeric_limits<float>::quiet_NaN();
                return v;
            }
            if (form != SQLITE_FLOAT && form != SQLITE_INTEGER) break;
            v.f = static_cast<float>(sqlite3_column_double(st, typeCol + 1));
            return v;
        case TYPE_STRING:
            if (form != SQLITE_TEXT && form != SQLITE_BLOB) break;
            v.s = ColumnText(st, typeCol + 1);
            return v;
        default:
            break;
    }
    v.type = TYPE_DAMAGED;
    v.storedType = type;
    v.s = ColumnText(st, typeCol + 1);
    return v;
}

bool LoadMirror(Store& s, Failure& f) {
    Mirror m;
    sqlite3_stmt* st = s.st.all;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) m.insert_or_assign(ColumnText(st, 0), ReadValue(st, 1));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        return Fail(f, sqlite3_extended_errcode(s.db), "cannot read the stored keys: " + DbError(s.db));
    s.mirror = std::move(m);
    return true;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool TableExists(sqlite3* db, Failure& f) {
    sqlite3_stmt* q = nullptr;
    if (!Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &q))
        return Fail(f, sqlite3_extended_errcode(db), DbError(db));
    const int rc = sqlite3_step(q);
    sqlite3_finalize(q);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return Fail(f, SQLITE_OK, "");
    return Fail(f, sqlite3_extended_errcode(db), DbError(db));
}

// Schema and cached statements on an open connection; `write` when changes will be made through it.
bool Setup(Store& s, bool write, Failure& f) {
    sqlite3* db = s.db;
    if (write) {
        sqlite3_stmt* mode = nullptr;
        bool walOk = false;
        // WAL's index lives in the connection's heap where files cannot share memory.
        if (!Platform::SharedMemoryFiles()) Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
        if (Prepare(db, "PRAGMA journal_mode=WAL", &mode) && sqlite3_step(mode) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
            walOk = text && std::strcmp(text, "wal") == 0;
        }
        const int rc = sqlite3_extended_errcode(db);
        sqlite3_finalize(mode);
        if (!walOk) return Fail(f, rc, "cannot switch to WAL: " + DbError(db));
        // NORMAL in WAL mode keeps every commit across a process crash; Save() makes it durable
        // across power loss too without an fsync on each write.
        Exec(db, "PRAGMA synchronous=NORMAL");
    }
    Failure exists;
    if (!TableExists(db, exists)) {
        if (exists.rc != SQLITE_OK) return Fail(f, exists.rc, "cannot read the table list: " + exists.why);
        if (!write) return Fail(f, SQLITE_OK, "");  // an empty store
        if (Exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value)"
                 " WITHOUT ROWID") != SQLITE_OK)
            return Fail(f, sqlite3_extended_errcode(db), "cannot create the table: " + DbError(db));
    }
    Statements& st = s.st;
    if (!Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", &st.all) ||
        (write &&
         (!Prepare(db,
                   "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                   " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   &st.set) ||
          !Prepare(db, "DELETE FROM prefs WHERE key = ?1", &st.del) ||
          !Prepare(db, "DELETE FROM prefs", &st.delAll) || !Prepare(db, "BEGIN IMMEDIATE", &st.begin) ||
          !Prepare(db, "COMMIT", &st.commit) || !Prepare(db, "ROLLBACK", &st.rollback)))) {
        const int rc = sqlite3_extended_errcode(db);
        const std::string why = "unexpected store layout: " + DbError(db);
        Finalize(st);
        // A readable database whose table is not ours ("no such column") is as unusable as a
        // corrupt one: it is moved aside like one. Busy or I/O failures stay what they are.
        return Fail(f, rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc, why);
    }
    return true;
}

bool IntegrityOk(sqlite3* db, Failure& f) {
    sqlite3_stmt* check = nullptr;
    if (!Prepare(db, "PRAGMA integrity_check", &check))
        return Fail(f, sqlite3_extended_errcode(db), DbError(db));
    bool ok = false;
    int rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        ok = text && std::strcmp(text, "ok") == 0;
        if (!ok) {
            std::string why = std::string("integrity check failed: ") + (text ? text : "no result");
            // One log line: SQLite's report spans several.
            std::replace(why.begin(), why.end(), '\n', ' ');
            Fail(f, SQLITE_CORRUPT, why);
        }
    } else {
        Fail(f, sqlite3_extended_errcode(db), DbError(db));
    }
    sqlite3_finalize(check);
    return ok;
}

// Opens the connection the store writes through, and (with `load`) reads the table.
bool OpenWritable(Store& s, const std::string& path, bool load, int busyMs, Failure& f) {
    int rc = sqlite3_open_v2(path.c_str(), &s.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Fail(f, s.db ? sqlite3_extended_errcode(s.db) : rc, DbError(s.db));
        CloseConnection(s);
        return false;
    }
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, busyMs);
    if ((load && !IntegrityOk(s.db, f)) || !Setup(s, true, f) || (load && !LoadMirror(s, f))) {
        CloseConnection(s);
        return false;
    }
    sqlite3_busy_timeout(s.db, PlayerPrefs::BUSY_MS);
    return true;
}

// Reads the table through a read-only connection that changes nothing on disk, then closes it.
bool ReadOnly(Store& s, const std::string& path, bool immutable, Failure& f) {
    const std::string uri = "file:" + path + (immutable ? "?immutable=1" : "?mode=ro");
    // The path is the data folder's own; '?' and '#' would end it early in a URI.
    if (path.find_first_of("?#") != std::string::npos) return Fail(f, SQLITE_CANTOPEN, "unusual path");
    int rc = sqlite3_open_v2(uri.c_str(), &s.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok) Fail(f, s.db ? sqlite3_extended_errcode(s.db) : rc, DbError(s.db));
    if (ok) {
        sqlite3_extended_result_codes(s.db, 1);
        sqlite3_busy_timeout(s.db, PlayerPrefs::OPEN_BUSY_MS);
        Failure setup;
        if (!Setup(s, false, setup)) {
            ok = setup.rc == SQLITE_OK && setup.why.empty();  // no table yet: nothing stored
            if (ok)
                s.mirror.clear();
            else
                f = setup;
        } else {
            ok = LoadMirror(s, f);
        }
    }
    CloseConnection(s);
    return ok;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Keeps a corrupt store for inspection instead of writing over it; its WAL and shared-memory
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
            fmt::format("PlayerPrefs: cannot move the unreadable store {} aside: {}", path, ec.message()));
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, movedTo + suffix, ignored);
    }
    return true;
}

void BindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

int Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

int RunOp(Store& s, const Op& op) {
    sqlite3_stmt* st = nullptr;
    switch (op.kind) {
        case Op::Set:
            st = s.st.set;
            BindKey(st, op.key);
            sqlite3_bind_int(st, 2, op.value.type);
            if (op.value.type == TYPE_INT)
                sqlite3_bind_int64(st, 3, op.value.i);
            else if (op.value.type == TYPE_FLOAT)
                sqlite3_bind_double(st, 3, static_cast<double>(op.value.f));
            else
                sqlite3_bind_text(st, 3, op.value.s.data(), static_cast<int>(op.value.s.size()),
                                  SQLITE_STATIC);
            break;
        case Op::Delete:
            st = s.st.del;
            BindKey(st, op.key);
            break;
        case Op::DeleteAll:
            st = s.st.delAll;
            break;
    }
    return Step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(s.db);
}

// Stores the waiting writes in one transaction; on failure keeps them all for the next attempt.
bool TryStore(Store& s, bool force) {
    if (s.pending.empty() || s.readOnly) return s.pending.empty();
    const Clock::time_point now = Clock::now();
    if (!force && now < s.nextRetry) return false;
    s.nextRetry = now + std::chrono::milliseconds(PlayerPrefs::RETRY_MS);
    int rc = SQLITE_OK;
    std::string why;
    if (!s.db) {
        // Opened read-only because writing failed: try to write again (without reloading, so
        // the values read stay the ones shown).
        Failure f;
        if (!OpenWritable(s, s.path, false, PlayerPrefs::BUSY_MS, f)) {
            rc = f.rc;
            why = f.why;
        }
    }
    if (s.db) {
        const bool one = s.pending.size() == 1;
        rc = one ? SQLITE_OK : (Step(s.st.begin) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(s.db));
        for (size_t i = 0; rc == SQLITE_OK && i < s.pending.size(); ++i) rc = RunOp(s, s.pending[i]);
        if (!one && rc == SQLITE_OK && Step(s.st.commit) != SQLITE_DONE) rc = sqlite3_extended_errcode(s.db);
        if (rc != SQLITE_OK) {
            why = DbError(s.db);
            if (!sqlite3_get_autocommit(s.db)) Step(s.st.rollback);
        }
    }
    if (rc == SQLITE_OK) {
        if (!s.failing.empty())
            Log::Warning(
                fmt::format("WARNING: PlayerPrefs: {} is writable again; {} waiting change(s) stored", s.path,
                            s.pending.size()));
        s.pending.clear();
        s.failing.clear();
        Platform::StoreCommitted();
        return true;
    }
    if (s.failing.empty()) {
        // Once until it recovers: a store that stays busy must not fill the log.
        Log::Error(
            fmt::format("PlayerPrefs: cannot store {} change(s) in {} yet ({}); they are kept "
                        "and retried",
                        s.pending.size(), s.path, why));
    }
    s.failing = why.empty() ? "unknown cause" : why;
    return false;
}

// The store every call uses; without an opened file the mirror alone holds the values.
Store& Ready() {
    Store& s = S();
    if (!s.fileBacked && !s.db && !s.warnedMemory) {
        s.warnedMemory = true;
        Log::Warning(
            "WARNING: PlayerPrefs: no data folder opened; preferences are kept in memory for this run");
    }
    if (!s.pending.empty()) TryStore(s, false);
    return s;
}

// Remembers a write in the mirror and hands it to the file.
void Write(Op op) {
    Store& s = Ready();
    if (op.kind == Op::DeleteAll) {
        s.mirror.clear();
    } else if (op.kind == Op::Delete) {
        if (auto it = s.mirror.find(op.key); it != s.mirror.end()) s.mirror.erase(it);
    } else if (auto it = s.mirror.find(op.key); it != s.mirror.end()) {
        it->second = op.value;
    } else {
        s.mirror.emplace(op.key, op.value);
    }
    if (!s.fileBacked || s.readOnly) return;
    // A wiped store needs none of the writes before it.
    if (op.kind == Op::DeleteAll) s.pending.clear();
    s.pending.push_back(std::move(op));
    TryStore(s, s.pending.size() == 1 || s.failing.empty());
}

const char* TypeName(int type) {
    switch (type) {
        case TYPE_INT:
            return "an integer";
        case TYPE_FLOAT:
            return "a number";
        case TYPE_STRING:
            return "text";
        default:
            return "a damaged value";
    }
}

// A stored value of another type than asked for is reported once, and copied under
// "<key>.unreadable" (unless something already is) so a later write of the key cannot lose it.
void Mismatch(Store& s, std::string_view key, const Value& v, const char* wanted) {
    if (s.readOnly || s.reported.count(key)) return;
    s.reported.emplace(key);
    const std::string aside = std::string(key) + ASIDE_SUFFIX;
    const bool keep = !s.mirror.count(aside);
    std::string held = v.type == TYPE_INT     ? std::to_string(v.i)
                       : v.type == TYPE_FLOAT ? fmt::format("{}", v.f)
                                              : v.s;
    if (held.size() > 40) held = held.substr(0, 37) + "...";
    Log::Error(fmt::format("PlayerPrefs: \"{}\" holds {} ({}), not {}; {}", key, TypeName(v.type), held,
                           wanted,
                           keep ? "kept under \"" + aside + "\", the default is used"
                                : "the default is used (\"" + aside + "\" already holds an earlier value)"));
    if (!keep) return;
    Value copy = v;
    if (copy.type == TYPE_DAMAGED) copy.type = TYPE_STRING;
    Write(Op{Op::Set, aside, std::move(copy)});
}

const Value* Find(Store& s, std::string_view key, int type, const char* wanted) {
    auto it = s.mirror.find(key);
    if (it == s.mirror.end()) return nullptr;
    if (it->second.type == type) return &it->second;
    Mismatch(s, key, it->second, wanted);
    return nullptr;
}

void ReportEmpty(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Error(
            fmt::format("PlayerPrefs: {} is empty (0 bytes): whatever it held was lost before "
                        "this run; starting a new store in it",
                        path));
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dataDir) {
    namespace fs = std::filesystem;
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Close();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::Error(fmt::format("PlayerPrefs: cannot create the data folder {}: {}", dataDir,
                               ec ? ec.message() : "not a folder"));
        return false;
    }
    const std::string path = (fs::path(dataDir) / STORE_FILE).string();
    ReportEmpty(path);
    s.path = path;
    Failure f;
    if (OpenWritable(s, path, true, OPEN_BUSY_MS, f)) {
        s.fileBacked = true;
        s.warnedMemory = false;
        return true;
    }
    if (f.corrupt() && fs::exists(path, ec)) {
        std::string movedTo;
        if (!MoveAside(path, movedTo)) {
            s.path.clear();
            return false;
        }
        Log::Error(fmt::format("PlayerPrefs: {} is unreadable ({}); moved it to {} and started a fresh store",
                               path, f.why, movedTo));
        if (OpenWritable(s, path, true, OPEN_BUSY_MS, f)) {
            s.fileBacked = true;
            s.warnedMemory = false;
            return true;
        }
        Log::Error(fmt::format("PlayerPrefs: cannot create {}: {}", path, f.why));
        s.path.clear();
        return false;
    }
    // Busy, read-only, full, out of handles…: the file is fine, only this process cannot use it
    // (yet). Read what can be read, keep changes in memory and retry storing them.
    if (fs::exists(path, ec)) {
        // Reading without locks is only safe when no other process is in the middle of a write.
        const int code = f.rc & 0xff;
        const bool locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        Failure ro;
        if (ReadOnly(s, path, false, ro) || (!locked && ReadOnly(s, path, true, ro))) {
            s.fileBacked = true;
            s.warnedMemory = false;
            s.failing = f.why;
            Log::Error(
                fmt::format("PlayerPrefs: {} cannot be written now ({}); its values were read, "
                            "changes are kept and retried",
                            path, f.why));
            return true;
        }
        Log::Error(
            fmt::format("PlayerPrefs: {} cannot be read now ({}); it is left as it is and this "
                        "run's changes are kept in memory only",
                        path, ro.why.empty() ? f.why : f.why + "; read-only: " + ro.why));
    } else {
        Log::Error(
            fmt::format("PlayerPrefs: cannot create {}: {}; this run's changes are kept in memory "
                        "only",
                        path, f.why));
    }
    s.path.clear();
    s.warnedMemory = true;  // said above
    return false;
}

bool PlayerPrefs::OpenReadOnly(const std::string& dataDir, std::string& error) {
    namespace fs = std::filesystem;
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Close();
    const std::string path = (fs::path(dataDir) / STORE_FILE).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = path + ": no store there";
        return false;
    }
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0) {
        error = path + " is empty (0 bytes)";
        return false;
    }
    Failure f;
    if (!ReadOnly(s, path, false, f)) {
        error = path + ": " + f.why;
        return false;
    }
    s.path = path;
    s.fileBacked = true;
    s.readOnly = true;
    return true;
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.pending.empty() && s.db) {
        // Last chance for waiting writes: the process is leaving, a longer wait is fine.
        sqlite3_busy_timeout(s.db, OPEN_BUSY_MS);
        TryStore(s, true);
    } else if (!s.pending.empty()) {
        TryStore(s, true);
    }
    if (!s.pending.empty())
        Log::Error(
            fmt::format("PlayerPrefs: {} change(s) could not be stored in {} ({}); the file keeps "
                        "its earlier values",
                        s.pending.size(), s.path, s.failing));
    if (s.db) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    Reset(s);
}

bool PlayerPrefs::IsOpen() {
    std::lock_guard lock(S().mutex);
    return S().fileBacked;
}

size_t PlayerPrefs::PendingWrites() {
    std::lock_guard lock(S().mutex);
    return S().pending.size();
}

bool PlayerPrefs::Flush() {
    std::lock_guard lock(S().mutex);
    return TryStore(S(), true);
}

const std::string& PlayerPrefs::StorePath() {
    return S().path;
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    std::lock_guard lock(S().mutex);
    Store& s = Ready();
    const Value* v = Find(s, key, TYPE_INT, "an integer");
    if (!v) return def;
    if (v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max()) {
        Mismatch(s, key, *v, "a 32-bit integer");
        return def;
    }
    return static_cast<int>(v->i);
}

int64_t PlayerPrefs::GetInt64(std::string_view key, int64_t def) {
    std::lock_guard lock(S().mutex);
    Store& s = Ready();
    const Value* v = Find(s, key, TYPE_INT, "an integer");
    return v ? v->i : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    std::lock_guard lock(S().mutex);
    Store& s = Ready();
    const Value* v = Find(s, key, TYPE_FLOAT, "a number");
    return v ? v->f : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(S().mutex);
    Store& s = Ready();
    const Value* v = Find(s, key, TYPE_STRING, "text");
    return v ? v->s : std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    SetInt64(key, value);
}

void PlayerPrefs::SetInt64(std::string_view key, int64_t value) {
    std::lock_guard lock(S().mutex);
    Value v;
    v.type = TYPE_INT;
    v.i = value;
    Write(Op{Op::Set, std::string(key), std::move(v)});
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(S().mutex);
    Value v;
    v.type = TYPE_FLOAT;
    v.f = value;
    Write(Op{Op::Set, std::string(key), std::move(v)});
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(S().mutex);
    Value v;
    v.type = TYPE_STRING;
    v.s = std::string(value);
    Write(Op{Op::Set, std::string(key), std::move(v)});
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(S().mutex);
    Store& s = Ready();
    return s.mirror.find(key) != s.mirror.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(S().mutex);
    Write(Op{Op::Delete, std::string(key), {}});
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(S().mutex);
    Write(Op{Op::DeleteAll, {}, {}});
}

void PlayerPrefs::Save() {
    std::lock_guard lock(S().mutex);
    Store& s = S();
    if (!s.fileBacked || s.readOnly) return;
    TryStore(s, true);
    if (!s.db) return;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // A reader in another process (`webline prefs`) can hold the WAL; a passive checkpoint still
    // moves what it can into the main file.
    if ((rc & 0xff) == SQLITE_BUSY)
        rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        Log::Error(fmt::format("PlayerPrefs: saving {} failed: {}", s.path, DbError(s.db)));
}

void PlayerPrefs::ForEach(
    const std::function<void(const std::string& key, Type, const std::string& text)>& fn) {
    std::vector<std::pair<std::string, Value>> rows;
    {
        std::lock_guard lock(S().mutex);
        Store& s = Ready();
        // Copied out so the callback may read or write the store.
        rows.assign(s.mirror.begin(), s.mirror.end());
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
