/*
 * Registers one factory for each built-in component type. A factory adds its component to the
 * context's node and then copies the template's values into it, giving a fallback for those left
 * out. Links to other components are set in steps queued with Later, since the target may not have
 * been made yet when the factory runs. Those steps capture the new component by reference, so it
 * must stay alive and in place until they have run. The shared helpers cover the settings that
 * graphics, selectables and aligned components have in common.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/input/PointerEvents.h"
#include "engine/scenegraph/BoxCollider2D.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"

namespace cardroom::engine {

namespace {

// The names run row by row, so the index is row * 3 + column: "MiddleCenter" is 1 * 3 + 1 = 4.
// Callers cast it to TextAnchor, whose values must keep this order. A missing key gives 0,
// UpperLeft.
int AnchorChoice(const ComponentBuildContext& c, std::string_view key) {
    return c.Choice(key,
                    {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                     "LowerLeft", "LowerCenter", "LowerRight"},
                    0);
}

// The fallbacks are the graphic's current settings, so keys left out keep whatever the component
// was constructed with. Calling this right after AddComponent therefore preserves each type's own
// defaults.
void ConfigureGraphic(ComponentBuildContext& c, Graphic& graphic) {
    graphic.SetColor(c.ColorValue("color", graphic.GetColor()));
    graphic.SetRaycastTarget(c.Bool("raycastTarget", graphic.RaycastTarget()));
}

void ConfigureSelectable(ComponentBuildContext& c, Selectable& selectable) {
    selectable.SetInteractable(c.Bool("interactable", true));
    // Looking the reference up now reports a missing child at once. Only the search for the
    // Graphic on that node has to wait, because a sibling's components may be made after this one.
    if (c.OptionalRef("targetGraphic") != nullptr) {
        c.Later([&selectable](ComponentBuildContext& later) {
            selectable.SetTargetGraphic(&later.RefComponent<Graphic>("targetGraphic"));
        });
    }
    // Starts from ColorBlock's own defaults, so a template may override a single state's colour.
    // The block is handed over once, after the four lookups.
    ColorBlock colors;
    colors.normal = c.ColorValue("normalColor", colors.normal);
    colors.highlighted = c.ColorValue("highlightedColor", colors.highlighted);
    colors.pressed = c.ColorValue("pressedColor", colors.pressed);
    colors.disabled = c.ColorValue("disabledColor", colors.disabled);
    selectable.SetColors(colors);
}

} // namespace

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register("SpriteRenderer", [](ComponentBuildContext& c) {
        // The sprite is resolved while the arguments are evaluated, so an unknown name throws
        // before the component is added to the node.
        auto& r = c.GetNode().AddComponent<SpriteRenderer>(c.SpriteValue("sprite"));
        r.SetColor(c.ColorValue("color", Color::White()));
        r.SetSortingOrder(c.Int("sortingOrder", 0));
        // The list must match DrawnSide's order: "front" becomes the enumerator with value 1, and
        // a missing key the one with value 0.
        r.SetSide(static_cast<DrawnSide>(c.Choice("side", {"both", "front", "rear"}, 0)));
        r.SetFlipX(c.Bool("flipX", false));
        r.SetFlipY(c.Bool("flipY", false));
    });
    registry.Register("BoxCollider2D", [](ComponentBuildContext& c) {
        c.GetNode().AddComponent<BoxCollider2D>(c.Vec2("size", {1.0f, 1.0f}), c.Vec2("offset", {0.0f, 0.0f}));
    });
    registry.Register("Camera", [](ComponentBuildContext& c) {
        c.GetNode().AddComponent<Camera>(c.Float("orthographicSize", Camera::kDefaultOrthographicSize));
    });
    registry.Register("Canvas", [](ComponentBuildContext& c) {
        auto& canvas = c.GetNode().AddComponent<Canvas>();
        canvas.SetSortingOrder(c.Int("sortingOrder", 0));
        // Another list tied to its enumeration's order; a canvas without this key gets the first
        // mode, overlay.
        canvas.SetRenderMode(static_cast<CanvasRenderMode>(c.Choice("renderMode", {"overlay", "camera"}, 0)));
        canvas.SetReferenceResolution(c.Vec2("referenceResolution", Canvas::kReferenceResolution));
    });
    registry.Register("GraphicRaycaster",
                      [](ComponentBuildContext& c) { c.GetNode().AddComponent<GraphicRaycaster>(); });
    registry.Register("RectMask2D", [](ComponentBuildContext& c) { c.GetNode().AddComponent<RectMask2D>(); });
    registry.Register("CanvasGroup", [](ComponentBuildContext& c) {
        auto& group = c.GetNode().AddComponent<CanvasGroup>();
        group.SetAlpha(c.Float("alpha", 1.0f));
        group.SetInteractable(c.Bool("interactable", true));
        group.SetBlocksRaycasts(c.Bool("blocksRaycasts", true));
        group.SetIgnoreParentGroups(c.Bool("ignoreParentGroups", false));
    });
    registry.Register("Image", [](ComponentBuildContext& c) {
        // The fill settings are read and passed on whatever the type is, so a wrongly typed fill
        // value fails even for a "simple" image. With no keys given, the image is simple and has a
        // fill amount of 1.
        auto& image = c.GetNode().AddComponent<Image>();
        ConfigureGraphic(c, image);
        image.SetSprite(c.SpriteValue("sprite"));
        image.SetType(static_cast<ImageType>(c.Choice("type", {"simple", "filled"}, 0)));
        image.SetFillMethod(
            static_cast<FillMethod>(c.Choice("fillMethod", {"horizontal", "vertical", "radial360"}, 0)));
        image.SetFillOrigin(c.Int("fillOrigin", 0));
        image.SetFillClockwise(c.Bool("fillClockwise", true));
        image.SetFillAmount(c.Float("fillAmount", 1.0f));
    });
    registry.Register("RawImage", [](ComponentBuildContext& c) {
        auto& image = c.GetNode().AddComponent<RawImage>();
        ConfigureGraphic(c, image);
        // The texture is looked up through the sprite provider like any sprite, but only its
        // texture is kept. The part to show comes from uvRect instead, where the fallback 0, 0, 1,
        // 1 is passed on when the key is absent.
        image.SetTexture(c.SpriteValue("texture").texture);
        image.SetUvRect(c.Vec4("uvRect", {0.0f, 0.0f, 1.0f, 1.0f}));
    });
    registry.Register("Text", [](ComponentBuildContext& c) {
        auto& text = c.GetNode().AddComponent<Text>();
        ConfigureGraphic(c, text);
        text.SetText(c.String("text"));
        // The font size falls back to the component's own default, while wrapping, rich text and
        // line spacing have their defaults fixed here.
        text.SetFontSize(c.Float("fontSize", text.FontSize()));
        text.SetAlignment(static_cast<TextAnchor>(AnchorChoice(c, "alignment")));
        text.SetWrap(c.Bool("wrap", true));
        text.SetRichText(c.Bool("richText", true));
        text.SetLineSpacing(c.Float("lineSpacing", 1.0f));
    });
    registry.Register("Button", [](ComponentBuildContext& c) {
        // Everything a button reads from the template goes through the shared selectable settings.
        ConfigureSelectable(c, c.GetNode().AddComponent<Button>());
    });
    registry.Register("Toggle", [](ComponentBuildContext& c) {
        auto& toggle = c.GetNode().AddComponent<Toggle>();
        ConfigureSelectable(c, toggle);
        // The initial state is set before the queued step below attaches the graphic and the
        // group, so neither is linked to the toggle yet at this point.
        toggle.SetIsOnWithoutNotify(c.Bool("isOn", false));
        // Both links are optional and are looked up only in this step, so a wrong path for either
        // is reported after all components exist. ConfigureSelectable queued its target graphic
        // step earlier, if there is one.
        c.Later([&toggle](ComponentBuildContext& later) {
            if (later.OptionalRef("graphic") != nullptr) {
                toggle.SetGraphic(&later.RefComponent<Graphic>("graphic"));
            }
            if (later.OptionalRef("group") != nullptr) {
                toggle.SetGroup(&later.RefComponent<ToggleGroup>("group"));
            }
        });
    });
    registry.Register("ToggleGroup", [](ComponentBuildContext& c) {
        c.GetNode().AddComponent<ToggleGroup>().SetAllowSwitchOff(c.Bool("allowSwitchOff", false));
    });
    registry.Register("ScrollRect", [](ComponentBuildContext& c) {
        auto& scroll = c.GetNode().AddComponent<ScrollRect>();
        scroll.SetVertical(c.Bool("vertical", true));
        // The result is dropped on purpose: Ref throws here when "content" is not given or names
        // no node, so the template fails at this component and not in the later step.
        c.Ref("content");
        c.Later([&scroll](ComponentBuildContext& later) {
            // Passes the RectTransform of the referenced node, and unlike "content" the viewport
            // may be left out.
            scroll.SetContent(&RectTransform::Of(later.Ref("content")));
            if (Node* viewport = later.OptionalRef("viewport")) {
                scroll.SetViewport(&RectTransform::Of(*viewport));
            }
        });
    });
    registry.Register("HorizontalLayoutGroup", [](ComponentBuildContext& c) {
        auto& group = c.GetNode().AddComponent<HorizontalLayoutGroup>();
        // Padding is all or nothing: four numbers are required if the key is present, and they are
        // passed on in the order written. For example, [8, 8, 4, 4] gives 8, 8, 4, 4, while [8]
        // throws.
        const glm::vec4 padding = c.Vec4("padding", {0.0f, 0.0f, 0.0f, 0.0f});
        group.SetPadding({padding.x, padding.y, padding.z, padding.w});
        group.SetSpacing(c.Float("spacing", 0.0f));
        group.SetChildAlignment(static_cast<TextAnchor>(AnchorChoice(c, "childAlignment")));
    });
    registry.Register("ContentSizeFitter", [](ComponentBuildContext& c) {
        auto& fitter = c.GetNode().AddComponent<ContentSizeFitter>();
        // Each axis is chosen separately, and "preferred" is index 1 in FitMode. An axis that is
        // not mentioned stays unconstrained.
        fitter.SetHorizontalFit(
            static_cast<FitMode>(c.Choice("horizontalFit", {"unconstrained", "preferred"}, 0)));
        fitter.SetVerticalFit(
            static_cast<FitMode>(c.Choice("verticalFit", {"unconstrained", "preferred"}, 0)));
    });
    // Reads no values; the component is only added to the node, and any handlers have to be
    // attached by other code.
    registry.Register("PointerEvents",
                      [](ComponentBuildContext& c) { c.GetNode().AddComponent<PointerEvents>(); });
}

} // namespace cardroom::engine
