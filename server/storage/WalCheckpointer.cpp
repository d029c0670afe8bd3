#include "server/storage/WalCheckpointer.h"

#include "engine/log/Log.h"
#include "server/storage/Database.h"

#include <sqlite3.h>

namespace cardroom::server::storage {

WalCheckpointer::WalCheckpointer(Database& database, std::chrono::milliseconds interval)
    : _path(database.Path()), _interval(interval) {
    if (_path == ":memory:") {
        return;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        engine::Log::Warning("Database: no checkpoint thread (" +
                             std::string(_db ? sqlite3_errmsg(_db) : "") +
                             "); the game's connection keeps checkpointing");
        sqlite3_close(_db);
        _db = nullptr;
        return;
    }
    sqlite3_busy_timeout(_db, 2000);
    // A connection that has read nothing yet does not know the file is in WAL mode and would checkpoint
    // nothing; this reads the header (and is a no-op on a file already in WAL mode).
    if (sqlite3_exec(_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::Warning(std::string("Database: no checkpoint thread (") + sqlite3_errmsg(_db) +
                             "); the game's connection keeps checkpointing");
        sqlite3_close(_db);
        _db = nullptr;
        return;
    }
    database.Execute("PRAGMA wal_autocheckpoint = 0");
    _thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    if (_thread.joinable()) {
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    sqlite3_close(_db);
}

int WalCheckpointer::Completed() const {
    const std::lock_guard lock(_mutex);
    return _completed;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _wake.wait_for(lock, _interval, [this] { return _stopping; });
        lock.unlock();
        CheckpointOnce();
        lock.lock();
        ++_completed;
    }
}

void WalCheckpointer::CheckpointOnce() {
    // Passive: copies what no reader still needs and never blocks the game's writer.
    int logFrames = 0;
    int copiedFrames = 0;
    const int result =
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        engine::Log::Warning(std::string("Database checkpoint: ") + sqlite3_errmsg(_db));
    }
}

} // namespace cardroom::server::storage
