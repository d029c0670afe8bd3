#pragma once

#include "platform/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/storage/AtomicFile.h"

namespace cardroom::engine {

// The persistent key-value store: one JSON object of values in a file of the data directory. Every change is
// written through at once, atomically (see AtomicFile), so a crash or a power cut leaves either the previous
// values or the new ones on the disk.
//
// A file that cannot be read as a JSON object is logged, kept aside as "<file>.bad" for inspection and
// replaced by an empty store; a temporary file left behind by an interrupted write is discarded. A write that
// fails is logged and the value stays in memory for the rest of the run. Thread-safe.
class KeyValueStore final : public platform::IKeyValueStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    // The store kept in `file` (usually DataDirectory::Path() / kFileName). The file is read now and created
    // on the first change.
    explicit KeyValueStore(std::filesystem::path file);

    std::optional<std::string> GetString(const std::string& key) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
    bool HasKey(const std::string& key) const override;

    // Numbers are kept as JSON numbers; a value of another kind reads as none.
    std::optional<long long> GetInt(const std::string& key) const;
    void SetInt(const std::string& key, long long value);
    std::optional<double> GetFloat(const std::string& key) const;
    void SetFloat(const std::string& key, double value);

    void RemoveAll();

    const std::filesystem::path& File() const { return _file; }
    // "<file>.bad": where an unreadable file was moved.
    static std::filesystem::path BadPathFor(const std::filesystem::path& file);

    // Runs between the flush of a write's temporary file and its rename (tests interrupt writes there).
    void SetBeforeReplaceForTesting(AtomicFile::BeforeReplace hook);

private:
    void Load();
    void Set(const std::string& key, nlohmann::json value);
    void SaveLocked();

    std::filesystem::path _file;
    mutable std::mutex _mutex;
    nlohmann::json _values = nlohmann::json::object();
    AtomicFile::BeforeReplace _beforeReplace;
};

} // namespace cardroom::engine
