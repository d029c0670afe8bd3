#pragma once

// The dependency-injection container: an application context and scene contexts (parent: the application
// context), single instances bound to a class and its interfaces, eager or on first use, from an instance or
// a factory; Initialize() after wiring in binding order, Dispose() in reverse order when a context ends.

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"

namespace cardroom::platform {

using engine::ContainerError;
using engine::Context;
using engine::IDisposable;
using engine::IInitializable;
using engine::Inject;

} // namespace cardroom::platform
