#pragma once

#include "engine/runtime/MainThreadDispatcher.h"

namespace cardroom::tests {

// Runs what providers and observers posted until nothing is left.
inline void DrainAll(engine::MainThreadDispatcher& dispatcher) {
    for (int i = 0; i < 100 && dispatcher.Drain() > 0; ++i) {
    }
}

} // namespace cardroom::tests
