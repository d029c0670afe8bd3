/*
 * Keeps the entries in a plain vector and searches it from the front, so that enumeration follows
 * the order of insertion.
 */
#include "match/RoomCatalogue.h"

#include <algorithm>

namespace cardroom::match {

void RoomCatalogue::Add(std::string type, RoomData data) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [&](const Entry& entry) { return entry.first == type; });
    if (found != _entries.end()) {
        found->second = std::move(data);
        return;
    }
    _entries.emplace_back(std::move(type), std::move(data));
}

// The pointer leads into the vector itself: a later Add of a new type or a Clear can leave it
// dangling.
const RoomData* RoomCatalogue::Find(std::string_view type) const {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [&](const Entry& entry) { return entry.first == type; });
    return found != _entries.end() ? &found->second : nullptr;
}

} // namespace cardroom::match
