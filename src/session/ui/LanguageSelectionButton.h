#pragma once

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Event.h"
#include "session/LocalizationLanguage.h"
#include "ui/Behaviour.h"

#include <optional>

namespace cardroom::engine {
class Button;
class Image;
class Text;
} // namespace cardroom::engine

namespace cardroom::session {

// A language of the language screen. A tap first marks the button chosen (its text in _selectedTextColor,
// its image showing _selectedSprite, or tinted _selectedColor when no sprite is given), then raises OnClick.
// Template: {"type": "LanguageSelectionButton", "values": {"language": "Russian", "selectedTextColor":
// "#000000", "selectedSprite": "...", "selectedColor": "#F2C14E"}, "refs": {"text": "...", "image": "..."}}.
class LanguageSelectionButton : public ui::Behaviour {
public:
    engine::Event<session::LocalizationLanguage> OnClick;

    session::LocalizationLanguage Language() const { return _language; }
    engine::Button* Control() const { return _button; }
    bool IsSelected() const { return _isSelected; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void OnPressed();

    engine::Text* _text = nullptr;
    engine::Image* _image = nullptr;
    engine::Button* _button = nullptr;
    engine::Color _selectedTextColor = engine::Color::Black();
    std::optional<engine::Sprite> _selectedSprite;
    engine::Color _selectedColor = engine::Color::White();
    session::LocalizationLanguage _language = session::LocalizationLanguage::English;
    bool _isSelected = false;
};

} // namespace cardroom::session
