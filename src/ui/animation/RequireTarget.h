#pragma once

#include <stdexcept>
#include <string>

namespace cardroom::ui {

// An entry used without its target is a contract violation of the animator that holds it.
template <class T> T& RequireTarget(T* target, const char* entry) {
    if (target == nullptr) {
        throw std::logic_error(std::string(entry) + " has no target.");
    }
    return *target;
}

} // namespace cardroom::ui
