#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/tween/Tween.h"
#include "gameplay/seats/IPlayerView.h"
#include "ui/Behaviour.h"

#include <glm/vec3.hpp>

namespace cardroom::engine {
class Image;
class RawImage;
class Text;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// The player's own seat. References "name", "level" (Texts), "picture" (a RawImage), "attackTimer",
// "defenceTimer" (PlayerTurnTimers), "loading" (the loading image's node) and "bubble" (a
// PlayerMessageBubble); values "scaleAnimationDuration" (0.2 s), "normalScale" ((1, 1, 1)), "activeScale"
// ((1.3, 1.3, 1)), "scaleEase" (OutQuad), "loadingAnimationDuration" (0.5 s). A tap anywhere on the seat's
// raycast targets raises OnClick.
class BasePlayerView : public ui::Behaviour, public virtual IPlayerView, public engine::IPointerClickHandler {
public:
    ~BasePlayerView() override;

    PlayerTurnTimer& AttackTimer() override { return *_attackTimer; }
    PlayerTurnTimer& DefenceTimer() override { return *_defenceTimer; }
    engine::Node& Transform() override { return GetNode(); }
    PlayerMessageBubble& MessageBubble() override { return *_bubble; }
    engine::Event<>& OnClick() override { return _onClick; }
    void SetCardsCount(const std::string& text) override { (void)text; }
    void SetName(const std::string& text) override;
    void SetLevel(const std::string& text) override;
    void SetProfilePicture(std::shared_ptr<engine::Texture> texture) override;
    void DestroyProfileTexture() override;
    void SetProfilePictureEnabled(bool isEnabled) override;
    void ScaleDown() override { ScaleTo(_normalScale); }
    void ScaleUp() override { ScaleTo(_activeScale); }
    void ShowLoading() override;
    void HideLoading() override;
    void KillTweens() override;

    void OnPointerClick(const engine::PointerEventData& data) override;

    // What the seat shows (tests and screenshots).
    const std::string& Name() const;
    const std::string& Level() const;
    bool IsLoadingShown() const;
    bool IsPictureShown() const;
    bool HasProfileTexture() const;

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;
    void ScaleTo(const glm::vec3& scale);

    engine::Text* _nameText = nullptr;
    engine::Text* _levelText = nullptr;
    engine::RawImage* _picture = nullptr;
    engine::Node* _loading = nullptr;

private:
    PlayerTurnTimer* _attackTimer = nullptr;
    PlayerTurnTimer* _defenceTimer = nullptr;
    PlayerMessageBubble* _bubble = nullptr;
    float _scaleAnimationDuration = 0.2f;
    glm::vec3 _normalScale{1.0f, 1.0f, 1.0f};
    glm::vec3 _activeScale{1.3f, 1.3f, 1.0f};
    engine::Ease _scaleEase = engine::Ease::OutQuad;
    float _loadingAnimationDuration = 0.5f;
    engine::Event<> _onClick;
    engine::Tween _scale;
    engine::Tween _spin;
};

// An opponent's seat: the name, level and picture sit in containers; a flag, the disconnected and the
// left-game marks and the cards count. References "nameContainer", "levelContainer", "pictureContainer",
// "flag", "disconnected", "leftGame" (nodes) and "cardsCount" (a Text).
class SecondaryPlayerView : public BasePlayerView, public ISecondaryPlayerView {
public:
    void SetCardsCount(const std::string& text) override;
    void SetName(const std::string& text) override;
    void SetLevel(const std::string& text) override;
    void ShowDisconnectedView() override;
    void ShowLeftGameView() override;
    void ShowNormalView() override;

    const std::string& CardsCount() const;
    bool IsDisconnectedShown() const;
    bool IsLeftGameShown() const;

    void Configure(engine::ComponentBuildContext& context) override;

private:
    static void SetShown(engine::Node* node, bool shown);

    engine::Node* _nameContainer = nullptr;
    engine::Node* _levelContainer = nullptr;
    engine::Node* _pictureContainer = nullptr;
    engine::Node* _flag = nullptr;
    engine::Node* _disconnected = nullptr;
    engine::Node* _leftGame = nullptr;
    engine::Text* _cardsCount = nullptr;
};

} // namespace cardroom::gameplay
