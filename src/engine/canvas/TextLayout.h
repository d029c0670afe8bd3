#pragma once

#include <string>
#include <vector>

#include "engine/canvas/RichText.h"

namespace cardroom::engine {

class ITextMeasurer;

// A piece of one line in one style, positioned in canvas units from the line's left edge.
struct TextSegment {
    std::string text;
    Color color;
    // The size it is rasterised at, in screen pixels.
    int pixelSize = 0;
    float x = 0.0f;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
};

struct TextLine {
    std::vector<TextSegment> segments;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
};

struct TextBlockLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// Breaks styled runs into lines: at '\n', and with a positive maxWidth at spaces (a word longer than a line
// is broken between characters). Sizes are canvas units; texts are measured at size x scaleFactor pixels.
// Without a measurer widths are estimated.
TextBlockLayout LayoutText(const std::vector<StyledRun>& runs, float maxWidth, float scaleFactor,
                           ITextMeasurer* measurer, float lineSpacing = 1.0f);

} // namespace cardroom::engine
