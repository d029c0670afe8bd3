#pragma once

#include "match/records/RoomData.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cardroom::match {

// The room catalogue: one RoomData per room type, enumerated in the order the entries were added (the lobby
// lays out its table-size buttons in that order).
class RoomCatalogue {
public:
    using Entry = std::pair<std::string, RoomData>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Adds `type`, or replaces its data where it is already present (keeping its place).
    void Add(std::string type, RoomData data);
    void Clear() { _entries.clear(); }

    // The entry of `type`, or null.
    const RoomData* Find(std::string_view type) const;
    bool Contains(std::string_view type) const { return Find(type) != nullptr; }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

} // namespace cardroom::match
