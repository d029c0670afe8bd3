#pragma once

#include <optional>
#include <string>

#include "engine/canvas/Text.h"
#include "engine/reactive/Subscription.h"

namespace cardroom::engine {
class ComponentRegistry;
}

namespace cardroom::lobby {

// A text element that shows the current table's text for its localization key. A text with "{0}" is a format
// whose argument is the element's own text: the authored text, or the last SetText. Visible elements follow
// each new table at once. A hidden one keeps its text and catches up once it is visible again, before
// anything sees it: reading its text here, laying out by its size, or drawing it. (Code that reads it as a
// plain engine::Text gets the text as it stands.)
//
// Template: {"type": "LocalizedText", "values": {"localizationKey": "lobby.play", ...the values of Text}}.
class LocalizedText : public engine::Text {
public:
    LocalizedText();
    ~LocalizedText() override;

    const std::string& LocalizationKey() const { return _localizationKey; }
    void SetLocalizationKey(std::string key);

    // Makes `text` the argument of the localized format and localizes again.
    void SetText(std::string text);
    // The text the element is authored with: shown until it is first localized, and the argument of a format
    // until SetText gives another.
    void SetAuthoredText(std::string text);
    // The argument the format is filled with.
    const std::string& ArgumentText() const { return _argumentText; }
    // Fills the element from the current table now (a missing key is logged, the text stays).
    void Localize();
    bool IsUpToDate() const { return _localizedVersion == CurrentVersion(); }

    // The text shown, brought up to date first if the element is visible.
    const std::string& GetText() const;
    void Draw(engine::CanvasDrawContext& context) const override;
    std::optional<glm::vec2> PreferredSize(engine::ITextMeasurer* measurer, float scaleFactor) const override;

private:
    static int CurrentVersion();
    // Localizes a visible element that a table change found hidden.
    void CatchUp() const;
    void OnLocalizationChanged();

    std::string _localizationKey;
    std::string _argumentText;
    int _localizedVersion = -1;
    engine::Subscription _changed;
};

// Registers "LocalizedText" and "LocalizedImage".
void RegisterLocalizationComponents(engine::ComponentRegistry& registry);

} // namespace cardroom::lobby
