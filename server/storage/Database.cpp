#include "server/storage/Database.h"

#include <sqlite3.h>

#include <utility>

namespace cardroom::server::storage {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

} // namespace

Statement::Statement(Database& database, sqlite3_stmt* statement)
    : _database(&database), _statement(statement) {
}

Statement::Statement(Statement&& other) noexcept
    : _database(other._database), _statement(std::exchange(other._statement, nullptr)) {
}

Statement::~Statement() {
    if (_statement) {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) {
        throw DatabaseError("bind: " + _database->LastError());
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    if (sqlite3_bind_text(_statement, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        throw DatabaseError("bind: " + _database->LastError());
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(_statement, index) != SQLITE_OK) {
        throw DatabaseError("bind: " + _database->LastError());
    }
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw DatabaseError(std::string("step: ") + sqlite3_errstr(rc) + " (" + _database->LastError() + ")");
}

void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    if (!text) {
        return {};
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) : _path(path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("open " + path + ": " + message);
    }
    sqlite3_busy_timeout(_db, 2000);
    Execute("PRAGMA foreign_keys = ON");
    if (path != ":memory:") {
        // One writer (this process); WAL keeps a crash from corrupting the file and makes commits cheap.
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = NORMAL");
    }
}

Database::~Database() {
    for (auto& [sql, statement] : _statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(_db);
}

void Database::Execute(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("execute: " + message);
    }
}

Statement Database::Prepare(std::string_view sql) {
    std::string key(sql);
    auto it = _statements.find(key);
    if (it == _statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(_db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            Fail(_db, "prepare");
        }
        it = _statements.emplace(std::move(key), statement).first;
    }
    return Statement(*this, it->second);
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(_db);
}

int Database::Changes() const {
    return sqlite3_changes(_db);
}

std::string Database::LastError() const {
    return _db ? sqlite3_errmsg(_db) : "no connection";
}

Transaction::Transaction(Database& database) : _database(database), _level(database._depth) {
    if (_level == 0) {
        _database.Execute("BEGIN IMMEDIATE");
    } else {
        _database.Execute("SAVEPOINT sp" + std::to_string(_level));
    }
    ++_database._depth;
}

Transaction::~Transaction() {
    if (_done) {
        return;
    }
    --_database._depth;
    try {
        if (_level == 0) {
            _database.Execute("ROLLBACK");
        } else {
            const std::string name = "sp" + std::to_string(_level);
            _database.Execute("ROLLBACK TO " + name);
            _database.Execute("RELEASE " + name);
        }
    } catch (const DatabaseError&) {
        // A rollback that fails leaves SQLite to roll back on its own; nothing more can be done here.
    }
}

void Transaction::Commit() {
    if (_done) {
        return;
    }
    if (_level == 0) {
        _database.Execute("COMMIT");
    } else {
        _database.Execute("RELEASE sp" + std::to_string(_level));
    }
    _done = true;
    --_database._depth;
}

} // namespace cardroom::server::storage
