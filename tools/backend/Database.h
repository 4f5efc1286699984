#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// A bound statement parameter: text, a 64-bit integer, a number or null.
struct SqlValue {
    enum class Kind { Null, Text, Int, Real } kind = Kind::Null;
    std::string text;
    int64_t i = 0;
    double d = 0;

    SqlValue() = default;
    SqlValue(std::string s) : kind(Kind::Text), text(std::move(s)) {}
    SqlValue(const char* s) : kind(Kind::Text), text(s) {}
    SqlValue(int64_t v) : kind(Kind::Int), i(v) {}
    SqlValue(int v) : kind(Kind::Int), i(v) {}
    SqlValue(double v) : kind(Kind::Real), d(v) {}
    static SqlValue OrNull(const std::optional<std::string>& s) { return s ? SqlValue(*s) : SqlValue(); }
    static SqlValue OrNull(const std::optional<int64_t>& v) { return v ? SqlValue(*v) : SqlValue(); }
    static SqlValue OrNull(const std::optional<double>& v) { return v ? SqlValue(*v) : SqlValue(); }
};

// The small slice of SQL the backend needs, over SQLite or PostgreSQL. Statements use `?` for
// parameters in both (translated for PostgreSQL); values always travel bound, never spliced into
// the text. One connection, used under the caller's lock.
class Database {
  public:
    using Row = std::vector<std::optional<std::string>>;

    virtual ~Database() = default;
    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::string& error) {
        return Run(sql, params, nullptr, error);
    }
    bool Query(const std::string& sql, const std::vector<SqlValue>& params, std::vector<Row>& rows,
               std::string& error) {
        rows.clear();
        return Run(sql, params, &rows, error);
    }
    virtual bool IsPostgres() const = 0;
    // A description for logs that never includes a password.
    virtual std::string Describe() const = 0;

    bool Exec(const std::string& sql, std::string& error) { return Exec(sql, {}, error); }

    // "postgres://…" or "postgresql://…" opens PostgreSQL; anything else is an SQLite file path.
    static std::unique_ptr<Database> Open(const std::string& spec, std::string& error);

  protected:
    // Runs one statement (or, without parameters and rows, a text of several); rows when asked.
    virtual bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<Row>* rows,
                     std::string& error) = 0;
};

}  // namespace tools
