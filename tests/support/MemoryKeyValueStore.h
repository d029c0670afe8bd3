/*
 * Keeps the stored strings in a public map, so a test can fill or inspect them directly and they
 * vanish with the object.
 */
#pragma once

#include "platform/KeyValueStore.h"

#include <map>

namespace cardroom::tests {

class MemoryKeyValueStore : public platform::IKeyValueStore {
public:
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = values.find(key);
        // A stored empty string is still returned as a value; only a missing key gives nullopt.
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    void Remove(const std::string& key) override { values.erase(key); }

    std::map<std::string, std::string> values;
};

} // namespace cardroom::tests
