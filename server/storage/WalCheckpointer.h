#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace cardroom::server::storage {

class Database;

// Moves the database's checkpoints (copying the write-ahead log into the file, the only step that waits for
// the disk when commits are not synced one by one) off the game's thread: the game's connection stops
// checkpointing by itself, and a thread of its own with a connection of its own checkpoints every `interval`
// and once more when it stops. Commits stay where they are, in the game's transactions, so a balance and its
// ledger line still land together. Does nothing for an in-memory database.
class WalCheckpointer {
public:
    WalCheckpointer(Database& database, std::chrono::milliseconds interval);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Checkpoints done so far (tests).
    int Completed() const;

private:
    void Run();
    void CheckpointOnce();

    std::string _path;
    std::chrono::milliseconds _interval;
    sqlite3* _db = nullptr;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    int _completed = 0;
    std::thread _thread;
};

} // namespace cardroom::server::storage
