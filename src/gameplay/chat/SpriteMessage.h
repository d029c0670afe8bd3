#pragma once

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Event.h"
#include "gameplay/chat/IMessage.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Image;
}

namespace cardroom::gameplay {

// A smiley of the message panel (template "MP_SmileyMessage"): its message is its picture; a tap raises
// OnClick with the item. Reference "image" (an Image; else the Image on the item's node).
class SpriteMessage : public ui::Behaviour, public IMessage<engine::Sprite> {
public:
    engine::Event<SpriteMessage&> OnClick;

    engine::Sprite GetMessage() const override;
    void SetMessage(engine::Sprite value) override;
    std::string TypeName() const override { return "SpriteMessage"; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Image* _image = nullptr;
    engine::Sprite _sprite;
};

} // namespace cardroom::gameplay
