/*
 * Holds a string as its message, mirrors it to a text component and passes a button tap on as an
 * event carrying the item itself.
 */
#include "gameplay/chat/TextMessage.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::gameplay {

void TextMessage::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _text = later.OptionalRefComponent<engine::Text>("text");
    });
}

void TextMessage::OnCreated() {
    if (_text == nullptr) {
        std::vector<engine::Text*> texts;
        GetNode().GetComponentsInChildren(texts, true);
        // Without a "text" reference the first text found in the children is taken; with none, the
        // item stays without a label.
        _text = texts.empty() ? nullptr : texts.front();
    }
    if (auto* button = GetNode().GetComponent<engine::Button>()) {
        button->OnClick.AddListener([this] { OnClick.Invoke(*this); });
    }
}

std::string TextMessage::GetMessage() const {
    return _message;
}

void TextMessage::SetMessage(std::string value) {
    // Stored first, so GetMessage works without a label.
    _message = std::move(value);
    if (_text != nullptr) {
        _text->SetText(_message);
    }
}

} // namespace cardroom::gameplay
