/*
 * Drives one game-size tile: its picture, cost, lock and hover glow. Configure reads the sprites,
 * colours and widget references, and OnCreated connects the button and puts the tile in its
 * unlocked look. The lock flag then gates both input paths, so a locked tile neither reports
 * clicks nor starts a glow. Clicks of all tiles go out through one static event that carries the
 * tile.
 */
#include "lobby/screen/GameSizeButton.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LocalizedText.h"

#include <glm/vec4.hpp>

namespace cardroom::lobby {

// Being static, the event outlives any single tile, and a listener tells the tiles apart by the
// argument.
engine::Event<GameSizeButton&> GameSizeButton::OnClick;

namespace {

const std::string kNoText;

} // namespace

GameSizeButton::~GameSizeButton() {
    // The tween's functions hold a raw pointer to the glow image, so the tween must stop with the
    // tile.
    _glowTween.Kill();
}

void GameSizeButton::Configure(engine::ComponentBuildContext& context) {
    _glowDuration = context.Float("glowDuration", _glowDuration);
    for (int i = 0; i < 3; ++i) {
        const std::string sprite = "sizeSprite" + std::to_string(i);
        if (context.Has(sprite)) {
            _sizeSprites.push_back(context.SpriteValue(sprite));
        }
        // A colour is stored for every size, white by default, while sprites are stored only where
        // given; SetTypeImageSprite uses the colours as its fallback.
        _sizeColors.push_back(context.ColorValue("sizeColor" + std::to_string(i), engine::Color::White()));
    }
    if (context.Has("lockedSprite")) {
        _lockedSprite = context.SpriteValue("lockedSprite");
    }
    _lockedColor = context.ColorValue("lockedColor", _lockedColor);
    context.Later([this](engine::ComponentBuildContext& later) {
        _glow = later.OptionalRefComponent<engine::Image>("glow");
        _typeImage = later.OptionalRefComponent<engine::Image>("typeImage");
        _costText = later.OptionalRefComponent<engine::Text>("costText");
        _lockedMark = later.OptionalRef("lockedMark");
        _lockedLevelText = later.OptionalRefComponent<LocalizedText>("lockedLevelText");
        _sizeName = later.OptionalRefComponent<LocalizedText>("sizeName");
    });
}

void GameSizeButton::OnCreated() {
    _button = GetNode().GetComponent<engine::Button>();
    if (_button != nullptr) {
        _button->OnClick.AddListener([this] {
            // Checked at click time, so locking or unlocking needs no change to the listener.
            if (!_isLocked) {
                OnClick.Invoke(*this);
            }
        });
    }
    if (_glow != nullptr) {
        _glow->SetColor(_transparentColor);
    }
    // Clears the lock as well, so a SetLocked made before creation does not last.
    ResetLook();
}

void GameSizeButton::SetSize(std::string size) {
    _size = std::move(size);
    if (_sizeName != nullptr) {
        // The size becomes the end of the key: "small" would give "lobby.size.small".
        _sizeName->SetLocalizationKey("lobby.size." + _size);
    }
}

void GameSizeButton::SetCostText(const std::string& text) {
    if (_costText != nullptr) {
        _costText->SetText(text);
    }
}

const std::string& GameSizeButton::CostText() const {
    return _costText != nullptr ? _costText->GetText() : kNoText;
}

// Prefers a sprite and falls back to a colour. With no sprites, index 1 tints the image with the
// second colour; a negative index or one past both lists changes nothing.
void GameSizeButton::SetTypeImageSprite(int index) {
    if (_typeImage == nullptr || index < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at < _sizeSprites.size()) {
        _typeImage->SetSprite(_sizeSprites[at]);
        // White leaves the sprite's own colours as they are, clearing a tint set earlier.
        _typeImage->SetColor(engine::Color::White());
    } else if (at < _sizeColors.size()) {
        _typeImage->SetColor(_sizeColors[at]);
    }
}

void GameSizeButton::SetLocked() {
    _isLocked = true;
    if (_typeImage != nullptr) {
        if (_lockedSprite) {
            _typeImage->SetSprite(*_lockedSprite);
            _typeImage->SetColor(engine::Color::White());
        } else {
            _typeImage->SetColor(_lockedColor);
        }
    }
    if (_lockedMark != nullptr) {
        _lockedMark->SetActive(true);
    }
    // A glow that was on when the tile locked goes out.
    _glowTween.Kill();
    if (_glow != nullptr) {
        _glow->SetColor(_transparentColor);
    }
}

void GameSizeButton::SetLockedLevel(int minLevel) {
    if (_lockedLevelText != nullptr) {
        _lockedLevelText->SetText(std::to_string(minLevel));
    }
}

// Clears the flag and the mark only; the type image keeps what SetLocked gave it until
// SetTypeImageSprite replaces it.
void GameSizeButton::ResetLook() {
    _isLocked = false;
    if (_lockedMark != nullptr) {
        _lockedMark->SetActive(false);
    }
}

void GameSizeButton::OnPointerEnter(const engine::PointerEventData&) {
    if (!_isLocked) {
        TweenGlow(engine::Color::White());
    }
}

void GameSizeButton::OnPointerExit(const engine::PointerEventData&) {
    // A locked tile needs no fade-out, as SetLocked has already put the glow out.
    if (!_isLocked) {
        TweenGlow(_transparentColor);
    }
}

void GameSizeButton::TweenGlow(const engine::Color& to) {
    if (_glow == nullptr) {
        return;
    }
    // Entering and leaving quickly would otherwise leave two tweens writing the same colour. The
    // new one reads the glow's current colour, so a half-lit glow turns back from where it is.
    _glowTween.Kill();
    engine::Image* glow = _glow;
    _glowTween = engine::Tween::To(
        [glow] {
            const auto& c = glow->GetColor();
            return glm::vec4(c.r, c.g, c.b, c.a);
        },
        [glow](const glm::vec4& v) {
            glow->SetColor(engine::Color{v.x, v.y, v.z, v.w});
        },
        glm::vec4(to.r, to.g, to.b, to.a), _glowDuration);
}

} // namespace cardroom::lobby
