#pragma once

#include <optional>
#include <string>

namespace cardroom::platform {

// The persistent key-value store of the data directory. Values are strings; the store decides how they are
// kept on disk. Safe to use from the main thread; implementations document any other thread they allow.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
    virtual bool HasKey(const std::string& key) const { return GetString(key).has_value(); }
};

} // namespace cardroom::platform
