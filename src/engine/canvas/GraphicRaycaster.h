#pragma once

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

// Lets its canvas receive pointer events; disabling it lets taps pass through the layer.
class GraphicRaycaster : public Component {};

} // namespace cardroom::engine
