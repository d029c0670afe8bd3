#pragma once

#include "engine/scenegraph/Event.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
}

namespace cardroom::session {

// The retry button under the loading view's message, shown while a sign-in has failed. The template
// resource RESOURCE_PATH is instantiated under the loading view, so that it is drawn with it. Template:
// {"type": "SignInRetryPanel", "refs": {"button": "..."}}.
class SignInRetryPanel : public ui::Behaviour {
public:
    static constexpr const char* RESOURCE_PATH = "SignInRetryPanel";

    engine::Event<> OnRetry;

    void Show();
    void Hide() { GetNode().SetActive(false); }
    bool IsShown() const { return GetNode().ActiveSelf(); }
    engine::Button* Control() const { return _button; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Button* _button = nullptr;
};

} // namespace cardroom::session
