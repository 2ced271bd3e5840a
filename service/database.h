#pragma once
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zentlow_service {

struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Raw bytes stored as a BLOB rather than as text.
struct Blob {
  const std::string& bytes;
};

// One prepared statement; steps through its result rows.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  void bind(int index, std::int64_t value);
  void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
  void bind(int index, double value);
  void bind(int index, const std::string& value);
  void bind(int index, const char* value) { bind(index, std::string(value)); }
  void bind(int index, const Blob& value);
  void bind(int index, std::nullopt_t);
  template <typename T>
  void bind(int index, const std::optional<T>& value) {
    if (value) {
      bind(index, *value);
    } else {
      bind(index, std::nullopt);
    }
  }

  template <typename... Args>
  void bind_all(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
  }

  // Advances to the next row; false when there is none.
  bool step();
  // Makes the statement ready to run again with new values.
  void reset();

  bool is_null(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  // The column as JSON of its stored type: integer, real, text or null.
  nlohmann::json value(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

// Exclusive use of the connection for as long as it lives.
class Session {
 public:
  Session(std::mutex& mutex, sqlite3* db);

  template <typename... Args>
  Statement query(const char* sql, const Args&... args) {
    Statement statement(db_, sql);
    statement.bind_all(args...);
    return statement;
  }

  // Runs a statement that returns no rows.
  template <typename... Args>
  void run(const char* sql, const Args&... args) {
    auto statement = query(sql, args...);
    while (statement.step()) {
    }
  }

  // Column 0 of the first row (std::string or std::int64_t); nothing when there is no row
  // or the value is null.
  template <typename T, typename... Args>
  std::optional<T> first(const char* sql, const Args&... args) {
    auto statement = query(sql, args...);
    if (!statement.step() || statement.is_null(0)) {
      return std::nullopt;
    }
    if constexpr (std::is_same_v<T, std::string>) {
      return statement.text(0);
    } else {
      return statement.integer(0);
    }
  }

  // Every row, turned into a value by `read`.
  template <typename Read, typename... Args>
  auto rows(Read read, const char* sql, const Args&... args) {
    auto statement = query(sql, args...);
    std::vector<decltype(read(statement))> values;
    while (statement.step()) {
      values.push_back(read(statement));
    }
    return values;
  }

  // Every row as a JSON object with a member per column, named by `names` in column order.
  template <typename... Args>
  nlohmann::json objects(const std::vector<const char*>& names, const char* sql,
                         const Args&... args) {
    auto statement = query(sql, args...);
    nlohmann::json rows = nlohmann::json::array();
    while (statement.step()) {
      nlohmann::json row = nlohmann::json::object();
      for (std::size_t column = 0; column < names.size(); ++column) {
        row[names[column]] = statement.value(static_cast<int>(column));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void execute_script(const char* sql);
  std::int64_t last_insert_id() const;
  int changes() const;

 private:
  std::unique_lock<std::mutex> lock_;
  sqlite3* db_;
};

// Commits on commit(), rolls back when left without it.
class Transaction {
 public:
  explicit Transaction(Session& session);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Session& session_;
  bool done_ = false;
};

// The one SQLite connection of the service. Requests come from many server threads, so
// every use goes through a Session, which holds the connection's mutex.
class Database {
 public:
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Session session() { return Session(mutex_, db_); }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace zentlow_service
