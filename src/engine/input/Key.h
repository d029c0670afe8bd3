#pragma once

namespace cardroom::engine {

// A key of the keyboard, as far as the game reads the keyboard. Letters are their upper-case character
// (Key('T')); keys the game does not know arrive as Unknown and are not delivered.
enum class Key : int {
    Unknown = 0,
    Enter = 13,
    Escape = 27,
    Space = 32,
};

// The key of a letter or digit ('t' and 'T' are the same key).
constexpr Key KeyOf(char character) {
    if (character >= 'a' && character <= 'z') {
        character = static_cast<char>(character - 'a' + 'A');
    }
    return static_cast<Key>(character);
}

} // namespace cardroom::engine
