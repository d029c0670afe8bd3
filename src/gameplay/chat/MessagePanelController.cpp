/*
 * Fills the chat panel, opens it and turns taps into a choice in the messaging model. OnInitialize
 * requests the items and subscribes to the view; each request raises a count that its arrival
 * lowers, and ShowView waits on that count. A tap on an item or outside the bounds closes the
 * panel through the window manager, with one flag letting just the first through. View
 * subscriptions end in OnRelease, while item subscriptions last until OnDispose because the items
 * are created only once.
 */
#include "gameplay/chat/MessagePanelController.h"

#include "shell/AssetManager.h"
#include "log/Lumbermill.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/json/Json.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "gameplay/chat/IGameplayMessagingModel.h"
#include "gameplay/chat/SpriteMessage.h"
#include "gameplay/chat/TextMessage.h"
#include "lobby/LocalizationController.h"
#include "ui/Listen.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace cardroom::gameplay {

namespace {

// A phrase of the list: a localization key in the player's language, or the phrase itself.
std::string Phrase(const std::string& entry) {
    try {
        return lobby::LocalizationController::GetLocalizedTextByKey(entry);
    } catch (const std::exception&) {
        // An exception from the lookup is what marks an entry as a plain phrase.
        return entry;
    }
}

} // namespace

MessagePanelController::MessagePanelController(IGameplayMessagingModel& messaging, ui::IWindowManager& windows,
                                               engine::World& world, shell::AssetManager& assets,
                                               engine::FrameLoop& loop)
    : _messaging(messaging), _windows(windows), _world(world), _assets(assets), _loop(loop) {
}

void MessagePanelController::OnInitialize() {
    // Both flags are cleared here, so a panel that was closed accepts taps again after the next
    // initialization.
    _closing = false;
    _isOpen = false;
    CreateSmileys();
    CreateTexts();
    _outsideTapWatcher = _loop.OnUpdate([this](float) {
        engine::InputSystem& input = _world.Input();
        if (_isOpen && input.WasPrimaryButtonPressedThisFrame() &&
            !_view->MouseBounds().ContainsScreenPoint(input.PrimaryPointerPosition())) {
            Close();
        }
    });
    _viewSubscriptions += ui::Listen(_view->OnSmileysToggleValueChanged(), [this](bool isOn) {
        // The event also comes for switching off, which must change neither the content nor the
        // stored tab.
        if (isOn) {
            _view->SetContentToSmileys();
            _messaging.SetActiveTab(MessagePanelTab::Smileys);
        }
    });
    _viewSubscriptions += ui::Listen(_view->OnTextsToggleValueChanged(), [this](bool isOn) {
        if (isOn) {
            _view->SetContentToTexts();
            _messaging.SetActiveTab(MessagePanelTab::Texts);
        }
    });
}

void MessagePanelController::CreateSmileys() {
    if (_smileysCreated) {
        return;
    }
    // Set before the atlas check: a missing atlas is logged once, is not tried again and does not
    // hold up ItemsCreated.
    _smileysCreated = true;
    const engine::SpriteAtlas* atlas =
        _assets.IsLoaded(SMILEYS_ATLAS) ? _assets.GetLoadedObjectByKey<engine::SpriteAtlas>(SMILEYS_ATLAS) : nullptr;
    if (atlas == nullptr) {
        log::Lumbermill::LogError("Message panel: the smileys atlas is not loaded");
        return;
    }
    engine::InstantiationPlacement placement;
    placement.parent = &_view->SmileysContainer();
    int index = 0;
    for (const auto& [name, sprite] : atlas->sprites) {
        // Raised before the request, so the count stays right even if the callback runs at once.
        ++_itemsAwaited;
        _assets.InstantiateAsset<SpriteMessage>(
            SMILEY_ITEM,
            [this, sprite = sprite, index](SpriteMessage& item) {
                --_itemsAwaited;
                item.SetMessage(sprite);
                // The index was captured at the request, so the item gets its place in atlas order
                // whatever the order of arrival.
                _view->ArrangeSmiley(item.GetNode(), index);
                _items += ui::Listen(item.OnClick, [this](SpriteMessage& tapped) { OnSmileyClick(tapped); });
            },
            placement);
        ++index;
    }
}

void MessagePanelController::CreateTexts() {
    if (_textsCreated) {
        return;
    }
    _textsCreated = true;
    const std::string* text =
        _assets.IsLoaded(TEXT_MESSAGES) ? _assets.GetLoadedObjectByKey<std::string>(TEXT_MESSAGES) : nullptr;
    auto phrases = text != nullptr ? engine::json::Parse<std::vector<std::string>>(*text)
                                   : engine::json::Result<std::vector<std::string>>();
    // A missing asset and unreadable JSON end alike: an error is logged, no phrase is requested
    // and the panel can still open.
    if (text == nullptr || !phrases) {
        log::Lumbermill::LogError("Message panel: the phrases are not a loaded array of strings");
        return;
    }
    engine::InstantiationPlacement placement;
    placement.parent = &_view->TextsContainer();
    int index = 0;
    for (const std::string& entry : phrases.value()) {
        ++_itemsAwaited;
        _assets.InstantiateAsset<TextMessage>(
            TEXT_ITEM,
            [this, phrase = Phrase(entry), index](TextMessage& item) {
                --_itemsAwaited;
                item.SetMessage(phrase);
                _view->ArrangePhrase(item.GetNode(), index);
                _items += ui::Listen(item.OnClick, [this](TextMessage& tapped) { OnTextClick(tapped); });
            },
            placement);
        ++index;
    }
}

void MessagePanelController::ShowView(ui::ViewCallback callback) {
    if (ItemsCreated()) {
        OpenOnActiveTab(std::move(callback));
        return;
    }
    // An item that fails to arrive (its template broken) does not keep the panel shut: it opens with the
    // others after a while.
    auto frames = std::make_shared<int>(0);
    // The wait ends when the items are there or at the 121st check, when the count first exceeds
    // 120. The counter is shared so that copies of the predicate would count together.
    _openWait = _loop.Timers().WaitUntil([this, frames] { return ItemsCreated() || ++*frames > ITEMS_WAIT_FRAMES; },
                                         [this, callback = std::move(callback)]() mutable {
                                             if (!ItemsCreated()) {
                                                 log::Lumbermill::LogError("Message panel: " +
                                                                           std::to_string(_itemsAwaited) +
                                                                           " items did not arrive; it opens without them");
                                             }
                                             // Items that come later are still placed by their own
                                             // callbacks.
                                             OpenOnActiveTab(std::move(callback));
                                         });
}

void MessagePanelController::OpenOnActiveTab(ui::ViewCallback callback) {
    switch (_messaging.ActiveTab()) {
    case MessagePanelTab::Texts:
        // The tab is chosen before the view is shown. If this switches the toggle on, the listener
        // writes the same tab back to the model.
        _view->ShowTextsTab();
        break;
    case MessagePanelTab::Smileys:
        _view->ShowSmileysTab();
        break;
    default:
        throw std::out_of_range("ActiveTab");
    }
    // The qualified name calls the base version; a plain ShowView would come back to this class's
    // override.
    ui::BaseViewController<MessagePanel>::ShowView([this, callback = std::move(callback)] {
        _isOpen = true;
        if (callback) {
            callback();
        }
    });
}

void MessagePanelController::Close() {
    if (_closing || !IsViewVisible()) {
        return;
    }
    // Set before the window manager is called, so a further tap during the closing is ignored.
    _closing = true;
    _windows.Close(ui::ViewType::Panel);
}

void MessagePanelController::OnSmileyClick(SpriteMessage& item) {
    if (_closing || !IsViewVisible()) {
        return;
    }
    _closing = true;
    // The model is set in the closing callback, not at the tap. The lambda holds the item by
    // reference, so the item must still exist then.
    _windows.Close(ui::ViewType::Panel, [this, &item] { _messaging.SpriteMessage().SetValue(&item); });
}

void MessagePanelController::OnTextClick(TextMessage& item) {
    if (_closing || !IsViewVisible()) {
        return;
    }
    _closing = true;
    _windows.Close(ui::ViewType::Panel, [this, &item] { _messaging.TextMessage().SetValue(&item); });
}

void MessagePanelController::OnRelease() {
    // Ends what OnInitialize subscribed, so that initializing again does not leave two listeners
    // on the view.
    _viewSubscriptions.Dispose();
    _outsideTapWatcher.Dispose();
}

void MessagePanelController::OnDispose() {
    // The wait's callbacks use this controller, so a pending wait must not outlive it.
    _openWait.Dispose();
    _items.Dispose();
}

} // namespace cardroom::gameplay
