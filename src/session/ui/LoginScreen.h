#pragma once

#include "engine/reactive/Subscription.h"
#include "session/ui/SignInButton.h"
#include "ui/BaseView.h"

#include <functional>
#include <vector>

namespace cardroom::session {

// The login screen: one button per provider of its template (each template carries its own set). Buttons
// meant for development are hidden outside debug builds and the editor.
class LoginScreen : public ui::BaseView<> {
public:
    // Subscribes `handler` to every button's OnClick at once; ending the handle unsubscribes them all.
    engine::Subscription OnSignInButtonClicked(std::function<void(SignInType)> handler);

    const std::vector<SignInButton*>& SignInButtons() const { return _signInButtons; }
    // The shown button of a kind, if the template has one.
    SignInButton* ButtonOf(SignInType type) const;

protected:
    void AddListeners() override;

private:
    std::vector<SignInButton*> _signInButtons;
};

} // namespace cardroom::session
