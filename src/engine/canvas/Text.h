#pragma once

#include <string>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/TextLayout.h"

namespace cardroom::engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// UTF-8 text in the UI font inside the node's rectangle: aligned, wrapped at the rectangle's width when
// wrapping is on, with rich-text colour and size tags. Lines that do not fit vertically overflow.
class Text : public Graphic {
public:
    Text() { SetRaycastTarget(false); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool RichText() const { return _richText; }
    void SetRichText(bool richText) { _richText = richText; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    // The laid-out lines for the current rectangle and screen scale (cached until something changes).
    const TextBlockLayout& Layout(ITextMeasurer* measurer, float scaleFactor) const;

    void Draw(CanvasDrawContext& context) const override;
    // The unwrapped size of the text.
    std::optional<glm::vec2> PreferredSize(ITextMeasurer* measurer, float scaleFactor) const override;

private:
    std::string _text;
    float _fontSize = 32.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
    float _lineSpacing = 1.0f;

    struct CacheKey {
        std::string text;
        float fontSize = 0;
        float width = 0;
        float scale = 0;
        float lineSpacing = 0;
        bool wrap = false;
        bool richText = false;
        Color color;
        ITextMeasurer* measurer = nullptr;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey _cacheKey;
    mutable TextBlockLayout _cache;
    mutable bool _cached = false;
    mutable CacheKey _preferredKey;
    mutable glm::vec2 _preferred{0.0f};
    mutable bool _preferredCached = false;
};

} // namespace cardroom::engine
