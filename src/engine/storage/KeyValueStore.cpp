/*
 * Keeps string-keyed values in one JSON object in memory and mirrors that object to a file. The
 * constructor loads the file once; from then on reads are served from memory, and a change
 * rewrites the complete file through SaveLocked before the setter returns. One mutex covers both
 * the values and the writing, so the file is written in the order the changes were made. _values
 * stays a JSON object throughout, which the insertion in Set relies on.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"

#include <system_error>

namespace cardroom::engine {

KeyValueStore::KeyValueStore(std::filesystem::path file) : _file(std::move(file)) {
    // Load takes no lock: no other thread can reach the store while it is being constructed.
    Load();
}

std::filesystem::path KeyValueStore::BadPathFor(const std::filesystem::path& file) {
    std::filesystem::path bad = file;
    // Appends to the whole name, so preferences.json becomes preferences.json.bad;
    // replace_extension would drop the .json.
    bad += ".bad";
    return bad;
}

void KeyValueStore::Load() {
    std::error_code ec;
    const auto leftover = AtomicFile::TemporaryPathFor(_file);
    if (std::filesystem::exists(leftover, ec)) {
        // An interrupted write: the file itself still holds the last complete state.
        Log::Warning("Key-value store: discarding " + leftover.string() + " left by an interrupted write");
        std::filesystem::remove(leftover, ec);
    }
    if (!std::filesystem::exists(_file, ec)) {
        return;
    }
    std::string error;
    auto text = AtomicFile::Read(_file, &error);
    std::optional<json::Value> parsed;
    if (text) {
        parsed = json::ParseText(*text, &error);
        // Valid JSON of another kind, such as [1, 2], is handled like a parse error, because Set
        // could not insert a string key into it.
        if (parsed && !parsed->is_object()) {
            error = "expected a JSON object, got " + std::string(parsed->type_name());
            parsed.reset();
        }
    }
    if (parsed) {
        _values = std::move(*parsed);
        return;
    }
    const auto bad = BadPathFor(_file);
    std::filesystem::rename(_file, bad, ec);
    Log::Error("Key-value store " + _file.string() + " is unreadable (" + error + "); kept as " +
               bad.string() + (ec ? " failed: " + ec.message() : std::string()) + ", starting empty");
}

std::optional<std::string> KeyValueStore::GetString(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool KeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.contains(key);
}

std::optional<long long> KeyValueStore::GetInt(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // The test is on the stored type, not the amount: 2.5 and 2.0 both read as none.
    if (it == _values.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<long long>();
}

std::optional<double> KeyValueStore::GetFloat(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // Integers pass too, so 5 stored by SetInt reads here as 5.0.
    if (it == _values.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
void KeyValueStore::SetInt(const std::string& key, long long value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(const std::string& key, double value) {
    Set(key, value);
}

void KeyValueStore::Set(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // Setting an equal value again costs no disk write.
    if (it != _values.end() && *it == value) {
        return;
    }
    _values[key] = std::move(value);
    SaveLocked();
}

void KeyValueStore::Remove(const std::string& key) {
    std::lock_guard lock(_mutex);
    if (_values.erase(key) != 0) {
        SaveLocked();
    }
}

void KeyValueStore::RemoveAll() {
    std::lock_guard lock(_mutex);
    if (!_values.empty()) {
        // Assigns an empty object explicitly, since a default-constructed json value is null and
        // would be saved as such.
        _values = nlohmann::json::object();
        SaveLocked();
    }
}

void KeyValueStore::SetBeforeReplaceForTesting(AtomicFile::BeforeReplace hook) {
    std::lock_guard lock(_mutex);
    _beforeReplace = std::move(hook);
}

// The caller must already hold _mutex, which is not recursive, so locking here would deadlock. The
// test hook runs under it as well and must not call back into this store.
void KeyValueStore::SaveLocked() {
    std::string error;
    // Bytes that are not valid UTF-8 are written as U+FFFD; the default handler would throw here,
    // after _values had already changed.
    const std::string text = _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!AtomicFile::Write(_file, text, &error, _beforeReplace)) {
        Log::Error("Key-value store: the change is kept for this run only: " + error);
    }
}

} // namespace cardroom::engine
