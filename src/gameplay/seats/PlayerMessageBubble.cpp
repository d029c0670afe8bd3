/*
 * Shows one message at a time, as a picture or as text, and scales its node between 0 and 1 to
 * appear and vanish. Content and visibility are separate: SetMessage picks the active child, Show
 * and Hide run the scale through ScaleTo. A finished Hide leaves both children inactive, so
 * SetMessage has to come before the next Show.
 */
#include "gameplay/seats/PlayerMessageBubble.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scenegraph/Node.h"

#include <stdexcept>

namespace cardroom::gameplay {

// The tween's callbacks hold the raw node and, after Hide, this, so it is stopped before either
// goes away.
PlayerMessageBubble::~PlayerMessageBubble() {
    _scale.Kill();
}

void PlayerMessageBubble::Configure(engine::ComponentBuildContext& context) {
    _scaleAnimationDuration = context.Float("scaleAnimationDuration", _scaleAnimationDuration);
    // Both pointers stay null until this deferred step has run, and OnCreated already dereferences
    // them.
    context.Later([this](engine::ComponentBuildContext& later) {
        _text = &later.RefComponent<engine::Text>("text");
        _image = &later.RefComponent<engine::Image>("image");
    });
}

void PlayerMessageBubble::OnCreated() {
    GetNode().SetLocalScale(glm::vec3(0.0f));
    _text->GetNode().SetActive(false);
    _image->GetNode().SetActive(false);
}

void PlayerMessageBubble::SetMessage(const IBubbleMessage& message) {
    if (const auto* picture = dynamic_cast<const IMessage<engine::Sprite>*>(&message)) {
        _image->SetSprite(picture->GetMessage());
        _image->GetNode().SetActive(true);
        _text->GetNode().SetActive(false);
        return;
    }
    if (const auto* text = dynamic_cast<const IMessage<std::string>*>(&message)) {
        _text->SetText(text->GetMessage());
        _text->GetNode().SetActive(true);
        _image->GetNode().SetActive(false);
        return;
    }
    throw std::invalid_argument("Unknown Type: " + message.TypeName() + " for message bubble.");
}

void PlayerMessageBubble::ScaleTo(float scale, std::function<void()> done) {
    _scale.Kill();
    // The tween starts at the node's current scale, so a Show during a Hide turns back from, say,
    // 0.4 without a jump.
    engine::Node* node = &GetNode();
    _scale = engine::Tween::To([node] { return node->LocalScale(); },
                               [node](const glm::vec3& value) { node->SetLocalScale(value); }, glm::vec3(scale),
                               _scaleAnimationDuration);
    if (done) {
        _scale.OnComplete(std::move(done));
    }
}

void PlayerMessageBubble::Show() {
    _shown = true;
    ScaleTo(1.0f, {});
}

void PlayerMessageBubble::Hide() {
    _shown = false;
    // The children stay active until the shrinking ends, so the content remains visible meanwhile,
    // although IsShown is false at once.
    ScaleTo(0.0f, [this] {
        _text->GetNode().SetActive(false);
        _image->GetNode().SetActive(false);
    });
}

const std::string& PlayerMessageBubble::ShownText() const {
    return _text->GetText();
}

bool PlayerMessageBubble::IsTextEnabled() const {
    return _text->GetNode().ActiveSelf();
}

bool PlayerMessageBubble::IsImageEnabled() const {
    return _image->GetNode().ActiveSelf();
}

} // namespace cardroom::gameplay
