#pragma once

#include <string_view>

namespace cardroom::engine {

// Font metrics of the backend's UI font, at a pixel size. Texts lay themselves out with it, so the engine and
// the rasteriser agree on every width.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Advance width in pixels of a UTF-8 string without line breaks.
    virtual float MeasureWidth(std::string_view utf8, int pixelSize) = 0;
    // Distance between baselines, and the height above the baseline.
    virtual float LineHeight(int pixelSize) = 0;
    virtual float Ascent(int pixelSize) = 0;
};

} // namespace cardroom::engine
