#pragma once

#include <map>
#include <string>

namespace cardroom::engine {
class Node;
}

namespace cardroom::match {

// Where each player sits on the screen: user id to the node of that player's seat. The gameplay controller
// fills it whenever the players change; the table reads it to start a laid card's flight at its player's
// seat. The nodes belong to the scene; the map only points at them.
class PlayerTransformMap {
public:
    // Throws std::invalid_argument when `id` is mapped already.
    void Add(const std::string& id, engine::Node& transform);
    // Throws std::out_of_range ("There is no player transform with Id: <id>") for an id that is not mapped.
    engine::Node& Get(const std::string& id) const;
    bool Contains(const std::string& id) const { return _transforms.count(id) != 0; }
    void Clear() { _transforms.clear(); }
    std::size_t Count() const { return _transforms.size(); }

private:
    std::map<std::string, engine::Node*> _transforms;
};

} // namespace cardroom::match
