/*
 * Splits a tagged string into runs of one colour and size. ParseRichText scans for angle brackets
 * and keeps the open colours and sizes on two separate stacks, whose tops style the text seen so
 * far. Text is held back from plainStart until a tag is understood, then flushed in the old style
 * before the stacks change. Append drops empty pieces and joins neighbours of equal style, so tags
 * that change nothing leave no extra runs.
 */
#include "engine/canvas/RichText.h"

#include <charconv>
#include <utility>

namespace cardroom::engine {

namespace {

bool HexByte(std::string_view text, std::uint8_t& out) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The parse must use up the whole text, otherwise "1g" would pass as 1. Callers hand over two
    // digits, so the value fits a byte.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return false;
    }
    out = static_cast<std::uint8_t>(value);
    return true;
}

void Append(std::vector<StyledRun>& runs, std::string_view text, const Color& color, float size) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && runs.back().color == color && runs.back().size == size) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color, size});
}

} // namespace

// Leaves out untouched on failure. Names must match exactly, so "Red" is not found, while hex
// digits may be in either case.
bool ParseColor(std::string_view text, Color& out) {
    static const std::pair<std::string_view, Color> kNames[] = {
        {"black", Color::Black()},         {"white", Color::White()},    {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},   {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    };
    // Strips one pair of surrounding quotes, as in color="red". The size check keeps a lone quote
    // from counting as a pair.
    if (!text.empty() && text.front() == '"' && text.back() == '"' && text.size() >= 2) {
        text = text.substr(1, text.size() - 2);
    }
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return false;
        }
        // Alpha starts at 255, so six digits give an opaque colour: #FF8000 becomes 255, 128, 0,
        // 255.
        std::uint8_t c[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            if (!HexByte(hex.substr(i * 2, 2), c[i])) {
                return false;
            }
        }
        out = Color::FromRgba8(c[0], c[1], c[2], c[3]);
        return true;
    }
    for (const auto& [name, color] : kNames) {
        if (name == text) {
            out = color;
            return true;
        }
    }
    return false;
}

std::vector<StyledRun> ParseRichText(std::string_view text, const Color& baseColor, float baseSize,
                                     bool richText) {
    std::vector<StyledRun> runs;
    if (!richText) {
        Append(runs, text, baseColor, baseSize);
        return runs;
    }
    // The base style sits at the bottom of each stack. Closing tags pop only above it, so back()
    // is always valid and a stray closing tag stays as text.
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    std::size_t pos = 0;
    std::size_t plainStart = 0;
    // Must run before a push or pop, since it styles the pending text with the current tops. In
    // "a<size=20>b</size>", "a" is flushed at the base size, then 20 is pushed, and "b" is flushed
    // at 20 before the pop.
    auto flush = [&](std::size_t end) {
        Append(runs, text.substr(plainStart, end - plainStart), colors.back(), sizes.back());
    };
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const std::size_t close = text.find('>', pos);
        // Without a closing bracket no further tag can be complete, so the rest is plain text for
        // the last flush.
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view tag = text.substr(pos + 1, close - pos - 1);
        bool understood = true;
        Color color;
        // A colour that doesn't parse falls through to the last branch, and the tag is kept as
        // text.
        if (tag.starts_with("color=") && ParseColor(tag.substr(6), color)) {
            flush(pos);
            colors.push_back(color);
        } else if (tag == "/color" && colors.size() > 1) {
            flush(pos);
            colors.pop_back();
        } else if (tag.starts_with("size=")) {
            float size = 0.0f;
            const std::string_view value = tag.substr(5);
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The whole value must be a positive number: "20px", "0" and "-5" leave the tag as
            // text.
            understood = ec == std::errc() && ptr == value.data() + value.size() && size > 0.0f;
            if (understood) {
                flush(pos);
                sizes.push_back(size);
            }
        } else if (tag == "/size" && sizes.size() > 1) {
            flush(pos);
            sizes.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
            // Removes the tag without changing the style, so "x<b>y" still ends up as the single
            // run "xy".
            flush(pos);
        } else {
            understood = false;
        }
        if (understood) {
            plainStart = close + 1;
            pos = close + 1;
        } else {
            // Moves past the bracket only and leaves plainStart alone, so the rejected text stays
            // pending. In "<<b>" the first bracket is kept and the real tag after it is still
            // found.
            pos += 1;
        }
    }
    flush(text.size());
    return runs;
}

} // namespace cardroom::engine
