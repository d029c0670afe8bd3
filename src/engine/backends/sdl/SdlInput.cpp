/*
 * Sorts SDL events into pointer and key calls on the input system. Both functions return whether
 * the event was of a kind they handle, not whether anything was delivered: a right click gives
 * true and no call. Pointer positions leave here in drawable pixels with y up from the bottom
 * edge, whichever device they came from.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/input/InputSystem.h"

namespace cardroom::engine {

namespace {

// The mask keeps the low 31 bits of SDL's 64-bit finger id, and the offset moves finger 0 to
// pointer 1 and finger 4 to pointer 5.
int TouchPointer(SDL_FingerID finger) {
    return 1 + static_cast<int>(finger & 0x7fffffff);
}

} // namespace

bool TranslatePointerEvent(const SDL_Event& event, InputSystem& input, glm::vec2 drawableSize,
                           glm::vec2 pointScale) {
    // SDL counts y down from the top, so the scaled y is taken from the drawable height. With a
    // scale of 2 and a height of 1200, the point (100, 50) becomes (200, 1100).
    auto mousePoint = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * pointScale.x,
                         drawableSize.y - static_cast<float>(y) * pointScale.y);
    };
    // The flip is done on the fraction, before scaling: (0.25, 0.25) on an 800x600 drawable
    // becomes (200, 450).
    auto touchPoint = [&](float x, float y) {
        return glm::vec2(x * drawableSize.x, (1.0f - y) * drawableSize.y);
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.PointerDown(InputSystem::kMousePointer, mousePoint(event.button.x, event.button.y));
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.PointerUp(InputSystem::kMousePointer, mousePoint(event.button.x, event.button.y));
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input.PointerMove(InputSystem::kMousePointer, mousePoint(event.motion.x, event.motion.y));
        }
        return true;
    case SDL_FINGERDOWN:
        input.PointerDown(TouchPointer(event.tfinger.fingerId), touchPoint(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        input.PointerMove(TouchPointer(event.tfinger.fingerId), touchPoint(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERUP:
        input.PointerUp(TouchPointer(event.tfinger.fingerId), touchPoint(event.tfinger.x, event.tfinger.y));
        return true;
    default:
        return false;
    }
}

bool TranslateKeyEvent(const SDL_Event& event, InputSystem& input) {
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    // A held key sends further SDL_KEYDOWN events. They count as handled but are not passed on, so
    // one press gives one KeyDown.
    if (event.key.repeat != 0) {
        return true;
    }
    const SDL_Keycode code = event.key.keysym.sym;
    Key key = Key::Unknown;
    if (code == SDLK_ESCAPE) {
        key = Key::Escape;
    } else if (code == SDLK_SPACE) {
        key = Key::Space;
    } else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
        key = Key::Enter;
    } else if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
        // SDL's codes for letters and digits are their ASCII values, lower case for letters, so
        // the cast loses nothing.
        key = KeyOf(static_cast<char>(code));
    }
    // Keys without a mapping are delivered too, as Key::Unknown.
    input.KeyDown(key);
    return true;
}

} // namespace cardroom::engine
