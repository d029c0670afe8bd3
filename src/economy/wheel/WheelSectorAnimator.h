#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/scenegraph/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class RectTransform;
class Text;
} // namespace cardroom::engine

namespace cardroom::economy {

// A sector's reveal and hide: its rectangle punches out and settles, then its text grows into place and fades
// in (0.7625 s with the defaults); the hide punches out and shrinks to nothing while the text fades (0.6125 s).
// Template values (defaults as below, sizes in canvas units): "textVisibleColor", "textHiddenColor",
// "textInitialSize", "textNormalSize", "sectorPunchSize", "sectorNormalSize", "punchDuration",
// "punchToNormalDuration", "textScaleDuration", "textColorAnimationDuration", "punchScaleEase",
// "punchToNormalScaleEase", "textScaleEase", "textColorEase"; ref "text" (the sector's label).
class WheelSectorAnimator : public ui::Behaviour {
public:
    // Each builds a new sequence; the text is put at its hidden look at once by Reveal.
    engine::Sequence Reveal();
    engine::Sequence Hide();
    // Shrinks the sector to nothing at once (where a reveal starts from).
    void PutHidden();

    float RevealDuration() const { return _punchDuration + _punchToNormalDuration + std::max(_textScaleDuration, _textColorAnimationDuration); }
    float HideDuration() const { return _punchToNormalDuration + std::max(_punchDuration, _textColorAnimationDuration); }

    void Configure(engine::ComponentBuildContext& context) override;

private:
    engine::Tween TextColorTo(engine::Color color, float duration) const;

    engine::RectTransform* _sector = nullptr;
    engine::RectTransform* _textRect = nullptr;
    engine::Text* _text = nullptr;
    engine::Color _textVisibleColor = engine::Color::White();
    engine::Color _textHiddenColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec2 _textInitialSize{180.0f, 60.0f};
    glm::vec2 _textNormalSize{180.0f, 50.0f};
    glm::vec2 _sectorPunchSize{190.0f, 136.0f};
    glm::vec2 _sectorNormalSize{164.0f, 136.0f};
    float _punchDuration = 0.4125f;
    float _punchToNormalDuration = 0.2f;
    float _textScaleDuration = 0.15f;
    float _textColorAnimationDuration = 0.125f;
    engine::Ease _punchScaleEase = engine::Ease::OutQuad;
    engine::Ease _punchToNormalScaleEase = engine::Ease::InQuad;
    engine::Ease _textScaleEase = engine::Ease::OutQuad;
    engine::Ease _textColorEase = engine::Ease::Linear;
};

} // namespace cardroom::economy
