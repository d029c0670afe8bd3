#pragma once

#include "engine/scenegraph/Event.h"
#include "session/SignInType.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
}

namespace cardroom::session {

// One provider's button on the login screen: raises OnClick with its kind when the Button on its node is
// pressed. Template: {"type": "SignInButton", "values": {"signInType": "Google", "developmentOnly": false}};
// a development-only button is shown only in debug builds and in the editor.
class SignInButton : public ui::Behaviour {
public:
    engine::Event<SignInType> OnClick;

    SignInType GetSignInType() const { return _signInType; }
    bool IsDevelopmentOnly() const { return _developmentOnly; }
    engine::Button* Control() const { return _button; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    SignInType _signInType = SignInType::Editor;
    bool _developmentOnly = false;
    engine::Button* _button = nullptr;
};

} // namespace cardroom::session
