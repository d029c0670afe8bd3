/*
 * Derives a player's initials and disc colour from the name's text, with no state kept. Initials
 * walks the decoded characters, while the colour comes from the raw bytes, so the same name in
 * another letter case may get another colour.
 */
#include "ui/widgets/DefaultAvatar.h"

#include "engine/render/Utf8.h"

#include <cstdint>

namespace cardroom::ui {

namespace {

char32_t Capital(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') {
        return cp - 0x20;
    }
    if (cp >= 0x0430 && cp <= 0x044F) { // а .. я
        return cp - 0x20;
    }
    if (cp >= 0x0450 && cp <= 0x045F) { // ѐ .. џ (ё among them)
        // This block lies 0x50 above its capitals: ё (0x0451) becomes Ё (0x0401).
        return cp - 0x50;
    }
    return cp;
}

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == 0xA0;
}

} // namespace

std::string DefaultAvatar::Initials(std::string_view name) {
    std::string initials;
    int letters = 0;
    bool atWordStart = true;
    for (std::size_t at = 0; at < name.size() && letters < 2;) {
        const auto [cp, length] = engine::utf8::Decode(name, at);
        // Advances before the checks, because both continue paths skip the rest of the body.
        at += length;
        if (cp == engine::utf8::INVALID) {
            continue; // not part of the name as the player sees it
        }
        if (IsSpace(cp)) {
            atWordStart = true;
            continue;
        }
        if (atWordStart) {
            engine::utf8::Append(Capital(cp), initials);
            ++letters;
            atWordStart = false;
        }
    }
    return initials;
}

int DefaultAvatar::ColourIndex(std::string_view name) {
    // FNV-1a over the bytes: fixed across runs and machines.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast a byte above 0x7F could be negative, and the hash would depend on the
        // platform's char.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(hash % COLOUR_COUNT);
}

std::string DefaultAvatar::SpriteKey(std::string_view name) {
    return "Seats/Avatar/" + std::to_string(ColourIndex(name));
}

} // namespace cardroom::ui
