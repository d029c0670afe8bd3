#pragma once

#include <string_view>

#include "engine/templates/ComponentRegistry.h"
#include "engine/tween/Ease.h"

namespace cardroom::lobby {

// An ease named by a template value ("Linear", "OutQuad", "InOutQuad", ...), in the order of engine::Ease.
inline engine::Ease EaseValue(const engine::ComponentBuildContext& context, std::string_view key,
                              engine::Ease fallback) {
    return static_cast<engine::Ease>(context.Choice(
        key,
        {"Unset", "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InSine",
         "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack", "OutBounce"},
        static_cast<int>(fallback)));
}

} // namespace cardroom::lobby
