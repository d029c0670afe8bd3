#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "gameplay/chat/MessagePanelTab.h"

namespace cardroom::gameplay {

class SpriteMessage;
class TextMessage;

// The player's chat choices, one gameplay scene long. The values notify only when another item is assigned;
// the items are the panel's own and live as long as the panel. Main thread only.
class IGameplayMessagingModel {
public:
    virtual ~IGameplayMessagingModel() = default;

    // The last smiley the player chose (null at first).
    virtual engine::ReactiveProperty<gameplay::SpriteMessage*>& SpriteMessage() = 0;
    // The last phrase the player chose (null at first).
    virtual engine::ReactiveProperty<gameplay::TextMessage*>& TextMessage() = 0;
    // The tab the panel opens on; Smileys at first.
    virtual MessagePanelTab ActiveTab() const = 0;
    virtual void SetActiveTab(MessagePanelTab tab) = 0;
};

class GameplayMessagingModel final : public IGameplayMessagingModel {
public:
    engine::ReactiveProperty<gameplay::SpriteMessage*>& SpriteMessage() override { return _spriteMessage; }
    engine::ReactiveProperty<gameplay::TextMessage*>& TextMessage() override { return _textMessage; }
    MessagePanelTab ActiveTab() const override { return _activeTab; }
    void SetActiveTab(MessagePanelTab tab) override { _activeTab = tab; }

private:
    engine::ReactiveProperty<gameplay::SpriteMessage*> _spriteMessage{nullptr};
    engine::ReactiveProperty<gameplay::TextMessage*> _textMessage{nullptr};
    MessagePanelTab _activeTab = MessagePanelTab::Smileys;
};

} // namespace cardroom::gameplay
