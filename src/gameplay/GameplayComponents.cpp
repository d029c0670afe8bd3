/*
 * Connects the gameplay code to the engine in two steps: component names used by templates are
 * mapped to their C++ classes in the registry, and the objects that the screen's controllers share
 * are bound in the scene's context. Controllers then reach the bound objects mostly through
 * interfaces.
 */
#include "gameplay/GameplayComponents.h"

#include "engine/di/Context.h"
#include "engine/render/ITextureLoader.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/SceneStartWelcome.h"
#include "gameplay/cards/ICardPool.h"
#include "gameplay/chat/IGameplayMessagingModel.h"
#include "gameplay/chat/MessagePanel.h"
#include "gameplay/chat/SpriteMessage.h"
#include "gameplay/chat/TextMessage.h"
#include "gameplay/popups/GameplayLoadingPopup.h"
#include "gameplay/popups/ReplayPopup.h"
#include "gameplay/popups/ResultPopup.h"
#include "gameplay/seats/BasePlayerView.h"
#include "gameplay/seats/PlayerMessageBubble.h"
#include "gameplay/seats/PlayerTurnTimer.h"
#include "gameplay/seats/TableToSeatFlights.h"
#include "platform/Http.h"
#include "session/PictureDownload.h"
#include "ui/BaseView.h"
#include "ui/IWindowManager.h"

namespace cardroom::gameplay {

// The strings are the names that templates are matched by, so they have to agree with the authored
// data letter for letter, as in "StayorLeavePopup" with its small "or".
void RegisterGameplayComponents(engine::ComponentRegistry& registry) {
    ui::RegisterView<GameplayScreen>(registry, "GameplayScreen");
    ui::RegisterBehaviour<BasePlayerView>(registry, "BasePlayerView");
    ui::RegisterBehaviour<SecondaryPlayerView>(registry, "SecondaryPlayerView");
    ui::RegisterBehaviour<PlayerTurnTimer>(registry, "PlayerTurnTimer");
    ui::RegisterBehaviour<PlayerMessageBubble>(registry, "PlayerMessageBubble");
    ui::RegisterView<MessagePanel>(registry, "MessagePanel");
    ui::RegisterBehaviour<MessagePanelAnimator>(registry, "MessagePanelAnimator");
    ui::RegisterBehaviour<MessagePanelToggle>(registry, "MessagePanelToggle");
    ui::RegisterBehaviour<TextMessage>(registry, "TextMessage");
    ui::RegisterBehaviour<SpriteMessage>(registry, "SpriteMessage");
    ui::RegisterView<GameplayLoadingPopup>(registry, "GameplayLoadingPopup");
    ui::RegisterBehaviour<GameplayLoadingPopupAnimator>(registry, "GameplayLoadingPopupAnimator");
    ui::RegisterView<ResultPopup>(registry, "ResultPopup");
    ui::RegisterBehaviour<ResultPopupAnimator>(registry, "ResultPopupAnimator");
    ui::RegisterView<ReplayPopup>(registry, "ReplayPopup");
    ui::RegisterView<StayorLeavePopup>(registry, "StayorLeavePopup");
}

void InstallGameplayPresentation(engine::Context& context) {
    // Created without waiting for a first resolve, because GameplayViewController later asks it
    // which welcome was the one that led into the scene.
    context.Bind<SceneStartWelcome>().NonLazy();
    context.Bind<GameplayMessagingModel>().As<IGameplayMessagingModel>();
    context.Bind<GameplayHud>();
    // The HTTP client is optional: without a binding `http` stays a null pointer, so
    // PictureDownload has to cope with having no client. The check comes first so that
    // ResolveShared is asked for a type that is bound.
    context.Bind<session::PictureDownload>()
        .FromFactory([](engine::Context& c) {
            std::shared_ptr<platform::IHttpClient> http;
            if (c.HasBinding<platform::IHttpClient>()) {
                http = c.ResolveShared<platform::IHttpClient>();
            }
            return std::make_shared<session::PictureDownload>(http, c.TryResolve<engine::ITextureLoader>());
        })
        .As<session::IPictureDownload>();
    // Bound under the interface that SecondaryPlayerViewController takes, which
    // GameplayViewController resolves for each opponent's seat it creates.
    context.Bind<TableToSeatFlights>().As<SecondaryPlayerViewController::ICardFlights>();
}

} // namespace cardroom::gameplay
