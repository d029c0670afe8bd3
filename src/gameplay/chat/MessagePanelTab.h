#pragma once

#include <cstdint>

namespace cardroom::gameplay {

// The tabs of the message panel.
enum class MessagePanelTab : std::int32_t { Smileys = 0, Texts = 1 };

} // namespace cardroom::gameplay
