/*
 * Maps user ids to seat nodes and throws on a duplicate or unknown id.
 */
#include "match/PlayerTransformMap.h"

#include <stdexcept>

namespace cardroom::match {

void PlayerTransformMap::Add(const std::string& id, engine::Node& transform) {
    // emplace leaves an existing entry untouched, so after the throw the id still points to its
    // first node.
    if (!_transforms.emplace(id, &transform).second) {
        throw std::invalid_argument("A player transform with Id: " + id + " has already been added.");
    }
}

engine::Node& PlayerTransformMap::Get(const std::string& id) const {
    auto found = _transforms.find(id);
    if (found == _transforms.end()) {
        throw std::out_of_range("There is no player transform with Id: " + id);
    }
    return *found->second;
}

} // namespace cardroom::match
