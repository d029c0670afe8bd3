/*
 * Resolves a controller type to its template address and throws for an unlisted type; the returned
 * reference must not outlive a Replace.
 */
#include "ui/ViewConfiguration.h"

#include <stdexcept>

namespace cardroom::ui {

const std::string& ViewConfiguration::Get(const std::string& controllerType) const {
    auto it = _viewPathByType.find(controllerType);
    if (it == _viewPathByType.end()) {
        throw std::invalid_argument("There is no view path for given " + controllerType + " type.");
    }
    return it->second;
}

} // namespace cardroom::ui
