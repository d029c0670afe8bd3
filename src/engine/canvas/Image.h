#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/render/Sprite.h"

namespace cardroom::engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite stretched over the node's rectangle (plain colour without a sprite). Filled images show only the
// part given by the fill amount: from the left (or right) edge, the bottom (or top) edge, or a clockwise
// sweep around the centre starting at the top.
class Image : public Graphic {
public:
    // Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top,
    // 3 left.
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    void Draw(CanvasDrawContext& context) const override;
    std::optional<glm::vec2> PreferredSize(ITextMeasurer* measurer, float scaleFactor) const override;

private:
    void DrawRadial(CanvasDrawContext& context, const CanvasRect& rect, const glm::vec4& uvRect) const;

    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

// A whole texture (or the part of it in uvRect) over the node's rectangle: downloaded pictures.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    // x, y, width, height in texture fractions, y down.
    glm::vec4 UvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 uvRect) { _uvRect = uvRect; }

    void Draw(CanvasDrawContext& context) const override;

private:
    std::shared_ptr<Texture> _texture;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace cardroom::engine
