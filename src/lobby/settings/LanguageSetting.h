#pragma once

#include <string>

#include "engine/scenegraph/Event.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
class Text;
} // namespace cardroom::engine

namespace cardroom::lobby {

// The language switcher of the settings pop-up: a left and a right arrow around the language's name.
// OnValueChanged carries -1 for the left arrow and +1 for the right one. References "leftButton",
// "rightButton", "languageText".
class LanguageSetting : public ui::Behaviour {
public:
    engine::Event<int> OnValueChanged;

    void SetLanguageText(const std::string& language);
    const std::string& LanguageText() const;
    engine::Button* LeftButton() const { return _leftButton; }
    engine::Button* RightButton() const { return _rightButton; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Button* _leftButton = nullptr;
    engine::Button* _rightButton = nullptr;
    engine::Text* _languageText = nullptr;
};

} // namespace cardroom::lobby
