#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scenegraph/Color.h"

namespace cardroom::engine {

// A stretch of text in one colour and size.
struct StyledRun {
    std::string text;
    Color color;
    float size = 0.0f;
};

// Splits rich text into runs. Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (black, blue,
// green, grey, orange, red, white, yellow, ...) with </color>, and <size=N> with </size>; they nest. <b>, <i>
// and their closings are removed. Anything else that looks like a tag stays as text. With `richText` false
// the whole string is one run.
std::vector<StyledRun> ParseRichText(std::string_view text, const Color& baseColor, float baseSize,
                                     bool richText = true);

// A colour from "#RRGGBB", "#RRGGBBAA" or a name; false when the text is none of these.
bool ParseColor(std::string_view text, Color& out);

} // namespace cardroom::engine
