#include "database.h"

#include <sqlite3.h>

#include "core/private_files.h"

namespace zentlow_service {

namespace {

// sqlite3_errmsg reports the connection's most recent error, so this must run before any other
// call on the connection.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw DatabaseError(what + ": " + sqlite3_errmsg(db));
}

void check(sqlite3* db, int result, const char* what) {
  if (result != SQLITE_OK) {
    fail(db, what);
  }
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) : db_(db), statement_(nullptr) {
  // On failure the SQL text itself prefixes the message, which shows which statement did not
  // compile.
  check(db_, sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr), sql);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

// The moved-from statement is left null, and finalizing null does nothing, so only one destructor
// releases the statement.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), statement_(other.statement_) {
  other.statement_ = nullptr;
}

void Statement::bind(int index, std::int64_t value) {
  check(db_, sqlite3_bind_int64(statement_, index, value), "bind");
}

void Statement::bind(int index, double value) {
  check(db_, sqlite3_bind_double(statement_, index, value), "bind");
}

void Statement::bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary string built by the const char*
  // overload may be destroyed right after binding.
  check(db_,
        sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8),
        "bind");
}

void Statement::bind(int index, const Blob& value) {
  check(db_,
        sqlite3_bind_blob64(statement_, index, value.bytes.data(), value.bytes.size(),
                            SQLITE_TRANSIENT),
        "bind");
}

void Statement::bind(int index, std::nullopt_t) {
  check(db_, sqlite3_bind_null(statement_, index), "bind");
}

bool Statement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) {
    return true;
  }
  if (result != SQLITE_DONE) {
    fail(db_, "step");
  }
  return false;
}

void Statement::reset() {
  // Clearing the bindings sets every parameter back to null, so values bound for one run do not
  // carry over into the next.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const {
  // The blob accessor also serves text and keeps embedded zero bytes of stored files.
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  // Called after the blob pointer because SQLite reports the size of the value in the form that
  // was last fetched.
  const int size = sqlite3_column_bytes(statement_, column);
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

nlohmann::json Statement::value(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
      return integer(column);
    case SQLITE_FLOAT:
      return real(column);
    case SQLITE_NULL:
      return nullptr;
    // BLOB columns also land here and come back as text holding their raw bytes.
    default:
      return text(column);
  }
}

Session::Session(std::mutex& mutex, sqlite3* db) : lock_(mutex), db_(db) {}

void Session::execute_script(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw DatabaseError(text);
  }
}

std::int64_t Session::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

int Session::changes() const { return sqlite3_changes(db_); }

Transaction::Transaction(Session& session) : session_(session) {
  // IMMEDIATE takes the write lock at the start, so a busy database fails at begin rather than
  // partway through the work.
  session_.execute_script("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      session_.execute_script("ROLLBACK");
    } catch (const DatabaseError&) {
      // The failure that got us here is the one worth reporting.
    }
  }
}

void Transaction::commit() {
  session_.execute_script("COMMIT");
  // Set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
  done_ = true;
}

Database::Database(const std::string& path) {
  // SQLite gives its journal the database file's rights.
  zt::platform::prepare_private_file(path);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even on failure, and that handle must still be
    // closed; a null handle means none could be allocated.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + path + ": " + message);
  }
  // A report run may read while the server writes.
  sqlite3_busy_timeout(db_, 5000);
  // WAL with NORMAL sync stays consistent on a crash and saves an fsync per exchange.
  session().execute_script(
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Database::~Database() { sqlite3_close(db_); }

}  // namespace zentlow_service
