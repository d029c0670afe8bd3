#pragma once

#include <glm/vec2.hpp>

namespace cardroom::engine {

// A picture the backend can draw. Backends subclass it with their own handle; the engine only knows its size.
class Texture {
public:
    virtual ~Texture() = default;
    virtual glm::ivec2 Size() const = 0;
};

} // namespace cardroom::engine
