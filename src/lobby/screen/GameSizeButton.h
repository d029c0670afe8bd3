#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/PointerHandlers.h"
#include "engine/render/Sprite.h"
#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Event.h"
#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
class Image;
class Node;
class Text;
} // namespace cardroom::engine
namespace cardroom::lobby {
class LocalizedText;
}

namespace cardroom::lobby {

// A table-size tile of the lobby: the room type it stands for, its stake, its picture (one per position, or
// the locked picture) and a glow that follows the pointer. A locked tile shows no glow and raises nothing.
//
// Template: {"type": "GameSizeButton", "values": {"glowDuration": 0.35, "sizeSprite0": "...", ...
// "sizeSprite2", "lockedSprite": "...", "sizeColor0": "#...", ... "sizeColor2", "lockedColor": "#..."},
// "refs": {"glow": "Glow", "typeImage": "Picture", "costText": "Stake", "lockedMark": "Lock",
// "lockedLevelText": "Lock/Caption", "sizeName": "Name"}} beside a Button. Without sprites the picture is
// tinted with the colours.
class GameSizeButton : public ui::Behaviour,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    // Shared by every size tile.
    static engine::Event<GameSizeButton&> OnClick;

    ~GameSizeButton() override;

    const std::string& Size() const { return _size; }
    // Also names the tile ("lobby.size.<size>").
    void SetSize(std::string size);
    bool IsLocked() const { return _isLocked; }

    void SetCostText(const std::string& text);
    // The picture of the tile's position (0 small, 1 medium, 2 big).
    void SetTypeImageSprite(int index);
    void SetLocked();
    // The level the locked tile names in its caption.
    void SetLockedLevel(int minLevel);
    // Back to an unlocked tile without a picture (before the tiles are filled again).
    void ResetLook();

    engine::Button* Control() const { return _button; }
    engine::Image* Glow() const { return _glow; }
    const std::string& CostText() const;

    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void TweenGlow(const engine::Color& to);

    std::string _size;
    bool _isLocked = false;
    engine::Color _transparentColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _glowDuration = 0.35f;
    std::vector<engine::Sprite> _sizeSprites;
    std::vector<engine::Color> _sizeColors;
    std::optional<engine::Sprite> _lockedSprite;
    engine::Color _lockedColor{0.45f, 0.45f, 0.45f, 1.0f};
    engine::Button* _button = nullptr;
    engine::Image* _glow = nullptr;
    engine::Image* _typeImage = nullptr;
    engine::Text* _costText = nullptr;
    engine::Node* _lockedMark = nullptr;
    LocalizedText* _lockedLevelText = nullptr;
    LocalizedText* _sizeName = nullptr;
    engine::Tween _glowTween;
};

} // namespace cardroom::lobby
