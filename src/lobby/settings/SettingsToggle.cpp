/*
 * Draws a switch from its on or off value: a sprite or tint for the picture, a side for the knob
 * and, in the profile variant, a text colour. Template values are read during configuration, node
 * references in a later step, and the first drawing is made in OnCreated. The profile variant
 * calls the base version first and then adds its text.
 */
#include "lobby/settings/SettingsToggle.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::lobby {

void SettingsToggle::Configure(engine::ComponentBuildContext& context) {
    ui::BaseToggle::Configure(context);
    // A sprite that is not given stays an empty optional, which is what makes UpdateView fall back
    // to the tint.
    if (context.Has("onSprite")) {
        _onSprite = context.SpriteValue("onSprite");
    }
    if (context.Has("offSprite")) {
        _offSprite = context.SpriteValue("offSprite");
    }
    // Each current member value is passed as the default, so a value left out of the template
    // keeps its initializer.
    _onColor = context.ColorValue("onColor", _onColor);
    _offColor = context.ColorValue("offColor", _offColor);
    _knobOffset = context.Float("knobOffset", _knobOffset);
    context.Later([this](engine::ComponentBuildContext& later) {
        _target = later.OptionalRefComponent<engine::Image>("target");
        if (engine::Node* knob = later.OptionalRef("knob")) {
            _knob = &engine::RectTransform::Of(*knob);
        }
    });
}

void SettingsToggle::OnCreated() {
    ui::BaseToggle::OnCreated();
    // Draws the starting state, so that the picture and knob agree with the toggle before its
    // first change.
    if (_toggle != nullptr) {
        UpdateView(IsOn());
    }
}

void SettingsToggle::UpdateView(bool isOn) {
    if (_target != nullptr) {
        const auto& sprite = isOn ? _onSprite : _offSprite;
        // The fallback is decided for each state separately, so a switch may use a sprite for one
        // state and a tint for the other.
        if (sprite) {
            _target->SetSprite(*sprite);
        } else {
            _target->SetColor(isOn ? _onColor : _offColor);
        }
    }
    if (_knob != nullptr) {
        // With a knobOffset of 34 the knob stands at x 34 when on and -34 when off; its y is kept
        // from the layout.
        _knob->SetAnchoredPosition({isOn ? _knobOffset : -_knobOffset, _knob->AnchoredPosition().y});
    }
}

void ProfilePopupToggle::Configure(engine::ComponentBuildContext& context) {
    SettingsToggle::Configure(context);
    _onTextColor = context.ColorValue("onTextColor", _onTextColor);
    _offTextColor = context.ColorValue("offTextColor", _offTextColor);
    context.Later([this](engine::ComponentBuildContext& later) {
        _text = later.OptionalRefComponent<engine::Text>("text");
    });
}

void ProfilePopupToggle::UpdateView(bool isOn) {
    SettingsToggle::UpdateView(isOn);
    if (_text != nullptr) {
        _text->SetColor(isOn ? _onTextColor : _offTextColor);
    }
}

} // namespace cardroom::lobby
