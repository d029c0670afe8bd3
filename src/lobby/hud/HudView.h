#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scenegraph/Event.h"
#include "lobby/hud/CurrencyCounter.h"
#include "lobby/hud/HudAnimator.h"
#include "ui/BaseView.h"

namespace cardroom::engine {
class Button;
class RawImage;
class RectTransform;
class Text;
class Texture;
} // namespace cardroom::engine
namespace cardroom::ui {
class ProgressImage;
}

namespace cardroom::lobby {

class LocalizedText;

// The three currencies of the HUD.
enum class HudCurrency { Gold = 0, Silver = 1, Crystal = 2 };

// The bar above the lobby: name, user id, avatar, level and experience bar, the three currency counters, and
// the home, store, currencies, wheel and profile buttons. References "nameText", "userIdText" (a localized
// text whose format takes the id), "levelText", "avatar" (a raw image), "xpBar" (a ProgressImage),
// "goldText", "silverText", "crystalText" (CurrencyCounters whose "icon" references name the icons),
// "homeButton", "storeButton", "wheelButton", "profileButton", "currenciesButton".
class HudView : public ui::BaseView<HudAnimator> {
public:
    engine::Event<> OnHomeClick;
    engine::Event<> OnStoreClick;
    engine::Event<> OnProfileClick;
    engine::Event<> OnWheelClick;
    engine::Event<> OnCurrenciesClick;

    // The counter of a currency: the place particles fly to and the number that counts.
    CurrencyCounter& Counter(HudCurrency currency) const;
    engine::RectTransform* GoldIcon() const { return IconOf(HudCurrency::Gold); }
    engine::RectTransform* SilverIcon() const { return IconOf(HudCurrency::Silver); }
    engine::RectTransform* CrystalIcon() const { return IconOf(HudCurrency::Crystal); }
    engine::RectTransform* IconOf(HudCurrency currency) const;
    // The experience bar's rectangle (its centre is where experience particles fly).
    engine::RectTransform* XpBar() const;

    // None shows the stand-in picture.
    void SetProfileTexture(const std::shared_ptr<engine::Texture>& texture);
    void SetUsername(const std::string& name);
    void SetUserId(const std::string& userId);
    void SetLevel(int level);
    void SetXpProgress(float progress);
    // The first value of an opening is shown at once, later ones are counted to.
    void SetGoldsText(int value, bool count) { SetCurrency(HudCurrency::Gold, value, count); }
    void SetSilversText(int value, bool count) { SetCurrency(HudCurrency::Silver, value, count); }
    void SetCrystalsText(int value, bool count) { SetCurrency(HudCurrency::Crystal, value, count); }

    void SetHomeButtonInteractable(bool interactable);
    void SetStoreButtonInteractable(bool interactable);
    void SetWheelButtonInteractable(bool interactable);
    void SetCurrenciesButtonInteractable(bool interactable);

    engine::Button* HomeButton() const { return _homeButton; }
    engine::Button* StoreButton() const { return _storeButton; }
    engine::Button* WheelButton() const { return _wheelButton; }
    engine::Button* ProfileButton() const { return _profileButton; }
    engine::Button* CurrenciesButton() const { return _currenciesButton; }
    const std::string& LevelText() const;
    const std::string& UserIdText() const;
    float XpProgress() const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    void SetCurrency(HudCurrency currency, int value, bool count);
    static void Hook(engine::Button* button, engine::Event<>& event);
    static void SetInteractable(engine::Button* button, bool interactable);

    engine::Text* _nameText = nullptr;
    LocalizedText* _userIdText = nullptr;
    engine::Text* _levelText = nullptr;
    engine::RawImage* _avatar = nullptr;
    ui::ProgressImage* _xpBar = nullptr;
    CurrencyCounter* _counters[3] = {nullptr, nullptr, nullptr};
    engine::Button* _homeButton = nullptr;
    engine::Button* _storeButton = nullptr;
    engine::Button* _wheelButton = nullptr;
    engine::Button* _profileButton = nullptr;
    engine::Button* _currenciesButton = nullptr;
};

} // namespace cardroom::lobby
