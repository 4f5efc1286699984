/*
 * Stores batches of analytics lines in a SQL database, once per installation and batch id, and
 * computes the console's reports from them with aggregate queries. Open connects and brings the
 * schema up to date before handing the store out. Add checks a whole batch and then writes it in
 * one transaction, pulling commonly queried parameters into columns of their own. The reports and
 * the configuration methods share the one connection under `mutex_`, and the reports turn text
 * cells back into numbers as they build JSON.
 */
#include "tools/backend/EventStore.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tools {

using nlohmann::json;

namespace {

// Each step takes the schema from version i to i + 1; `{id}` is the dialect's auto-numbered key.
const char* const MIGRATIONS[] = {
    R"(CREATE TABLE batches (
         install TEXT NOT NULL, batch TEXT NOT NULL, received_ms BIGINT NOT NULL, lines INTEGER NOT NULL,
         PRIMARY KEY (install, batch));
       CREATE TABLE events (
         install TEXT NOT NULL, batch TEXT NOT NULL, seq INTEGER NOT NULL, day BIGINT NOT NULL,
         kind TEXT NOT NULL, name TEXT NOT NULL,
         level INTEGER, method TEXT, pass TEXT, time_spent INTEGER, x DOUBLE PRECISION, y DOUBLE PRECISION,
         format TEXT, placement TEXT, source TEXT, value DOUBLE PRECISION, text_value TEXT,
         params TEXT NOT NULL,
         PRIMARY KEY (install, batch, seq));
       CREATE INDEX events_by_name ON events (name, level);
       CREATE INDEX events_by_install ON events (install, day);
       CREATE TABLE config_values (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_ms BIGINT NOT NULL);
       CREATE TABLE config_history (
         id {id}, at_ms BIGINT NOT NULL, key TEXT NOT NULL, old_value TEXT, new_value TEXT);)",
};

// Finds the first [key, value] pair with this key. Text is returned as it is, other values as
// their JSON text, so 3 becomes "3". A null value gives the same result as a missing key.
std::optional<std::string> Param(const json& params, const char* key) {
    for (const json& p : params)
        if (p.is_array() && p.size() == 2 && p[0] == key) {
            if (p[1].is_string()) return p[1].get<std::string>();
            if (p[1].is_null()) return std::nullopt;
            return p[1].dump();
        }
    return std::nullopt;
}

// Converts only when the entire text is a finite number: "12" gives 12, "12s" gives nothing. An
// integer target drops the fraction, so "7.9" becomes 7.
template <typename T>
std::optional<T> Number(const std::optional<std::string>& s) {
    if (!s || s->empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s->c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        // Checked before the cast, because converting a double outside the integer's range is
        // undefined. The limit lies just inside 2^63, about 9.22e18.
        if (v < -9.2e18 || v > 9.2e18) return std::nullopt;
        return static_cast<T>(std::trunc(v));
    }
    return static_cast<T>(v);
}

// For cells read back from the database: NULL becomes 0, which is also what a SUM over no rows
// ends up as.
int64_t Int(const std::optional<std::string>& s) {
    return s ? std::strtoll(s->c_str(), nullptr, 10) : 0;
}
double Real(const std::optional<std::string>& s) {
    return s ? std::strtod(s->c_str(), nullptr) : 0;
}

// Interpolates between the two nearest ranks. For 10, 20, 40 and q = 0.9 the position is 1.8, so
// the result is 20 + 20 * 0.8 = 36. The vector is taken by value, so sorting leaves the caller's
// order alone.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at)), hi = static_cast<size_t>(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

}  // namespace

std::unique_ptr<EventStore> EventStore::Open(const std::string& spec, std::string& error) {
    auto db = Database::Open(spec, error);
    if (!db) return nullptr;
    std::unique_ptr<EventStore> store(new EventStore(std::move(db)));
    // On failure the store is destroyed together with its connection, so callers don't get one
    // with a half-known schema.
    if (!store->Migrate(error)) return nullptr;
    return store;
}

// Reads the stored version and applies the missing steps one at a time. `e` collects the bare
// database message, and `error` gets it with the database's description in front.
bool EventStore::Migrate(std::string& error) {
    std::string e;
    if (!db_->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", e)) {
        error = db_->Describe() + ": " + e;
        return false;
    }
    std::vector<Database::Row> rows;
    if (!db_->Query("SELECT version FROM schema_version", {}, rows, e)) {
        error = db_->Describe() + ": " + e;
        return false;
    }
    // A new database has the version table but no row in it, which counts as version 0.
    int version = rows.empty() ? 0 : static_cast<int>(Int(rows[0][0]));
    // Stops before any step runs, leaving a newer schema as it is.
    if (version > SCHEMA_VERSION) {
        error = db_->Describe() + ": schema version " + std::to_string(version) +
                " is newer than this backend (" + std::to_string(SCHEMA_VERSION) + ")";
        return false;
    }
    // Both forms number the row themselves when an insert leaves `id` out, as the config_history
    // inserts do.
    const std::string id = db_->IsPostgres() ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY";
    // Each step has its own transaction, so a failure keeps the steps already committed and the
    // next open resumes from there.
    for (; version < SCHEMA_VERSION; ++version) {
        std::string ddl = MIGRATIONS[version];
        for (size_t at; (at = ddl.find("{id}")) != std::string::npos;) ddl.replace(at, 4, id);
        // The schema text passes no parameters, which lets it hold several statements. Deleting
        // before inserting keeps a single version row, and sharing the transaction keeps that row
        // in step with the tables.
        const bool ok = db_->Exec("BEGIN", e) && db_->Exec(ddl, e) &&
                        db_->Exec("DELETE FROM schema_version", e) &&
                        db_->Exec("INSERT INTO schema_version (version) VALUES (?)", {version + 1}, e) &&
                        db_->Exec("COMMIT", e);
        if (!ok) {
            std::string ignored;
            // The rollback reports into a separate string, so the message of the step that failed
            // survives.
            db_->Exec("ROLLBACK", ignored);
            error = db_->Describe() + ": migrating to schema " + std::to_string(version + 1) + ": " + e;
            return false;
        }
    }
    return true;
}

// Refused means the batch itself is unacceptable, Failed that the database could not take it, and
// Duplicate that it is already stored.
EventStore::AddResult EventStore::Add(const Batch& b, std::string& error) {
    if (b.install.empty() || b.install.size() > 128 || b.id.empty() || b.id.size() > 128) {
        error = "the batch needs an installation id and a batch id of 1-128 characters";
        return AddResult::Refused;
    }
    json lines = json::parse(b.body, nullptr, false);
    if (lines.is_discarded() || !lines.is_array()) {
        error = "the body is not a JSON array of analytics lines";
        return AddResult::Refused;
    }
    if (lines.size() > MAX_LINES_PER_BATCH) {
        error = "the batch has " + std::to_string(lines.size()) + " lines; at most " +
                std::to_string(MAX_LINES_PER_BATCH) + " are taken at once";
        return AddResult::Refused;
    }
    // The entire batch is checked before anything is written, so one bad line refuses all of it.
    // The insert loop can then read these fields without testing them again.
    for (size_t i = 0; i < lines.size(); ++i) {
        const json& l = lines[i];
        const auto where = "line " + std::to_string(i) + ": ";
        if (!l.is_object() || !l.contains("kind") || !l["kind"].is_string()) {
            error = where + "expected an object with a \"kind\"";
            return AddResult::Refused;
        }
        const std::string kind = l["kind"];
        if (kind != "analytics" && kind != "property") continue;  // other records are not counted
        if (!l.contains("name") || !l["name"].is_string() || l["name"].get<std::string>().size() > 200) {
            error = where + "\"name\" missing or not a text of at most 200 characters";
            return AddResult::Refused;
        }
        if (kind == "analytics" && (!l.contains("params") || !l["params"].is_array())) {
            error = where + "\"params\" missing or not an array";
            return AddResult::Refused;
        }
        if (kind == "property" && (!l.contains("value") || !l["value"].is_string())) {
            error = where + "\"value\" missing or not a text";
            return AddResult::Refused;
        }
    }

    // Parsing and checking use no shared state, so the lock is held for the database work alone.
    std::lock_guard lock(mutex_);
    std::string e;
    std::vector<Database::Row> seen;
    if (!db_->Exec("BEGIN", e) ||
        !db_->Query("SELECT 1 FROM batches WHERE install = ? AND batch = ?", {b.install, b.id}, seen, e)) {
        std::string ignored;
        db_->Exec("ROLLBACK", ignored);
        error = e;
        return AddResult::Failed;
    }
    // A batch sent again after a lost answer is recognised here, and its events are not counted
    // twice.
    if (!seen.empty()) {
        db_->Exec("ROLLBACK", e);
        return AddResult::Duplicate;
    }
    // Rounds down for times before 1970 as well: -1 ms gives day -1, where plain division would
    // give 0.
    const int64_t day = b.clockMs >= 0 ? b.clockMs / 86400000 : -((-b.clockMs + 86399999) / 86400000);
    // `lines` is the size of the batch as sent, including records of other kinds that get no event
    // row.
    bool ok = db_->Exec("INSERT INTO batches (install, batch, received_ms, lines) VALUES (?, ?, ?, ?)",
                        {b.install, b.id, b.clockMs, static_cast<int64_t>(lines.size())}, e);
    // The text stays the same for each line, which lets the SQLite backend reuse one prepared
    // statement.
    static const std::string insert =
        "INSERT INTO events (install, batch, seq, day, kind, name, level, method, pass, time_spent, x, y, "
        "format, placement, source, value, text_value, params) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The loop ends at the first failed insert. `i` also serves as `seq`, so skipped records leave
    // gaps in the numbering but the key stays unique within the batch.
    for (size_t i = 0; ok && i < lines.size(); ++i) {
        const json& l = lines[i];
        const std::string kind = l["kind"];
        if (kind != "analytics" && kind != "property") continue;
        // A property has no parameters, so its level, method and similar columns all become NULL.
        const json params = kind == "analytics" ? l["params"] : json::array();
        // A property's text goes to text_value unchanged and to the numeric column if it parses as
        // a number. An analytics line fills these two from its "value" and "name" parameters.
        const auto value = kind == "property" ? std::optional<std::string>(l["value"].get<std::string>())
                                              : Param(params, "value");
        ok = db_->Exec(
            insert,
            {b.install, b.id, static_cast<int64_t>(i), day, kind, l["name"].get<std::string>(),
             SqlValue::OrNull(Number<int64_t>(Param(params, "level"))),
             SqlValue::OrNull(Param(params, "method")), SqlValue::OrNull(Param(params, "pass")),
             SqlValue::OrNull(Number<int64_t>(Param(params, "time_spent"))),
             SqlValue::OrNull(Number<double>(Param(params, "x_position"))),
             SqlValue::OrNull(Number<double>(Param(params, "y_position"))),
             SqlValue::OrNull(Param(params, "ad_format")), SqlValue::OrNull(Param(params, "placement")),
             SqlValue::OrNull(Param(params, "ad_source")), SqlValue::OrNull(Number<double>(value)),
             SqlValue::OrNull(kind == "property" ? value : Param(params, "name")), params.dump()},
            e);
    }
    // A failed commit is rolled back like a failed insert. No batch row remains, so the same batch
    // can be sent again.
    if (!ok || !db_->Exec("COMMIT", e)) {
        std::string ignored;
        db_->Exec("ROLLBACK", ignored);
        error = e;
        return AddResult::Failed;
    }
    return AddResult::Stored;
}

// Expects the caller to hold `mutex_`, since it takes no lock itself. A failed query gives no
// rows, so callers test for an empty result before reading the first one.
std::vector<Database::Row> EventStore::Rows(const std::string& sql, const std::vector<SqlValue>& params) {
    std::vector<Database::Row> rows;
    std::string e;
    if (!db_->Query(sql, params, rows, e)) rows.clear();
    return rows;
}

// Players are distinct installations among the events, so a batch without a stored event adds to
// the batch count alone.
json EventStore::Totals() {
    std::lock_guard lock(mutex_);
    auto r = Rows("SELECT COUNT(*), COUNT(DISTINCT install) FROM events");
    auto b = Rows("SELECT COUNT(*) FROM batches");
    return {{"events", r.empty() ? 0 : Int(r[0][0])},
            {"players", r.empty() ? 0 : Int(r[0][1])},
            {"batches", b.empty() ? 0 : Int(b[0][0])}};
}

// Merges three queries by level. `started` and `won` count installations, so winning a level twice
// adds one. `stopped` places a player once: someone who started levels 1 to 3 and then replayed 1
// counts at 3.
json EventStore::Funnel() {
    std::lock_guard lock(mutex_);
    std::map<int64_t, json> levels;
    // Creates the entry with zeros on first use, so a level that appears in just one of the
    // queries still has every field.
    auto at = [&](int64_t level) -> json& {
        json& l = levels[level];
        if (l.is_null()) l = {{"level", level}, {"started", 0}, {"won", 0}, {"stopped", 0}};
        return l;
    };
    for (auto& r :
         Rows("SELECT level, COUNT(DISTINCT install) FROM events WHERE name = 'level_start' AND level "
              "IS NOT NULL GROUP BY level"))
        at(Int(r[0]))["started"] = Int(r[1]);
    for (auto& r :
         Rows("SELECT level, COUNT(DISTINCT install) FROM events WHERE name = 'level_end' AND pass = "
              "'True' AND level IS NOT NULL GROUP BY level"))
        at(Int(r[0]))["won"] = Int(r[1]);
    // Where each player's play ends: the highest level they started.
    for (auto& r :
         Rows("SELECT top, COUNT(*) FROM (SELECT install, MAX(level) AS top FROM events WHERE name = "
              "'level_start' AND level IS NOT NULL GROUP BY install) t GROUP BY top"))
        at(Int(r[0]))["stopped"] = Int(r[1]);
    // The map is ordered by key, so the levels come out in ascending order.
    json out = json::array();
    for (auto& [level, l] : levels) out.push_back(l);
    return out;
}

json EventStore::LevelDetail(int level) {
    std::lock_guard lock(mutex_);
    json out = {{"level", level}};
    auto ends = Rows(
        "SELECT COUNT(*), SUM(CASE WHEN pass = 'True' THEN 1 ELSE 0 END) FROM events WHERE name = "
        "'level_end' AND level = ?",
        {level});
    // The aggregate gives a row even when nothing matches, with NULL for the sum, which reads as
    // 0. The empty test covers a query that failed.
    const int64_t played = ends.empty() ? 0 : Int(ends[0][0]), won = ends.empty() ? 0 : Int(ends[0][1]);
    out["plays"] = played;
    out["wins"] = won;
    out["winRate"] = played > 0 ? static_cast<double>(won) / static_cast<double>(played) : 0.0;
    // A death's cause is the method of the level's failure (the first death) or of a lost end.
    json causes = json::object();
    // Failures without a method share one NULL group, reported as Unknown.
    for (auto& r :
         Rows("SELECT method, COUNT(*) FROM events WHERE name = 'level_failed' AND level = ? GROUP BY "
              "method ORDER BY COUNT(*) DESC",
              {level}))
        causes[r[0].value_or("Unknown")] = Int(r[1]);
    out["deaths"] = causes;
    // Times of wins and losses go in together, and rows without a time are left out. With no times
    // at all both percentiles are 0.
    std::vector<double> times;
    for (auto& r :
         Rows("SELECT time_spent FROM events WHERE name = 'level_end' AND level = ? AND time_spent IS "
              "NOT NULL",
              {level}))
        times.push_back(Real(r[0]));
    out["timeMedian"] = Percentile(times, 0.5);
    out["timeP90"] = Percentile(times, 0.9);
    // Every death past the first of a play came after a revive.
    auto dies = Rows("SELECT COUNT(*) FROM events WHERE name = 'player_die' AND level = ?", {level});
    auto fails = Rows("SELECT COUNT(*) FROM events WHERE name = 'level_failed' AND level = ?", {level});
    const int64_t d = dies.empty() ? 0 : Int(dies[0][0]), f = fails.empty() ? 0 : Int(fails[0][0]);
    // With 12 deaths and 10 failures this gives 2. The floor at 0 covers data where failures
    // outnumber deaths.
    out["revives"] = std::max<int64_t>(0, d - f);
    json points = json::array();
    // At most 5000 points are returned. Without an ordering, the database decides which ones.
    for (auto& r :
         Rows("SELECT x, y FROM events WHERE name = 'player_die' AND level = ? AND x IS NOT NULL AND y "
              "IS NOT NULL LIMIT 5000",
              {level}))
        points.push_back({Real(r[0]), Real(r[1])});
    out["deathPoints"] = points;
    return out;
}

// Impressions are grouped by format, placement and source, with a missing label shown as empty
// text and a missing value adding nothing to the revenue.
json EventStore::Ads() {
    std::lock_guard lock(mutex_);
    json impressions = json::array();
    for (auto& r : Rows("SELECT format, placement, source, COUNT(*), SUM(value) FROM events WHERE name = "
                        "'ad_impression' GROUP BY format, placement, source ORDER BY COUNT(*) DESC"))
        impressions.push_back({{"format", r[0].value_or("")},
                               {"placement", r[1].value_or("")},
                               {"network", r[2].value_or("")},
                               {"impressions", Int(r[3])},
                               {"revenue", Real(r[4])}});
    // Fill: shows that succeeded among the shows the game asked for, per format.
    static const std::pair<const char*, const char*> formats[] = {
        {"interstitial", "inter"}, {"rewarded", "rewarded"}, {"aoa", "aoa"}};
    json fill = json::array();
    for (auto [format, prefix] : formats) {
        const std::string asked =
            std::string("will_show_") + (std::string(format) == "interstitial" ? "interstitial" : format);
        const std::string shown = std::string(prefix) + "_show_success";
        auto a = Rows("SELECT COUNT(*) FROM events WHERE name = ?", {asked});
        auto s = Rows("SELECT COUNT(*) FROM events WHERE name = ?", {shown});
        const int64_t na = a.empty() ? 0 : Int(a[0][0]), ns = s.empty() ? 0 : Int(s[0][0]);
        // Nine shown of ten asked gives 0.9 and 0.1. More shown than asked is held at 1 and 0, and
        // with nothing asked both rates are 0.
        fill.push_back(
            {{"format", format},
             {"requested", na},
             {"shown", ns},
             {"fillRate", na > 0 ? std::min(1.0, static_cast<double>(ns) / static_cast<double>(na)) : 0.0},
             {"failureRate",
              na > 0 ? std::max(0.0, 1.0 - static_cast<double>(ns) / static_cast<double>(na)) : 0.0}});
    }
    return {{"impressions", impressions}, {"fill", fill}};
}

// Groups players by the first day they were seen and counts how many were active exactly one and
// seven days later. The join yields a row per player and active day. A CASE that does not match
// gives NULL, which COUNT skips.
json EventStore::Retention() {
    std::lock_guard lock(mutex_);
    json out = json::array();
    // A cohort younger than a day or a week cannot have come back yet: its rate is unknown, not 0.
    auto last = Rows("SELECT MAX(day) FROM events");
    // "Now" is the latest day in the data, not the system clock.
    const int64_t lastDay = last.empty() ? 0 : Int(last[0][0]);
    for (auto& r : Rows("WITH f AS (SELECT install, MIN(day) AS d0 FROM events GROUP BY install), "
                        "a AS (SELECT DISTINCT install, day FROM events) "
                        "SELECT f.d0, COUNT(DISTINCT f.install), "
                        "COUNT(DISTINCT CASE WHEN a.day = f.d0 + 1 THEN f.install END), "
                        "COUNT(DISTINCT CASE WHEN a.day = f.d0 + 7 THEN f.install END) "
                        "FROM f JOIN a ON a.install = f.install GROUP BY f.d0 ORDER BY f.d0")) {
        const int64_t size = Int(r[1]), d0 = Int(r[0]);
        auto rate = [&](int64_t back, int after) -> json {
            // With the last day at 100, a cohort from day 95 has a day-1 rate, since 96 has
            // passed, but a null day-7 rate, since 102 has not.
            if (d0 + after > lastDay) return nullptr;
            return size ? static_cast<double>(back) / static_cast<double>(size) : 0.0;
        };
        out.push_back({{"day", d0},
                       {"players", size},
                       {"day1", Int(r[2])},
                       {"day7", Int(r[3])},
                       {"day1Rate", rate(Int(r[2]), 1)},
                       {"day7Rate", rate(Int(r[3]), 7)}});
    }
    return out;
}

json EventStore::ConfigValues() {
    std::lock_guard lock(mutex_);
    json out = json::object();
    for (auto& r : Rows("SELECT key, value FROM config_values ORDER BY key")) {
        // Values are stored as JSON text. One that does not parse is left out instead of failing
        // the whole list.
        json v = json::parse(r[1].value_or("null"), nullptr, false);
        if (!v.is_discarded()) out[r[0].value_or("")] = v;
    }
    return out;
}

json EventStore::ConfigHistory() {
    std::lock_guard lock(mutex_);
    json out = json::array();
    // The newest 200 changes, ordered by id, so changes made in the same millisecond keep their
    // order. A null `old` marks a key that had no value before, and a null `new` marks a deletion.
    for (auto& r :
         Rows("SELECT at_ms, key, old_value, new_value FROM config_history ORDER BY id DESC LIMIT 200"))
        out.push_back({{"atMs", Int(r[0])},
                       {"key", r[1].value_or("")},
                       {"old", r[2] ? json::parse(*r[2], nullptr, false) : json()},
                       {"new", r[3] ? json::parse(*r[3], nullptr, false) : json()}});
    return out;
}

// Writes the value and its history entry in one transaction, so neither appears without the other.
// The JSON text is stored as given; ConfigValues skips text it cannot parse.
bool EventStore::SetConfigValue(const std::string& key, const std::string& valueJson, int64_t atMs,
                                std::string& error) {
    std::lock_guard lock(mutex_);
    // Read under the same lock as the write, so no other call on this store can change the value
    // in between.
    auto old = Rows("SELECT value FROM config_values WHERE key = ?", {key});
    const SqlValue before = old.empty() ? SqlValue() : SqlValue::OrNull(old[0][0]);
    std::string e;
    // An existing key takes the update branch, where `excluded` names the row the insert proposed.
    // The chain stops at the first failure, and the rollback below undoes what came before it.
    const bool ok =
        db_->Exec("BEGIN", e) &&
        db_->Exec(
            "INSERT INTO config_values (key, value, updated_ms) VALUES (?, ?, ?) ON CONFLICT (key) DO UPDATE "
            "SET value = excluded.value, updated_ms = excluded.updated_ms",
            {key, valueJson, atMs}, e) &&
        db_->Exec("INSERT INTO config_history (at_ms, key, old_value, new_value) VALUES (?, ?, ?, ?)",
                  {atMs, key, before, valueJson}, e) &&
        db_->Exec("COMMIT", e);
    if (!ok) {
        std::string ignored;
        db_->Exec("ROLLBACK", ignored);
        error = e;
    }
    return ok;
}

bool EventStore::DeleteConfigValue(const std::string& key, int64_t atMs, std::string& error) {
    std::lock_guard lock(mutex_);
    auto old = Rows("SELECT value FROM config_values WHERE key = ?", {key});
    // With no stored value there is nothing to remove, so the call succeeds without a history
    // entry.
    if (old.empty()) return true;
    std::string e;
    // The history entry keeps the removed value as the old one and NULL as the new one, and it
    // commits together with the deletion.
    const bool ok =
        db_->Exec("BEGIN", e) && db_->Exec("DELETE FROM config_values WHERE key = ?", {key}, e) &&
        db_->Exec("INSERT INTO config_history (at_ms, key, old_value, new_value) VALUES (?, ?, ?, ?)",
                  {atMs, key, SqlValue::OrNull(old[0][0]), SqlValue()}, e) &&
        db_->Exec("COMMIT", e);
    if (!ok) {
        std::string ignored;
        db_->Exec("ROLLBACK", ignored);
        error = e;
    }
    return ok;
}

}  // namespace tools
