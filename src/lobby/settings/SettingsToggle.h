#pragma once

#include <optional>

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Color.h"
#include "ui/widgets/BaseToggle.h"

namespace cardroom::engine {
class Image;
class RectTransform;
} // namespace cardroom::engine

namespace cardroom::lobby {

// A settings switch: its picture shows the on or the off sprite (tinted with the on or off colour where no
// sprite is given), and its knob, if it has one, stands at the right when on and at the left when off.
// Template: {"type": "SettingsToggle", "values": {"onSprite": "...", "offSprite": "...", "onColor": "#...",
// "offColor": "#...", "knobOffset": 34}, "refs": {"target": "Track", "knob": "Track/Knob"}} beside a Toggle.
class SettingsToggle : public ui::BaseToggle {
public:
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void UpdateView(bool isOn) override;
    void OnCreated() override;

private:
    std::optional<engine::Sprite> _onSprite;
    std::optional<engine::Sprite> _offSprite;
    engine::Color _onColor = engine::Color::White();
    engine::Color _offColor = engine::Color::White();
    float _knobOffset = 0.0f;
    engine::Image* _target = nullptr;
    engine::RectTransform* _knob = nullptr;
};

// A switch of the profile pop-up: a settings switch whose text is also tinted, "onTextColor" (white) or
// "offTextColor" (black); reference "text".
class ProfilePopupToggle final : public SettingsToggle {
public:
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void UpdateView(bool isOn) override;

private:
    engine::Color _onTextColor = engine::Color::White();
    engine::Color _offTextColor = engine::Color::Black();
    engine::Graphic* _text = nullptr;
};

} // namespace cardroom::lobby
