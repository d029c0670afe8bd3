#pragma once

#include <string_view>

namespace cardroom::engine {

// Follows a '/'-separated path of names from `start`: `child(node, name)` gives the child of that name or
// nullptr. Empty steps are skipped, so "" and "/" name the start itself. Nullptr when a step is missing.
template <class T, class ChildByName> T* FollowPath(T* start, std::string_view path, ChildByName child) {
    T* node = start;
    while (!path.empty() && node != nullptr) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!step.empty()) {
            node = child(*node, step);
        }
    }
    return node;
}

} // namespace cardroom::engine
