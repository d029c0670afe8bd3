/*
 * Shows the chat panel's two contents and their tab toggles. A toggle turns a tap into a state
 * change, repaints itself and raises its event; the panel passes those events on and leaves it to
 * the listener to swap the content. SetContent is the one place where a content is activated, its
 * counterpart hidden and the scroll view pointed at it. The references are resolved in the Later
 * callbacks, which must have run before the panel's other methods are used.
 */
#include "gameplay/chat/MessagePanel.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/scenegraph/Node.h"

#include <algorithm>

namespace cardroom::gameplay {

void MessagePanelToggle::Configure(engine::ComponentBuildContext& context) {
    _onColor = context.ColorValue("onColor", _onColor);
    _offColor = context.ColorValue("offColor", _offColor);
    _iconActiveColor = context.ColorValue("iconActiveColor", _iconActiveColor);
    _iconPassiveColor = context.ColorValue("iconPassiveColor", _iconPassiveColor);
    // Both sprites are needed: with only one given, neither is read and Refresh tints the
    // background instead.
    if (context.Has("onSprite") && context.Has("offSprite")) {
        _onSprite = context.SpriteValue("onSprite");
        _offSprite = context.SpriteValue("offSprite");
    }
    context.Later([this](engine::ComponentBuildContext& later) {
        _background = later.OptionalRefComponent<engine::Image>("background");
        _icon = later.OptionalRefComponent<engine::Image>("icon");
    });
}

void MessagePanelToggle::OnCreated() {
    // Without a "background" reference the Image on the toggle's own node is used; if that is
    // missing too, Refresh skips the background.
    if (_background == nullptr) {
        _background = GetNode().GetComponent<engine::Image>();
    }
    if (auto* button = GetNode().GetComponent<engine::Button>()) {
        // A tap only ever switches on, so tapping a toggle that is already on raises nothing.
        button->OnClick.AddListener([this] { SetIsOn(true); });
    }
    // Paints the initial state, since SetIsOn repaints only on a change.
    Refresh();
}

void MessagePanelToggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) {
        return;
    }
    // State and look are updated before the event, so a listener that asks IsOn gets the new
    // value.
    _isOn = isOn;
    Refresh();
    OnValueChanged.Invoke(isOn);
}

void MessagePanelToggle::Refresh() {
    if (_background != nullptr && _onSprite && _offSprite) {
        _background->SetSprite(_isOn ? *_onSprite : *_offSprite);
    } else if (_background != nullptr) {
        _background->SetColor(_isOn ? _onColor : _offColor);
    }
    if (_icon != nullptr) {
        _icon->SetColor(_isOn ? _iconActiveColor : _iconPassiveColor);
    }
}

void MessagePanel::ConfigureView(engine::ComponentBuildContext& context) {
    _smileyColumns = context.Int("smileyColumns", _smileyColumns);
    _smileyCell = context.Float("smileyCell", _smileyCell);
    _phraseStep = context.Float("phraseStep", _phraseStep);
    context.Later([this](engine::ComponentBuildContext& later) {
        // Only the scroll view may be absent, and its uses check for null. The other five pointers
        // are dereferenced unchecked.
        _scroll = later.OptionalRefComponent<engine::ScrollRect>("scroll");
        _smileys = &later.Ref("smileys");
        _texts = &later.Ref("texts");
        _bounds = &later.Ref("bounds");
        _smileysTab = &later.RefComponent<MessagePanelToggle>("smileysTab");
        _textsTab = &later.RefComponent<MessagePanelToggle>("textsTab");
    });
}

engine::Event<bool>& MessagePanel::OnSmileysToggleValueChanged() {
    return _smileysTab->OnValueChanged;
}

engine::Event<bool>& MessagePanel::OnTextsToggleValueChanged() {
    return _textsTab->OnValueChanged;
}

engine::RectTransform& MessagePanel::MouseBounds() const {
    return engine::RectTransform::Of(*_bounds);
}

void MessagePanel::SetContent(engine::Node& shown, engine::Node& hidden) {
    shown.SetActive(true);
    hidden.SetActive(false);
    if (_scroll != nullptr) {
        _scroll->SetContent(&engine::RectTransform::Of(shown));
        // Each switch sets the position back to 1, so the offset of one list does not carry over
        // to the other.
        _scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void MessagePanel::SetContentToSmileys() {
    SetContent(*_smileys, *_texts);
}

void MessagePanel::SetContentToTexts() {
    SetContent(*_texts, *_smileys);
}

void MessagePanel::ShowSmileysTab() {
    _textsTab->SetIsOn(false);
    _smileysTab->SetIsOn(true);
    // Called directly as well, because a toggle that was already on raises no event and the
    // content would stay as it was.
    SetContentToSmileys();
}

void MessagePanel::ShowTextsTab() {
    _smileysTab->SetIsOn(false);
    _textsTab->SetIsOn(true);
    SetContentToTexts();
}

bool MessagePanel::IsSmileysContentShown() const {
    return _smileys->ActiveSelf();
}

bool MessagePanel::IsTextsContentShown() const {
    return _texts->ActiveSelf();
}

float MessagePanel::ScrollPosition() const {
    return _scroll != nullptr ? _scroll->VerticalNormalizedPosition() : 1.0f;
}

void MessagePanel::SetScrollPosition(float position) {
    if (_scroll != nullptr) {
        _scroll->SetVerticalNormalizedPosition(position);
    }
}

// Centres the item in its grid cell. With 5 columns of 124 px, index 7 is column 2, row 1: x =
// -310 + 124 * 2.5 = 0 and y = -186. The column count is a divisor and must not be zero.
void MessagePanel::ArrangeSmiley(engine::Node& item, int index) {
    auto& rect = engine::RectTransform::Of(item);
    const int column = index % _smileyColumns;
    const int row = index / _smileyColumns;
    const float width = _smileyCell * static_cast<float>(_smileyColumns);
    rect.SetAnchoredPosition({-width * 0.5f + _smileyCell * (static_cast<float>(column) + 0.5f),
                              -_smileyCell * (static_cast<float>(row) + 0.5f)});
    auto& content = engine::RectTransform::Of(*_smileys);
    // The height only grows, so items may be placed in any order; index 7 needs at least 248 px.
    content.SetSizeDelta({content.SizeDelta().x, std::max(content.SizeDelta().y, _smileyCell * (row + 1))});
}

// With a step of 76 px, index 2 lies at y = -158 and the content becomes at least 228 px high.
void MessagePanel::ArrangePhrase(engine::Node& item, int index) {
    auto& rect = engine::RectTransform::Of(item);
    rect.SetAnchoredPosition({0.0f, -_phraseStep * static_cast<float>(index) - 6.0f});
    auto& content = engine::RectTransform::Of(*_texts);
    content.SetSizeDelta(
        {content.SizeDelta().x, std::max(content.SizeDelta().y, _phraseStep * static_cast<float>(index + 1))});
}

} // namespace cardroom::gameplay
