/*
 * Breaks styled runs into measured lines. LayoutText() cuts each run into words, stretches of
 * spaces and newlines, and feeds them in order to a LineBuilder, which decides where lines end.
 * Each ended line goes through Finish(), which trims, merges and measures it again, and Take()
 * closes the last line and adds up the block. Measuring happens in whole screen pixels, while
 * wrapping and positions use canvas units; Metrics converts between them.
 */
#include "engine/canvas/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ITextMeasurer.h"

namespace cardroom::engine {

namespace {

// Reads the length of a UTF-8 sequence from its first byte: 0xE2 shifted right by 4 is 0xE, so 3
// bytes. A stray continuation byte counts as 1, so a scan moves forward on malformed text too.
std::size_t CodepointLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;
}

// Measures at pixel sizes and divides by the scale to return canvas units. A scale of zero or less
// is replaced by 1, which keeps those divisions valid.
class Metrics {
public:
    Metrics(ITextMeasurer* measurer, float scale)
        : _measurer(measurer), _scale(scale > 0.0f ? scale : 1.0f) {}

    // Rounds to whole pixels with a minimum of 1: size 15 at scale 1.5 is 22.5 and becomes 23.
    int PixelSize(float size) const { return std::max(1, static_cast<int>(std::lround(size * _scale))); }
    float Width(const std::string& text, int px) const {
        if (_measurer != nullptr) {
            return _measurer->MeasureWidth(text, px) / _scale;
        }
        // The estimate counts code points, not bytes: three characters at 20 pixels and scale 2
        // give 0.55 * 20 * 3 / 2 = 16.5 units.
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); i += CodepointLength(static_cast<unsigned char>(text[i]))) {
            ++count;
        }
        return 0.55f * static_cast<float>(px) * static_cast<float>(count) / _scale;
    }
    float Height(int px) const {
        return (_measurer ? _measurer->LineHeight(px) : 1.17f * static_cast<float>(px)) / _scale;
    }
    float Ascent(int px) const {
        return (_measurer ? _measurer->Ascent(px) : 0.93f * static_cast<float>(px)) / _scale;
    }

private:
    ITextMeasurer* _measurer;
    float _scale;
};

struct Token {
    std::string text;
    // Points into the caller's runs, so a token must not outlive them; segments copy the colour
    // they need.
    const StyledRun* run;
    bool space;
};

class LineBuilder {
public:
    LineBuilder(const Metrics& metrics, float maxWidth, float lineSpacing)
        : _metrics(metrics), _maxWidth(maxWidth), _lineSpacing(lineSpacing) {}

    void Add(const Token& token) {
        const int px = _metrics.PixelSize(token.run->size);
        const float width = _metrics.Width(token.text, px);
        // Spaces at the start of a wrapped line are dropped, but those after a newline or at the
        // start of the text stay as indentation.
        if (token.space && _current.segments.empty() && !_lines.empty() && _wrapped) {
            return;
        }
        // Spaces do not cause a wrap, as Finish() trims them at the line's end. With a limit of
        // 100, a word of 40 after 70 units moves to the next line; a word of 120 also starts on a
        // fresh line and is then split.
        if (_maxWidth > 0.0f && !token.space && _current.width + width > _maxWidth) {
            if (!_current.segments.empty()) {
                EndLine(true);
            }
            if (width > _maxWidth) {
                AddBrokenWord(token, px);
                return;
            }
        }
        Append(token, px, width);
    }

    void SetEmptyLineSize(float size) {
        const int px = _metrics.PixelSize(size);
        _lastHeight = _metrics.Height(px);
        _lastAscent = _metrics.Ascent(px);
    }

    // The flag records whether the limit or a newline ended the line, which decides how Add()
    // treats the next spaces.
    void EndLine(bool wrapped) {
        Finish(_current);
        _lines.push_back(std::move(_current));
        _current = {};
        _wrapped = wrapped;
    }

    TextBlockLayout Take() {
        // Closing the open line gives even empty text one line, and text ending in a newline a
        // final empty line.
        EndLine(false);
        TextBlockLayout layout;
        for (auto& line : _lines) {
            layout.width = std::max(layout.width, line.width);
            layout.height += line.height;
        }
        layout.lines = std::move(_lines);
        return layout;
    }

private:
    void Append(const Token& token, int px, float width) {
        // The position and width are provisional, good enough for the wrap test; Finish() sets the
        // final ones.
        _current.segments.push_back({token.text, token.run->color, px, _current.width, width,
                                     _metrics.Ascent(px), _metrics.Height(px)});
        _current.width += width;
    }

    void AddBrokenWord(const Token& token, int px) {
        std::string piece;
        for (std::size_t i = 0; i < token.text.size();) {
            const std::size_t n = CodepointLength(static_cast<unsigned char>(token.text[i]));
            std::string next = piece + token.text.substr(i, n);
            // A piece holds at least one character, even one wider than the limit, so the loop
            // progresses. With characters 10 wide and a limit of 25, "abcde" becomes "ab", "cd"
            // and "e", and "e" stays on the open line for the next token to follow.
            if (!piece.empty() && _current.width + _metrics.Width(next, px) > _maxWidth) {
                Append({piece, token.run, false}, px, _metrics.Width(piece, px));
                EndLine(true);
                next = token.text.substr(i, n);
            }
            piece = std::move(next);
            i += n;
        }
        if (!piece.empty()) {
            Append({piece, token.run, false}, px, _metrics.Width(piece, px));
        }
    }

    // Merges neighbouring segments of one style (one texture each instead of one per word), drops trailing
    // spaces and sets the line's metrics.
    void Finish(TextLine& line) {
        // Trimming must come before merging: once spaces are joined to a word, this test no longer
        // finds them.
        while (!line.segments.empty() &&
               line.segments.back().text.find_first_not_of(' ') == std::string::npos) {
            line.segments.pop_back();
        }
        std::vector<TextSegment> merged;
        for (auto& segment : line.segments) {
            if (!merged.empty() && merged.back().color == segment.color &&
                merged.back().pixelSize == segment.pixelSize) {
                merged.back().text += segment.text;
            } else {
                merged.push_back(std::move(segment));
            }
        }
        float x = 0.0f;
        line.ascent = 0.0f;
        line.height = 0.0f;
        for (auto& segment : merged) {
            segment.x = x;
            // Merged text is measured as a whole, since its width need not equal the sum of its
            // words' widths.
            segment.width = _metrics.Width(segment.text, segment.pixelSize);
            x += segment.width;
            line.ascent = std::max(line.ascent, segment.ascent);
            line.height = std::max(line.height, segment.height);
        }
        // An empty line borrows the metrics of the line before it, or those from
        // SetEmptyLineSize() if it is the first.
        if (merged.empty()) {
            line.height = _lastHeight;
            line.ascent = _lastAscent;
        }
        // Stored before spacing is applied so that it does not compound: at height 20 and spacing
        // 1.5, a following empty line is 30 high, not 45.
        _lastHeight = line.height;
        _lastAscent = line.ascent;
        line.height *= _lineSpacing;
        line.width = x;
        line.segments = std::move(merged);
    }

    const Metrics& _metrics;
    float _maxWidth;
    float _lineSpacing;
    TextLine _current;
    std::vector<TextLine> _lines;
    bool _wrapped = false;
    float _lastHeight = 0.0f;
    float _lastAscent = 0.0f;
};

} // namespace

TextBlockLayout LayoutText(const std::vector<StyledRun>& runs, float maxWidth, float scaleFactor,
                           ITextMeasurer* measurer, float lineSpacing) {
    // The builder keeps a reference to this object, so it must be declared first.
    const Metrics metrics(measurer, scaleFactor);
    LineBuilder builder(metrics, maxWidth, lineSpacing);
    if (!runs.empty()) {
        // Empty lines before any text take the height of the text's first size.
        builder.SetEmptyLineSize(runs.front().size);
    }
    for (const auto& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                builder.EndLine(false);
                ++i;
                continue;
            }
            const bool space = c == ' ';
            std::size_t j = i;
            // Takes the longest stretch of spaces or non-spaces: "ab  cd" gives "ab", two spaces
            // and "cd". Tokens end with their run, so a word in two styles may wrap where the
            // style changes.
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) {
                ++j;
            }
            builder.Add({run.text.substr(i, j - i), &run, space});
            i = j;
        }
    }
    return builder.Take();
}

} // namespace cardroom::engine
