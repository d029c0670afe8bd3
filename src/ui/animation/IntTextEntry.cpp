/*
 * Shows an integer in a text component and counts it to a new value. SetValue formats a number and
 * writes it, GetCurrentValue parses the text back, and TweenTo joins the two as the setter and
 * getter of a tween. The tween finds its text again through the node's id at each access.
 */
#include "ui/animation/IntTextEntry.h"

#include <charconv>
#include <stdexcept>

#include "engine/scenegraph/World.h"
#include "ui/animation/RequireTarget.h"

namespace cardroom::ui {

// Copies the stretch before each placeholder, then the number: "{0}/{0}" with 5 gives "5/5". The
// search runs over _format and resumes after the placeholder, so inserted digits are not scanned,
// and a format without a placeholder comes back unchanged.
std::string IntTextEntry::Format(int value) const {
    static constexpr std::string_view kPlaceholder = "{0}";
    const std::string number = std::to_string(value);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = _format.find(kPlaceholder); at != std::string::npos;
         at = _format.find(kPlaceholder, from)) {
        out.append(_format, from, at - from).append(number);
        from = at + kPlaceholder.size();
    }
    return out.append(_format, from);
}

void IntTextEntry::SetText(const std::string& text) const {
    RequireTarget(_text, "IntTextEntry").SetText(text);
}

int IntTextEntry::GetCurrentValue() const {
    const std::string& text = RequireTarget(_text, "IntTextEntry").GetText();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" and "-3" pass, while "", "1 200" and a number too
    // large for int throw.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("IntTextEntry: \"" + text + "\" is not an integer.");
    }
    return value;
}

void IntTextEntry::SetValue(int value) const {
    SetText(Format(value));
}

engine::Tween IntTextEntry::TweenTo(int value, float duration, engine::Ease ease) const {
    auto& text = RequireTarget(_text, "IntTextEntry");
    engine::World* world = &text.GetNode().GetWorld();
    const engine::Node::Id id = text.GetNode().GetId();
    // The entry is a record that may be copied or gone by the time the tween steps: the tween keeps its own.
    IntTextEntry self = *this;
    // Refreshes the copy's text pointer before each use, so a removed component is noticed instead
    // of being reached through an old address. The returned pointer refers to the copy inside this
    // lambda.
    auto live = [world, id, self]() mutable -> IntTextEntry* {
        engine::Node* node = world->FindById(id);
        self._text = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
        return self._text != nullptr ? &self : nullptr;
    };
    // Holds the last number read, which the getter goes on returning once the text has gone; 0 if
    // none was read.
    auto last = std::make_shared<int>(0);
    return engine::Tween::To(
               [live, last]() mutable {
                   if (IntTextEntry* entry = live()) {
                       *last = entry->GetCurrentValue();
                   }
                   return *last;
               },
               [live](int step) mutable {
                   if (IntTextEntry* entry = live()) {
                       entry->SetValue(step);
                   }
               },
               value, duration)
        .SetWriteEveryInteger(false)
        .SetEase(ease)
        .SetTarget(&text);
}

IntTextEntry IntTextEntry::Read(const EntryValues& values) {
    IntTextEntry entry;
    entry._text = values.Target().GetComponent<engine::Text>();
    entry._format = values.String("format", entry._format);
    return entry;
}

} // namespace cardroom::ui
