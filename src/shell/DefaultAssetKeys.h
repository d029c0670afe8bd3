/*
 * Compile-time string constants that keep the spelling of each catalogue key in one place, since a
 * changed letter here would name another entry.
 */
#pragma once

namespace cardroom::shell {

// Catalogue keys that code names directly.
struct DefaultAssetKeys {
    static constexpr const char* DECK_DATA = "CardData";
    static constexpr const char* CARD = "Card";
    static constexpr const char* SMILEYS_ATLAS_KEY = "Smileys";
    static constexpr const char* TEXTS_KEY = "TextMessages";
    static constexpr const char* SMILEY_MESSAGE = "MP_SmileyMessage";
    static constexpr const char* TEXT_MESSAGE = "MP_TextMessage";
};

} // namespace cardroom::shell
