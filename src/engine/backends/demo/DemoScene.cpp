/*
 * Builds a row of six cards and a canvas, then turns the cards over time. The constructor loads
 * sprites, then templates, then creates the nodes and their listeners. Button and toggle handlers
 * only rewrite _targets and raise OnTurnStarted; the caller must then keep calling Update, which
 * moves _angles towards _targets. _cards, _targets, _angles and _tilts are parallel: one index
 * means the same card in all four.
 */
#include "engine/backends/demo/DemoScene.h"

#include <cmath>
#include <stdexcept>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/input/PointerEvents.h"
#include "engine/log/Log.h"
#include "engine/render/ITextureLoader.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

namespace {

constexpr float kTurnSpeed = 180.0f;
const char* const kFaces[] = {"AS", "KH", "QD", "JC", "10H", "7S"};
// Read with the same index as kFaces, whose length sets the loop count, so both must grow
// together.
const float kStartAngles[] = {0.0f, 60.0f, 90.0f, 120.0f, 180.0f, 180.0f};

std::shared_ptr<const ViewTemplate> LoadTemplate(const std::string& name, const std::filesystem::path& file,
                                                 const ComponentRegistry& registry) {
    auto result = ViewTemplate::Load(name, file, registry);
    if (!result) {
        throw TemplateError(result.error);
    }
    return result.value;
}

} // namespace

DemoScene::DemoScene(World& world, ITextureLoader& textures, const std::filesystem::path& assetsDir)
    : _registry(ComponentRegistry::WithEngineComponents()) {
    auto addSprite = [&](const std::string& file) {
        auto texture = textures.Load((assetsDir / (file + ".png")).string());
        if (!texture) {
            throw std::runtime_error("Demonstration picture missing: " +
                                     (assetsDir / (file + ".png")).string());
        }
        _sprites.Add("demo/" + file, Sprite::FromTexture(std::move(texture)));
    };
    addSprite("card_back");
    addSprite("button");
    addSprite("toggle_box");
    addSprite("toggle_check");
    for (const char* face : kFaces) {
        addSprite(std::string("card_") + face);
    }
    _cardTemplate = LoadTemplate("Card", assetsDir / "Card.json", _registry);
    _uiTemplate = LoadTemplate("DemoUi", assetsDir / "DemoUi.json", _registry);

    _camera = &world.CreateNode("Main Camera");
    _camera->SetPosition({0.0f, 0.0f, -10.0f});
    _camera->AddComponent<engine::Camera>();

    Node& table = world.CreateNode("TableCards");
    InstantiateOptions options;
    options.sprites = &_sprites;
    constexpr std::size_t count = std::size(kFaces);
    for (std::size_t i = 0; i < count; ++i) {
        // Centres the row on x = 0: for six cards the index offset runs from -2.5 to 2.5, so x
        // runs from -6.75 to 6.75.
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 2.7f;
        const float tilt = i + 1 == count ? 12.0f : 0.0f;
        options.position = glm::vec3(x, 0.4f, 0.0f);
        options.rotation = EulerToQuat({0.0f, kStartAngles[i], tilt});
        Node& card = _cardTemplate->Instantiate(world, &table, options);
        card.SetName(kFaces[i]);
        card.SetLocalScale({0.9f, 0.9f, 1.0f});
        auto& face = *card.Find("Face")->GetComponent<SpriteRenderer>();
        face.SetSprite(*_sprites.FindSprite(std::string("demo/card_") + kFaces[i]));
        // Two orders per card keep its sides together: card 2 has back 4 and face 5, after card
        // 1's 2 and 3.
        face.SetSortingOrder(static_cast<int>(i) * 2 + 1);
        card.Find("Back")->GetComponent<SpriteRenderer>()->SetSortingOrder(static_cast<int>(i) * 2);
        // The listener holds this, so the scene must stay at the same address for as long as
        // clicks can arrive.
        card.GetComponent<PointerEvents>()->Click.AddListener(
            [this](const PointerEventData&) { ++_cardTaps; });
        _cards.push_back(&card);
        _targets.push_back(kStartAngles[i]);
        _angles.push_back(kStartAngles[i]);
        _tilts.push_back(tilt);
    }

    InstantiateOptions uiOptions;
    uiOptions.sprites = &_sprites;
    Node& ui = _uiTemplate->Instantiate(world, nullptr, uiOptions);
    _button = ui.Find("Hud/Controls/TurnButton")->GetComponent<Button>();
    _toggle = ui.Find("Hud/Controls/FacesToggle")->GetComponent<Toggle>();
    _english = ui.Find("Hud/Title")->GetComponent<Text>();
    _russian = ui.Find("Hud/TitleRu")->GetComponent<Text>();
    _button->OnClick.AddListener([this] { TurnAllCards(); });
    _toggle->OnValueChanged.AddListener([this](bool facesUp) {
        for (float& target : _targets) {
            target = facesUp ? 180.0f : 0.0f;
        }
        OnTurnStarted.Invoke();
    });
}

// Writing both values cancels a turn in progress; an index out of range throws std::out_of_range
// before anything changes.
void DemoScene::SetCardAngle(std::size_t index, float yDegrees) {
    _angles.at(index) = yDegrees;
    _targets.at(index) = yDegrees;
    ApplyAngle(index);
}

// Rebuilds the whole rotation, because setting the turn alone would drop the card's tilt.
void DemoScene::ApplyAngle(std::size_t index) {
    _cards[index]->SetLocalRotation(EulerToQuat({0.0f, _angles[index], _tilts[index]}));
}

void DemoScene::TurnAllCards() {
    for (float& target : _targets) {
        // Decides from the target, not the current angle, so a second call in mid-turn sends the
        // cards back. From the start angles, 60 goes to 180 and 120 goes to 0.
        target = target >= 90.0f ? 0.0f : 180.0f;
    }
    OnTurnStarted.Invoke();
}

bool DemoScene::IsAnimating() const {
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        // Exact comparison works because Update assigns the target itself on the last step.
        if (_angles[i] != _targets[i]) {
            return true;
        }
    }
    return false;
}

bool DemoScene::Update(float deltaSeconds) {
    const float step = kTurnSpeed * deltaSeconds;
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        if (_angles[i] == _targets[i]) {
            continue;
        }
        const float remaining = _targets[i] - _angles[i];
        // Snaps to the target when the rest fits in one step, so no card overshoots. At 0.1
        // seconds the step is 18: a card at 60 bound for 180 goes to 78, one at 170 lands on 180.
        _angles[i] = std::abs(remaining) <= step ? _targets[i] : _angles[i] + std::copysign(step, remaining);
        ApplyAngle(i);
    }
    return IsAnimating();
}

} // namespace cardroom::engine
