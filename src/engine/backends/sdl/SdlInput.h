#pragma once

#include <glm/vec2.hpp>

union SDL_Event;

namespace cardroom::engine {

class InputSystem;

// Feeds one SDL mouse or touch event to the input system; false for other events. Mouse coordinates are
// window points (scaled by pointScale to drawable pixels), touches are fractions of the window. The mouse
// events SDL makes up from touches are skipped: the touches themselves are delivered.
bool TranslatePointerEvent(const SDL_Event& event, InputSystem& input, glm::vec2 drawableSize,
                           glm::vec2 pointScale);

// Feeds one SDL key press (not its repeats) to the input system; false for other events.
bool TranslateKeyEvent(const SDL_Event& event, InputSystem& input);

} // namespace cardroom::engine
