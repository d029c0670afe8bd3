#pragma once

#include "engine/reactive/Subscription.h"
#include "session/ui/LanguageSelectionButton.h"
#include "ui/BaseView.h"

#include <functional>
#include <vector>

namespace cardroom::session {

// The first-start language screen: one button per language.
class LanguageSelectionScreen : public ui::BaseView<> {
public:
    // Subscribes `handler` to every button's OnClick at once; ending the handle unsubscribes them all.
    engine::Subscription OnLanguageSelected(std::function<void(session::LocalizationLanguage)> handler);

    const std::vector<LanguageSelectionButton*>& LanguageButtons() const { return _languageButtons; }
    LanguageSelectionButton* ButtonOf(session::LocalizationLanguage language) const;

protected:
    void AddListeners() override;

private:
    std::vector<LanguageSelectionButton*> _languageButtons;
};

} // namespace cardroom::session
