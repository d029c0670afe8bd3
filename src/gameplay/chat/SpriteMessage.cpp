/*
 * Holds a sprite as its message, mirrors it to an Image and passes a button tap on as an event
 * carrying the item itself.
 */
#include "gameplay/chat/SpriteMessage.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::gameplay {

void SpriteMessage::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _image = later.OptionalRefComponent<engine::Image>("image");
    });
}

void SpriteMessage::OnCreated() {
    // The node's own Image is only a fallback; a configured reference wins.
    if (_image == nullptr) {
        _image = GetNode().GetComponent<engine::Image>();
    }
    if (auto* button = GetNode().GetComponent<engine::Button>()) {
        button->OnClick.AddListener([this] { OnClick.Invoke(*this); });
    }
}

engine::Sprite SpriteMessage::GetMessage() const {
    return _sprite;
}

void SpriteMessage::SetMessage(engine::Sprite value) {
    // Stored even without an Image, so GetMessage still returns it.
    _sprite = std::move(value);
    if (_image != nullptr) {
        _image->SetSprite(_sprite);
    }
}

} // namespace cardroom::gameplay
