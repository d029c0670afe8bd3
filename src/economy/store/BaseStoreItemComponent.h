#pragma once

#include <optional>
#include <string>

#include "economy/store/IStoreItemComponent.h"
#include "engine/render/Sprite.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
class Image;
class Text;
class TimerScheduler;
} // namespace cardroom::engine

namespace cardroom::economy {

class LocalTime;

// What the item factory hands the components it makes.
struct StoreItemServices {
    engine::TimerScheduler* timers = nullptr;
    const LocalTime* localTime = nullptr;
};

// The base of the store's item components: the item's button (reference "button") raises OnClick with the
// component's click record; Initialize keeps the item's type and id and writes its value, in plain digits,
// into the value text (reference "value").
class BaseStoreItemComponent : public ui::Behaviour, public IStoreItemComponent {
public:
    engine::RectTransform& Transform() const override;
    const std::string& ProductType() const override { return _productType; }
    const std::string& ProductId() const override { return _productId; }
    engine::Event<BuyProductEventArgs>& OnClick() override { return _onClick; }
    void SetInteractable(bool interactable) override;
    bool IsInteractable() const;

    virtual void SetServices(const StoreItemServices& services) { (void)services; }
    // The catalogue key of the template the component was made from.
    const std::string& TemplateKey() const override { return _templateKey; }
    void SetTemplateKey(std::string key) { _templateKey = std::move(key); }
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;
    // The base's part of Initialize.
    void InitializeBase(const net::BaseStoreItem& item);
    virtual BuyProductEventArgs ClickRecord() const;
    // The item of `T` held by `item`; another kind raises std::invalid_argument naming the component.
    template <class T> const T& Require(const StoreItemRecord& item, const char* kind) const {
        if (const T* held = std::get_if<T>(&item)) {
            return *held;
        }
        ThrowWrongKind(kind);
    }

    // The free items' icon (reference "icon"): the sprite "availableIconSprite" while the item can be taken,
    // "notAvailableIconSprite" otherwise.
    void ConfigureAvailabilityIcon(engine::ComponentBuildContext& context);
    void ShowAvailability(bool available);

    engine::Button* _button = nullptr;
    engine::Text* _valueText = nullptr;

private:
    [[noreturn]] void ThrowWrongKind(const char* kind) const;
    void OnBuyButtonClick();

    engine::Image* _icon = nullptr;
    std::optional<engine::Sprite> _availableIconSprite;
    std::optional<engine::Sprite> _notAvailableIconSprite;
    std::string _templateKey;
    std::string _productType;
    std::string _productId;
    engine::Event<BuyProductEventArgs> _onClick;
};

} // namespace cardroom::economy
