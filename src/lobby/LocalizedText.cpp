/*
 * Keeps texts and images in step with the localization table by comparing the version an element
 * last used with the table's current one. A table change reaches elements through their
 * subscriptions, and active ones update at once. Otherwise the outdated version is noticed later,
 * when a text is read, measured or drawn, or when an image is drawn. Texts are filled within the
 * call, while sprites arrive through a callback that may find its image gone. The template
 * builders at the end set keys and starting content and leave the localizing to that first use.
 */
#include "lobby/LocalizedText.h"

#include "log/Lumbermill.h"
#include "engine/scenegraph/Node.h"
#include "engine/templates/ComponentRegistry.h"
#include "lobby/LocalizationConfig.h"
#include "lobby/LocalizationController.h"
#include "lobby/LocalizedImage.h"

namespace cardroom::lobby {

LocalizedText::LocalizedText() {
    _changed = LocalizationController::OnLocalizationChanged().Subscribe(
        [this](session::LocalizationLanguage) { OnLocalizationChanged(); });
}

LocalizedText::~LocalizedText() = default;

int LocalizedText::CurrentVersion() {
    return LocalizationController::TableVersion();
}

void LocalizedText::SetLocalizationKey(std::string key) {
    _localizationKey = std::move(key);
    // Marks the text as out of date, so an active element looks up the new key at its next read,
    // measurement or draw; until then the old text stays.
    _localizedVersion = -1;
}

void LocalizedText::SetText(std::string text) {
    _argumentText = std::move(text);
    // The bare argument goes in first and remains if there is no key or the lookup fails;
    // otherwise Localize() replaces it within this call.
    engine::Text::SetText(_argumentText);
    Localize();
}

void LocalizedText::SetAuthoredText(std::string text) {
    _argumentText = std::move(text);
    engine::Text::SetText(_argumentText);
}

void LocalizedText::Localize() {
    // Recorded before the lookup, so an empty or failing key counts as handled for this table.
    // Otherwise each draw would repeat the lookup and log the same error again.
    _localizedVersion = CurrentVersion();
    if (_localizationKey.empty()) {
        return;
    }
    try {
        const std::string format = LocalizationController::GetLocalizedTextByKey(_localizationKey);
        // With the argument "500", the format "Bet {0}" becomes "Bet 500". A table text without a
        // brace is shown as it is, and the argument is left out.
        engine::Text::SetText(format.find('{') != std::string::npos ? FormatText(format, _argumentText)
                                                                    : format);
    } catch (const LocalizationError& error) {
        log::Lumbermill::LogError(std::string(error.what()) + " (" + GetNode().Path() + ")");
    }
}

void LocalizedText::OnLocalizationChanged() {
    if (IsActiveAndEnabled()) {
        Localize();
    }
}

void LocalizedText::CatchUp() const {
    if (!IsUpToDate() && IsActiveAndEnabled()) {
        // The callers are const but may have to replace the text first, hence the cast; the
        // element itself must therefore not be declared const.
        const_cast<LocalizedText*>(this)->Localize();
    }
}

const std::string& LocalizedText::GetText() const {
    CatchUp();
    return engine::Text::GetText();
}

void LocalizedText::Draw(engine::CanvasDrawContext& context) const {
    CatchUp();
    engine::Text::Draw(context);
}

std::optional<glm::vec2> LocalizedText::PreferredSize(engine::ITextMeasurer* measurer, float scaleFactor) const {
    CatchUp();
    return engine::Text::PreferredSize(measurer, scaleFactor);
}

LocalizedImage::LocalizedImage() {
    _changed = LocalizationController::OnLocalizationChanged().Subscribe([this](session::LocalizationLanguage) {
        if (IsActiveAndEnabled()) {
            RequestSprite();
        }
    });
}

LocalizedImage::~LocalizedImage() {
    // Ended before the members go, so that a sprite reply arriving later finds its watch over and
    // leaves the destroyed image alone.
    _lifetime.End();
}

void LocalizedImage::SetLocalizationKey(std::string key) {
    _localizationKey = std::move(key);
    _requestedVersion = -1;
}

void LocalizedImage::RequestSprite() {
    // Recorded before the reply comes, so draws in the meantime do not ask again and a missing key
    // is not logged at each draw.
    _requestedVersion = LocalizationController::TableVersion();
    if (_localizationKey.empty()) {
        return;
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    try {
        LocalizationController::GetLocalizedSpriteByKey(_localizationKey,
                                                        [this, alive](const engine::Sprite& sprite) {
                                                            // The watch is a captured copy and is checked before
                                                            // the image is touched, because the callback holds
                                                            // only a plain pointer to it.
                                                            if (alive.Alive()) {
                                                                SetSprite(sprite);
                                                            }
                                                        });
    } catch (const LocalizationError& error) {
        log::Lumbermill::LogError(std::string(error.what()) + " (" + GetNode().Path() + ")");
    }
}

void LocalizedImage::Draw(engine::CanvasDrawContext& context) const {
    if (_requestedVersion != LocalizationController::TableVersion()) {
        const_cast<LocalizedImage*>(this)->RequestSprite();
    }
    engine::Image::Draw(context);
}

namespace {

int AnchorChoice(const engine::ComponentBuildContext& c) {
    // The position in this list is cast to engine::TextAnchor, so its order must match that enum:
    // "MiddleCenter" gives 4. The default 0 is "UpperLeft".
    return c.Choice("alignment",
                    {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                     "LowerLeft", "LowerCenter", "LowerRight"},
                    0);
}

void ConfigureGraphic(engine::ComponentBuildContext& c, engine::Graphic& graphic) {
    graphic.SetColor(c.ColorValue("color", graphic.GetColor()));
    graphic.SetRaycastTarget(c.Bool("raycastTarget", graphic.RaycastTarget()));
}

} // namespace

void RegisterLocalizationComponents(engine::ComponentRegistry& registry) {
    registry.Register("LocalizedText", [](engine::ComponentBuildContext& c) {
        auto& text = c.GetNode().AddComponent<LocalizedText>();
        ConfigureGraphic(c, text);
        text.SetFontSize(c.Float("fontSize", text.FontSize()));
        text.SetAlignment(static_cast<engine::TextAnchor>(AnchorChoice(c)));
        text.SetWrap(c.Bool("wrap", true));
        text.SetRichText(c.Bool("richText", true));
        text.SetLineSpacing(c.Float("lineSpacing", 1.0f));
        text.SetLocalizationKey(c.String("localizationKey"));
        // Unlike SetText, this does not look the key up while the node is still being built.
        text.SetAuthoredText(c.String("text"));
    });
    registry.Register("LocalizedImage", [](engine::ComponentBuildContext& c) {
        auto& image = c.GetNode().AddComponent<LocalizedImage>();
        ConfigureGraphic(c, image);
        image.SetSprite(c.SpriteValue("sprite"));
        image.SetLocalizationKey(c.String("localizationKey"));
    });
}

} // namespace cardroom::lobby
