#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/chat/MessagePanel.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::shell {
class AssetManager;
}
namespace cardroom::engine {
class FrameLoop;
class World;
} // namespace cardroom::engine

namespace cardroom::gameplay {

class IGameplayMessagingModel;
class SpriteMessage;
class TextMessage;

// The chat panel: fills itself once with the smileys of the atlas "Smileys" and the phrases of the text asset
// "TextMessages" (a JSON array of localization keys or plain phrases), opens on the model's tab, closes on a
// tap outside its bounds, and hands the chosen item to the model once it has closed. Nothing is sent.
class MessagePanelController final : public ui::BaseViewController<MessagePanel> {
public:
    static constexpr const char* SMILEYS_ATLAS = "Smileys";
    static constexpr const char* TEXT_MESSAGES = "TextMessages";
    static constexpr const char* SMILEY_ITEM = "MP_SmileyMessage";
    static constexpr const char* TEXT_ITEM = "MP_TextMessage";
    static constexpr int ITEMS_WAIT_FRAMES = 120;

    CARDROOM_INJECT(IGameplayMessagingModel&, ui::IWindowManager&, engine::World&, shell::AssetManager&,
                    engine::FrameLoop&);
    MessagePanelController(IGameplayMessagingModel& messaging, ui::IWindowManager& windows, engine::World& world,
                           shell::AssetManager& assets, engine::FrameLoop& loop);

    void ShowView(ui::ViewCallback callback) override;

    // Every smiley and phrase has arrived in the panel (their instances come on later frames): the panel
    // opens only then, never empty.
    bool ItemsCreated() const { return _smileysCreated && _textsCreated && _itemsAwaited == 0; }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    void CreateSmileys();
    void CreateTexts();
    void OnSmileyClick(SpriteMessage& item);
    void OnTextClick(TextMessage& item);
    void OpenOnActiveTab(ui::ViewCallback callback);
    void Close();

    IGameplayMessagingModel& _messaging;
    ui::IWindowManager& _windows;
    engine::World& _world;
    shell::AssetManager& _assets;
    engine::FrameLoop& _loop;
    bool _smileysCreated = false;
    bool _textsCreated = false;
    int _itemsAwaited = 0;
    bool _closing = false;
    // Taps beside the panel close it only once it has opened: the press that opened it lies outside it.
    bool _isOpen = false;
    engine::DisposableGroup _viewSubscriptions;
    engine::DisposableGroup _items;
    engine::Subscription _outsideTapWatcher;
    engine::Subscription _openWait;
};

} // namespace cardroom::gameplay
