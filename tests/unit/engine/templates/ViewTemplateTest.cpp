/*
 * Exercises ViewTemplate from JSON text to live nodes. Parse checks the structure, component types
 * and references against the registry and returns either a template or an error text. Instantiate
 * then builds a node tree in the world, and this is where component values and sprites are
 * resolved, with TemplateError thrown on failure. Each test gets a fresh registry and world from
 * the fixture, so components registered in one do not show up in another.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ISpriteProvider.h"
#include "engine/templates/ViewTemplate.h"

namespace cardroom::engine {
namespace {

class ViewTemplates : public ::testing::Test {
protected:
    ComponentRegistry registry = ComponentRegistry::WithEngineComponents();
    World world;
};

TEST_F(ViewTemplates, InstantiateTheTreeWithComponentsReferencesAndPlacement) {
    // Reference paths start at the template's root, not at the node that holds them: the empty
    // "group" means the root itself, and "On/Mark" is written in full although the Toggle sits on
    // "On".
    const auto result = ViewTemplate::Parse("Switch", R"({
        "name": "Switch", "position": [1, 2, 0],
        "components": [ { "type": "ToggleGroup", "values": { "allowSwitchOff": true } } ],
        "children": [
          { "name": "On", "rect": { "sizeDelta": [80, 40], "anchoredPosition": [-50, 0] },
            "components": [
              { "type": "Image", "values": { "color": "#FF000080" } },
              { "type": "Toggle", "values": { "isOn": true }, "refs": { "group": "", "graphic": "On/Mark" } } ],
            "children": [ { "name": "Mark", "components": [ { "type": "Image" } ] } ] },
          { "name": "Hidden", "active": false, "rotation": [0, 180, 0] }
        ] })",
                                            registry);
    ASSERT_TRUE(result) << result.error;
    Node& parent = world.CreateNode("Parent");
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    InstantiateOptions options;
    // Takes the place of the template's own position [1, 2, 0]. The parent stands at x = 10, yet
    // the root must report exactly (0, 1, 0).
    options.position = glm::vec3(0.0f, 1.0f, 0.0f);
    Node& root = result.value->Instantiate(world, &parent, options);

    EXPECT_EQ(root.Parent(), &parent);
    EXPECT_EQ(root.Position(), glm::vec3(0.0f, 1.0f, 0.0f));
    auto* toggle = root.Find("On")->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->Group(), root.GetComponent<ToggleGroup>());
    EXPECT_EQ(toggle->GetGraphic(), root.Find("On/Mark")->GetComponent<Image>());
    // The JSON gives no "targetGraphic", so the Toggle ends up with the Image on its own node.
    EXPECT_EQ(toggle->TargetGraphic(), root.Find("On")->GetComponent<Image>());
    // The last two hex digits are the alpha: 0x80 is 128.
    EXPECT_EQ(root.Find("On")->GetComponent<Image>()->GetColor(), Color::FromRgba8(255, 0, 0, 128));
    EXPECT_EQ(RectTransform::Of(*root.Find("On")).SizeDelta(), glm::vec2(80.0f, 40.0f));
    EXPECT_FALSE(root.Find("Hidden")->ActiveSelf());
    // Compared with a tolerance, since the angle may pick up rounding on its way through the
    // rotation.
    EXPECT_NEAR(root.Find("Hidden")->LocalEulerAngles().y, 180.0f, 1e-3f);

    // Each instantiation is a tree of its own.
    Node& second = result.value->Instantiate(world, nullptr);
    EXPECT_NE(&second, &root);
    EXPECT_EQ(second.Position(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(ViewTemplates, FailAtLoadNamingTheTemplateAndThePath) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({ "name": "Popup", "children": [ { "name": "Frame", "components": [ { "type": "Sparkles" } ] } ] })",
         "View template 'Popup', node 'Frame': unknown component type 'Sparkles'"},
        {R"({ "name": "Popup", "children": [ { "name": "Frame", "children": [ { "name": "Ok",
              "components": [ { "type": "Button", "refs": { "targetGraphic": "Frame/Label" } } ] } ] } ] })",
         "View template 'Popup', node 'Frame/Ok': missing child 'Frame/Label' (reference 'targetGraphic' of "
         "Button)"},
        {R"({ "name": "Popup", "children": [ { "components": [] } ] })", "a child node needs a name"},
        {R"({ "name": "Popup", "position": "left" })", "'position' must be an array"},
        {R"({ "name": )", "View template 'Popup': malformed JSON"},
    };
    for (const auto& c : cases) {
        const auto result = ViewTemplate::Parse("Popup", c.json, registry);
        EXPECT_FALSE(result);
        // Looks for the text anywhere in the error, as some cases list only the part that matters.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST_F(ViewTemplates, AValueOrSpriteThatCannotBeSatisfiedFailsTheInstantiationAndLeavesNothing) {
    const auto wrongValue = ViewTemplate::Parse("Card", R"({ "name": "Card", "children": [ { "name": "Face",
            "components": [ { "type": "SpriteRenderer", "values": { "sortingOrder": "top" } } ] } ] })",
                                                registry);
    // Parsing succeeds although "top" is no integer: values are only read when the component is
    // built.
    ASSERT_TRUE(wrongValue) << wrongValue.error;
    // A try block instead of EXPECT_THROW, because the exact message is checked as well. FAIL
    // leaves the test if nothing is thrown.
    try {
        wrongValue.value->Instantiate(world, nullptr);
        FAIL() << "instantiation should fail";
    } catch (const TemplateError& e) {
        EXPECT_STREQ(e.what(),
                     "View template 'Card', node 'Face', component SpriteRenderer: value 'sortingOrder' "
                     "must be an integer");
    }
    // The failure comes at the child "Face", below the root, so an empty world means that no part
    // of the tree is left behind.
    EXPECT_TRUE(world.Roots().empty());

    const auto missingSprite = ViewTemplate::Parse(
        "Card",
        R"({ "name": "Card", "components": [ { "type": "SpriteRenderer", "values": { "sprite": "cards/XX" } } ] })",
        registry);
    // The library is left empty, so the sprite "cards/XX" cannot be found.
    SpriteLibrary sprites;
    InstantiateOptions options;
    options.sprites = &sprites;
    EXPECT_THROW(missingSprite.value->Instantiate(world, nullptr, options), TemplateError);
    EXPECT_TRUE(world.Roots().empty());
}

TEST_F(ViewTemplates, GameComponentsRegisterByNameAndReachTheirValues) {
    struct Wobble : Component {
        float strength = 0.0f;
        SpriteRenderer* target = nullptr;
    };
    // Templates know the component by this registered name, which need not match the C++ type. The
    // builder adds the component to the node and fills it from the values and references in the
    // JSON.
    registry.Register("WobbleAnimation", [](ComponentBuildContext& c) {
        auto& wobble = c.GetNode().AddComponent<Wobble>();
        // 3.0 is the fallback for a missing value; the template says 4.5, so the check below can
        // tell the two apart.
        wobble.strength = c.Float("_strength", 3.0f);
        wobble.target = &c.RefComponent<SpriteRenderer>("_transform");
    });
    const auto result = ViewTemplate::Parse("Card", R"({ "name": "Card",
        "components": [ { "type": "WobbleAnimation", "values": { "_strength": 4.5 }, "refs": { "_transform": "Face" } } ],
        "children": [ { "name": "Face", "components": [ { "type": "SpriteRenderer" } ] } ] })",
                                            registry);
    ASSERT_TRUE(result) << result.error;
    Node& card = result.value->Instantiate(world, nullptr);
    auto* wobble = card.GetComponent<Wobble>();
    ASSERT_NE(wobble, nullptr);
    EXPECT_FLOAT_EQ(wobble->strength, 4.5f);
    // The target sits on a child node, so a builder can reach components below its own node.
    EXPECT_EQ(wobble->target, card.Find("Face")->GetComponent<SpriteRenderer>());
}

} // namespace
} // namespace cardroom::engine
