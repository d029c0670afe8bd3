#pragma once

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"
#include "ui/animation/BasePopupAnimator.h"

#include <optional>

namespace cardroom::engine {
class Button;
class Image;
class Node;
class RectTransform;
class ScrollRect;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// The panel's movement: in from its hidden place with a punch, out again (the standard pop-up entries).
class MessagePanelAnimator : public ui::BasePopupAnimator {};

// One of the two tabs: on shows its background sprite and a white icon, off the other sprite and a grey icon.
// References "background", "icon" (Images); values "onColor", "offColor" (the background's tints when no
// sprites are given; else "onSprite", "offSprite"), "iconActiveColor" (white), "iconPassiveColor" ((0.75, 0.75, 0.75, 1)).
class MessagePanelToggle : public ui::Behaviour {
public:
    engine::Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Switches the toggle and raises OnValueChanged when the value changes.
    void SetIsOn(bool isOn);

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void Refresh();

    engine::Image* _background = nullptr;
    engine::Image* _icon = nullptr;
    std::optional<engine::Sprite> _onSprite;
    std::optional<engine::Sprite> _offSprite;
    engine::Color _onColor = engine::Color::White();
    engine::Color _offColor{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color _iconActiveColor = engine::Color::White();
    engine::Color _iconPassiveColor{0.75f, 0.75f, 0.75f, 1.0f};
    bool _isOn = false;
};

// The chat panel: smileys and phrases in a scroll view, two tabs, and the area that counts as inside it.
// References "scroll" (a ScrollRect), "smileys", "texts" (the two contents), "bounds" (the inside area),
// "smileysTab", "textsTab" (MessagePanelToggles).
class MessagePanel : public ui::BaseView<MessagePanelAnimator> {
public:
    engine::Event<bool>& OnSmileysToggleValueChanged();
    engine::Event<bool>& OnTextsToggleValueChanged();

    engine::Node& SmileysContainer() const { return *_smileys; }
    engine::Node& TextsContainer() const { return *_texts; }
    engine::RectTransform& MouseBounds() const;
    void SetContentToSmileys();
    void SetContentToTexts();
    void ShowSmileysTab();
    void ShowTextsTab();

    bool IsSmileysContentShown() const;
    bool IsTextsContentShown() const;
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // Places the `index`-th item of a content: smileys in a grid ("smileyColumns" 5, "smileyCell" 124 px),
    // phrases one under the other ("phraseStep" 76 px); the content grows to hold them.
    void ArrangeSmiley(engine::Node& item, int index);
    void ArrangePhrase(engine::Node& item, int index);

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;

private:
    void SetContent(engine::Node& shown, engine::Node& hidden);

    engine::ScrollRect* _scroll = nullptr;
    engine::Node* _smileys = nullptr;
    engine::Node* _texts = nullptr;
    engine::Node* _bounds = nullptr;
    MessagePanelToggle* _smileysTab = nullptr;
    MessagePanelToggle* _textsTab = nullptr;
    int _smileyColumns = 5;
    float _smileyCell = 124.0f;
    float _phraseStep = 76.0f;
};

} // namespace cardroom::gameplay
