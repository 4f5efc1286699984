/*
 * Opens a connection to a PostgreSQL server or an SQLite file, chosen by the prefix of the
 * address, and runs statements on it behind one interface. Exec and Query both lead to the
 * backend's Run, which binds the parameters, executes, and copies result cells out as text or
 * null. The rows therefore stay usable after the statement or result they came from is released.
 * Failures come back as false or a null pointer, with the message in the error argument.
 */
#include "tools/backend/Database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <regex>
#include <unordered_map>

namespace tools {

namespace {

class SqliteDatabase : public Database {
  public:
    explicit SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    ~SqliteDatabase() override {
        // Finalizing comes first: a connection closed with statements still open lingers until
        // they are gone.
        for (auto& [sql, st] : statements_) sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }
    bool IsPostgres() const override { return false; }
    std::string Describe() const override { return "SQLite " + path_; }

  private:
    bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<Row>* rows,
             std::string& error) override {
        // A text of several statements (the schema) runs through exec; the rest are prepared.
        if (params.empty() && !rows) {
            char* msg = nullptr;
            if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
                error = msg ? msg : sqlite3_errmsg(db_);
                // SQLite allocated the message, so its own free releases it, after the copy into
                // `error`. A null pointer is accepted.
                sqlite3_free(msg);
                return false;
            }
            return true;
        }
        // Statements are kept prepared: the collector's insert runs once per line.
        sqlite3_stmt*& st = statements_[sql];
        // `st` refers to the map's slot, so a successful prepare fills the cache directly. A new
        // slot holds null, which marks the text as not yet prepared.
        if (!st && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            // Drops the slot that the lookup created; `st` dangles from here on.
            statements_.erase(sql);
            return false;
        }
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1, so params[0] binds at index 1.
            const int at = static_cast<int>(i) + 1;
            const SqlValue& v = params[i];
            switch (v.kind) {
                case SqlValue::Kind::Null:
                    sqlite3_bind_null(st, at);
                    break;
                case SqlValue::Kind::Text:
                    // The explicit length keeps embedded zero bytes, and SQLITE_TRANSIENT makes
                    // SQLite take its own copy.
                    sqlite3_bind_text(st, at, v.text.data(), static_cast<int>(v.text.size()),
                                      SQLITE_TRANSIENT);
                    break;
                case SqlValue::Kind::Int:
                    sqlite3_bind_int64(st, at, v.i);
                    break;
                case SqlValue::Kind::Real:
                    sqlite3_bind_double(st, at, v.d);
                    break;
            }
        }
        int rc;
        // Rows nobody asked for are still stepped over, so the statement runs to its end under
        // Exec too.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!rows) continue;
            Row row;
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    // The text is fetched before its length: fetching may convert a number to
                    // text, and the byte count then belongs to that form.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, c))));
                }
            }
            rows->push_back(std::move(row));
        }
        const bool ok = rc == SQLITE_DONE;
        if (!ok) error = sqlite3_errmsg(db_);
        // The reset makes the cached statement ready for its next run and ends its hold on the
        // database. Bindings survive a reset, so they are cleared separately.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }

    sqlite3* db_;
    std::string path_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

class PostgresDatabase : public Database {
  public:
    PostgresDatabase(PGconn* c, std::string where) : conn_(c), where_(std::move(where)) {}
    ~PostgresDatabase() override { PQfinish(conn_); }
    bool IsPostgres() const override { return true; }
    std::string Describe() const override { return "PostgreSQL " + where_; }

  private:
    // `?` placeholders become $1, $2, … (the statements here hold no `?` inside literals).
    static std::string Numbered(const std::string& sql) {
        // For example, `a = ? AND b = ?` comes out as `a = $1 AND b = $2`.
        std::string out;
        int n = 0;
        for (char c : sql) {
            if (c == '?')
                out += "$" + std::to_string(++n);
            else
                out += c;
        }
        return out;
    }

    bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<Row>* rows,
             std::string& error) override {
        // `texts` owns the characters that `values` points into. It gets its full size here,
        // because growing it later could move strings already pointed at.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i];
            switch (v.kind) {
                case SqlValue::Kind::Null:
                    // Skips the assignment after the switch, so the pointer stays null, which
                    // libpq sends as SQL NULL.
                    continue;
                case SqlValue::Kind::Text:
                    texts[i] = v.text;
                    break;
                case SqlValue::Kind::Int:
                    texts[i] = std::to_string(v.i);
                    break;
                case SqlValue::Kind::Real: {
                    char buf[64];
                    // Seventeen significant digits are enough for a double to survive the trip
                    // through text unchanged.
                    std::snprintf(buf, sizeof buf, "%.17g", v.d);
                    texts[i] = buf;
                    break;
                }
            }
            values[i] = texts[i].c_str();
        }
        // PQexec accepts several statements in one string and PQexecParams just one, so the schema
        // text needs the first path. The null type list leaves the server to infer parameter
        // types, and the final 0 asks for results as text.
        PGresult* r = params.empty() && !rows
                          ? PQexec(conn_, sql.c_str())
                          : PQexecParams(conn_, Numbered(sql).c_str(), static_cast<int>(params.size()),
                                         nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok) {
            error = PQresultErrorMessage(r);
            while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        } else if (rows && status == PGRES_TUPLES_OK) {
            const int n = PQntuples(r), m = PQnfields(r);
            for (int i = 0; i < n; ++i) {
                Row row;
                for (int c = 0; c < m; ++c) {
                    if (PQgetisnull(r, i, c))
                        row.emplace_back(std::nullopt);
                    else
                        row.emplace_back(
                            std::string(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c))));
                }
                rows->push_back(std::move(row));
            }
        }
        PQclear(r);
        return ok;
    }

    PGconn* conn_;
    std::string where_;
};

}  // namespace

std::unique_ptr<Database> Database::Open(const std::string& spec, std::string& error) {
    if (spec.rfind("postgres://", 0) == 0 || spec.rfind("postgresql://", 0) == 0) {
        PGconn* c = PQconnectdb(spec.c_str());
        // The address without its password, for messages.
        const std::string where = std::regex_replace(spec, std::regex("://([^:/@]*):[^@/]*@"), "://$1:***@");
        if (PQstatus(c) != CONNECTION_OK) {
            error = "cannot connect to " + where + ": " + PQerrorMessage(c);
            while (!error.empty() && error.back() == '\n') error.pop_back();
            // A failed connection still yields an object to free, and its message has to be read
            // before that.
            PQfinish(c);
            return nullptr;
        }
        // Replaces libpq's default handler, which prints server notices to stderr.
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        return std::make_unique<PostgresDatabase>(c, where);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(spec.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open normally still gives a handle that carries the message; null means it
        // could not be allocated. Closing accepts either.
        error = "cannot open " + spec + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A lock held by another connection is waited on for up to 5000 ms before the call fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    auto out = std::make_unique<SqliteDatabase>(db, spec);
    std::string e;
    // Having no parameters, this text can hold three statements. The synchronous and foreign key
    // settings belong to the connection, so they are made on each open.
    if (!out->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", e)) {
        error = spec + ": " + e;
        // Leaving here destroys `out`, which closes the connection.
        return nullptr;
    }
    return out;
}

}  // namespace tools
