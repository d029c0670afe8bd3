/*
 * Builds the tween sequences that reveal and hide a sector by changing the size of its rectangle
 * and the colour of its label. Configure lays the template's values over the defaults and finds
 * the label in a deferred step. Reveal and Hide then hand a finished sequence to their caller,
 * both using TextColorTo for the fade. A sector without a label still gets the movement of its
 * rectangle.
 */
#include "economy/wheel/WheelSectorAnimator.h"

#include <algorithm>

#include "economy/wheel/WheelSector.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "ui/animation/EntryValues.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::economy {

namespace {

engine::Ease EaseOf(engine::ComponentBuildContext& context, const char* key, engine::Ease fallback) {
    if (!context.Has(key)) {
        return fallback;
    }
    const std::string name = context.String(key);
    const auto ease = engine::EaseFromName(name);
    if (!ease) {
        context.Fail(std::string("value '") + key + "' is no ease: " + name);
    }
    return *ease;
}

engine::Color ColorOf(glm::vec4 value) { return {value.x, value.y, value.z, value.w}; }
glm::vec4 VecOf(engine::Color color) { return {color.r, color.g, color.b, color.a}; }

} // namespace

void WheelSectorAnimator::Configure(engine::ComponentBuildContext& context) {
    // Each member is passed as its own default, so a key the template leaves out keeps the value
    // set in the class.
    _textVisibleColor = context.ColorValue("textVisibleColor", _textVisibleColor);
    _textHiddenColor = context.ColorValue("textHiddenColor", _textHiddenColor);
    _textInitialSize = context.Vec2("textInitialSize", _textInitialSize);
    _textNormalSize = context.Vec2("textNormalSize", _textNormalSize);
    _sectorPunchSize = context.Vec2("sectorPunchSize", _sectorPunchSize);
    _sectorNormalSize = context.Vec2("sectorNormalSize", _sectorNormalSize);
    _punchDuration = context.Float("punchDuration", _punchDuration);
    _punchToNormalDuration = context.Float("punchToNormalDuration", _punchToNormalDuration);
    _textScaleDuration = context.Float("textScaleDuration", _textScaleDuration);
    _textColorAnimationDuration = context.Float("textColorAnimationDuration", _textColorAnimationDuration);
    _punchScaleEase = EaseOf(context, "punchScaleEase", _punchScaleEase);
    _punchToNormalScaleEase = EaseOf(context, "punchToNormalScaleEase", _punchToNormalScaleEase);
    _textScaleEase = EaseOf(context, "textScaleEase", _textScaleEase);
    _textColorEase = EaseOf(context, "textColorEase", _textColorEase);
    _sector = &engine::RectTransform::Of(context.GetNode());
    context.Later([this](engine::ComponentBuildContext& later) {
        if (engine::Node* text = later.OptionalRef("text")) {
            // The rectangle and the text component are kept apart because the node may have the
            // first without the second; the code below tests them separately.
            _textRect = &engine::RectTransform::Of(*text);
            _text = text->GetComponent<engine::Text>();
        }
    });
}

// Blends from the label's colour to the given one as t runs from 0 to 1: from alpha 0 to alpha 1,
// t = 0.4 gives 0.4. Without a label it is a tween that only takes up its time.
engine::Tween WheelSectorAnimator::TextColorTo(engine::Color color, float duration) const {
    engine::Text* text = _text;
    // The id and the world are noted now because the text pointer may outlive its node; each step
    // looks the id up before it uses the pointer.
    engine::Node::Id id = text != nullptr ? text->GetNode().GetId() : 0;
    engine::World* world = text != nullptr ? &text->GetNode().GetWorld() : nullptr;
    // Shared by the two lambdas: what OnStart writes must be seen by the steps, which separate
    // copies would prevent.
    auto from = std::make_shared<glm::vec4>(0.0f);
    return engine::Tween::Value(0.0f, 1.0f, duration, [text, id, world, from, color](float t) {
               if (world == nullptr || world->FindById(id) == nullptr) {
                   return;
               }
               const glm::vec4 to = VecOf(color);
               text->SetColor(ColorOf(*from + (to - *from) * t));
           })
        .OnStart([text, from] {
            // The starting colour is read when the tween starts, not when it is built, so changes
            // made in between are taken into account.
            if (text != nullptr) {
                *from = VecOf(text->GetColor());
            }
        })
        .SetEase(_textColorEase);
}

void WheelSectorAnimator::PutHidden() {
    _sector->SetSizeDelta({0.0f, 0.0f});
    if (_text != nullptr) {
        _text->SetColor(_textHiddenColor);
    }
}

// The rectangle's tweens name only their targets, so it grows from whatever size it has; call
// PutHidden first to let it grow from nothing.
engine::Sequence WheelSectorAnimator::Reveal() {
    if (_textRect != nullptr) {
        // With the defaults the label's rectangle goes from 180 x 60 to 180 x 50.
        _textRect->SetSizeDelta(_textInitialSize);
    }
    if (_text != nullptr) {
        _text->SetColor(_textHiddenColor);
    }
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(ui::target_tweens::SizeDelta(*_sector, _sectorPunchSize, _punchDuration).SetEase(_punchScaleEase));
    sequence.Append(
        ui::target_tweens::SizeDelta(*_sector, _sectorNormalSize, _punchToNormalDuration).SetEase(_punchToNormalScaleEase));
    if (_textRect != nullptr) {
        sequence.Append(ui::target_tweens::SizeDelta(*_textRect, _textNormalSize, _textScaleDuration).SetEase(_textScaleEase));
        // Joined, so it runs beside the text's size tween: the pair lasts max(0.15, 0.125) = 0.15
        // s with the defaults. RevealDuration repeats this sum and must change with the sequence.
        sequence.Join(TextColorTo(_textVisibleColor, _textColorAnimationDuration));
    }
    return sequence;
}

engine::Sequence WheelSectorAnimator::Hide() {
    engine::Sequence sequence = engine::Sequence::Create();
    // The two durations trade places compared with Reveal: the punch takes 0.2 s and the shrinking
    // 0.4125 s by default, with the fade beside the latter. HideDuration counts on this order.
    sequence.Append(ui::target_tweens::SizeDelta(*_sector, _sectorPunchSize, _punchToNormalDuration).SetEase(_punchScaleEase));
    sequence.Append(ui::target_tweens::SizeDelta(*_sector, {0.0f, 0.0f}, _punchDuration).SetEase(_punchToNormalScaleEase));
    if (_text != nullptr) {
        sequence.Join(TextColorTo(_textHiddenColor, _textColorAnimationDuration));
    }
    WheelSector* sector = GetNode().GetComponent<WheelSector>();
    engine::Node::Id id = GetNode().GetId();
    engine::World* world = &GetNode().GetWorld();
    // The highlight goes only after the sector has shrunk, so the change of pictures is not seen.
    // The node is looked up first, since it may be destroyed before the sequence ends.
    sequence.AppendCallback([sector, id, world] {
        if (sector != nullptr && world->FindById(id) != nullptr) {
            sector->UnHighlight();
        }
    });
    return sequence;
}

} // namespace cardroom::economy
