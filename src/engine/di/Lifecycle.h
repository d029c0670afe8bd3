#pragma once

namespace cardroom::engine {

// Contracts the container honours: Initialize() once after its context is wired, Dispose() when the context
// ends.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace cardroom::engine
