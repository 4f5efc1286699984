#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "tools/backend/Database.h"

namespace tools {

// Everything the game's collector sends, kept in a database: one row per analytics or property
// line, each batch once. The console's figures are queries over it.
class EventStore {
  public:
    static constexpr int SCHEMA_VERSION = 1;
    static constexpr size_t MAX_LINES_PER_BATCH = 1000;

    struct Batch {
        std::string install;  // the sending installation's id
        std::string id;       // the batch's id, the same on every resend
        int64_t clockMs = 0;  // the sender's clock when it sent (days are counted on it)
        std::string body;     // a JSON array of analytics and property lines
    };
    enum class AddResult { Stored, Duplicate, Refused, Failed };

    // Opens (creating and migrating) the database; null with `error` when it cannot.
    static std::unique_ptr<EventStore> Open(const std::string& spec, std::string& error);

    // A refused batch (malformed, too large) stores nothing; `error` says which line and why.
    AddResult Add(const Batch& batch, std::string& error);

    // The console's views, as JSON documents.
    nlohmann::json Funnel();
    nlohmann::json LevelDetail(int level);
    nlohmann::json Ads();
    nlohmann::json Retention();
    nlohmann::json Totals();

    // Remote values set through the console (key → JSON value), and their history.
    nlohmann::json ConfigValues();
    nlohmann::json ConfigHistory();
    // Stores `value` (a JSON text already checked by the caller) for `key`, with a history row.
    bool SetConfigValue(const std::string& key, const std::string& valueJson, int64_t atMs,
                        std::string& error);
    bool DeleteConfigValue(const std::string& key, int64_t atMs, std::string& error);

    std::string Describe() const { return db_->Describe(); }

  private:
    explicit EventStore(std::unique_ptr<Database> db) : db_(std::move(db)) {}
    bool Migrate(std::string& error);
    std::vector<Database::Row> Rows(const std::string& sql, const std::vector<SqlValue>& params = {});

    std::unique_ptr<Database> db_;
    std::mutex mutex_;
};

}  // namespace tools
