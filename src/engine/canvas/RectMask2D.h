#pragma once

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

// Clips the drawing of its subtree, and the taps on it, to its own rectangle (as an axis-aligned box on the
// screen).
class RectMask2D : public Component {};

} // namespace cardroom::engine
