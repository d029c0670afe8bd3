#pragma once

#include "engine/scenegraph/Event.h"
#include "gameplay/chat/IMessage.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Text;
}

namespace cardroom::gameplay {

// A phrase of the message panel (template "MP_TextMessage"): its message is its displayed text; a tap raises
// OnClick with the item. Reference "text" (a Text; else the first Text below the item).
class TextMessage : public ui::Behaviour, public IMessage<std::string> {
public:
    engine::Event<TextMessage&> OnClick;

    std::string GetMessage() const override;
    void SetMessage(std::string value) override;
    std::string TypeName() const override { return "TextMessage"; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Text* _text = nullptr;
    std::string _message;
};

} // namespace cardroom::gameplay
