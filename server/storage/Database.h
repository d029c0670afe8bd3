#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace cardroom::server::storage {

// A failed SQLite call: the statement could not be prepared, a constraint failed, the file is unreadable.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database;

// One prepared statement in use. Values are bound by position (1-based) and always as parameters, never
// spliced into the SQL text. Resets itself when it goes out of scope, so the cached statement can be used
// again.
class Statement {
public:
    Statement(Database& database, sqlite3_stmt* statement);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    ~Statement();

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, bool value) { return Bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& Bind(int index, std::string_view value);
    Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
    Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
    Statement& BindNull(int index);
    template <class T> Statement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // Advances to the next row; false when there is none. Throws DatabaseError on failure.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    Database* _database;
    sqlite3_stmt* _statement;
};

// A SQLite connection with a cache of prepared statements. Used from the server's one thread only.
// Opening ":memory:" gives a private in-memory database (tests).
class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL without parameters (schema, pragmas). Throws DatabaseError.
    void Execute(std::string_view sql);
    // A cached prepared statement for `sql`.
    Statement Prepare(std::string_view sql);
    std::int64_t LastInsertId() const;
    int Changes() const;

    // The transaction depth: 0 outside any transaction.
    int TransactionDepth() const { return _depth; }

    const std::string& Path() const { return _path; }
    std::string LastError() const;

private:
    friend class Transaction;
    std::string _path;
    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
    int _depth = 0;
};

// All changes between construction and Commit() happen together or not at all. Nested transactions become
// savepoints, so an operation that opens its own transaction can run inside a larger one. Without Commit()
// the destructor rolls back (an exception on the way out leaves the database as it was).
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& _database;
    int _level;
    bool _done = false;
};

} // namespace cardroom::server::storage
