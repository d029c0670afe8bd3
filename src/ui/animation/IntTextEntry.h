#pragma once

#include <string>

#include "engine/canvas/Text.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A text that shows an integer through a format ("{0}" stands for the number) and counts to a new one.
struct IntTextEntry {
    engine::Text* _text = nullptr;
    std::string _format = "{0}";

    // Counts from the number the text shows when the tween starts to `value`, writing each step's value.
    engine::Tween TweenTo(int value, float duration, engine::Ease ease) const;
    void SetText(const std::string& text) const;
    // The text read as a plain integer; any other text is a contract violation.
    int GetCurrentValue() const;
    void SetValue(int value) const;
    std::string Format(int value) const;

    // Value "format"; the target node holds the text.
    static IntTextEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
