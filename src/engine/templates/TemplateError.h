#pragma once

#include <stdexcept>
#include <string>

namespace cardroom::engine {

// A view template that cannot be loaded or instantiated; the message names the template and the node path.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace cardroom::engine
