/*
 * Builds UI objects from JSON through the component registry and the scene loader, then checks
 * what the components took from it. The fixture makes the engine current, creates a scene and
 * registers the UI components before a test builds anything. From there the tests cover the
 * registered names, a tree of widgets whose properties refer to each other by path, malformed
 * values that must leave the defaults and be logged, and the control points of a spline path.
 */
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SplinePath.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDriver.h"

using namespace engine;
using nlohmann::json;

namespace {

class UiComponentsTest : public ::testing::Test {
protected:
    Engine engine;
    ComponentRegistry registry;
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
        registerUiComponents(registry);
    }
    // The callback answers with an empty optional whatever it is asked for, so the JSON node has
    // to be complete in itself. The result is checked against null by the callers before use.
    GameObject* build(const json& node) {
        SceneLoader loader(engine, registry, [](const std::string&) { return std::optional<std::string>{}; });
        return loader.instantiateNode(node, nullptr, "test");
    }
};

TEST_F(UiComponentsTest, EveryTypeIsRegisteredByItsClassName) {
    for (const char* t : {"RectTransform", "Canvas", "GraphicRaycaster", "CanvasGroup", "RectMask", "Image", "Text",
                          "Button", "Toggle", "ToggleGroup", "Slider", "Scrollbar", "ScrollRect",
                          "RecyclingListView", "Camera", "SpriteRenderer", "WorldText"})
        EXPECT_TRUE(registry.has(t)) << t;
}

TEST_F(UiComponentsTest, ASceneTreeOfWidgetsWorks) {
    GameObject* root = build(json::parse(R"({
      "name": "Canvas",
      "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "GraphicRaycaster"}],
      "children": [
        {"name": "Close", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                   "sizeDelta": [100, 80], "anchoredPosition": [-20, -20]},
         "components": [{"type": "Image", "style": "button", "color": "#00FF00", "imageType": "sliced"},
                        {"type": "Button"}]},
        {"name": "Tabs", "components": [{"type": "ToggleGroup"}],
         "children": [{"name": "Gold", "components": [{"type": "Image"},
                      {"type": "Toggle", "group": "..", "isOn": true}]}]},
        {"name": "Score", "children": [{"name": "Fill", "rect": {}}],
         "components": [{"type": "Slider", "fillRect": "Fill", "value": 0.25},
                        {"type": "Text", "text": "SCORE", "alignment": "right", "rightToLeft": true}]},
        {"name": "Board", "components": [{"type": "SpriteRenderer", "size": [0.64, 0.64], "sortingOrder": 5}]}
      ]})"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getComponent<Canvas>()->sortingOrder(), 3);
    auto* close = root->find("Close")->getComponent<RectTransform>();
    // Anchor and pivot are both the top right corner of the 720 x 1280 canvas. The offset of -20
    // puts that corner at (700, 1260), and taking off the size of 100 x 80 gives (600, 1180).
    EXPECT_EQ(close->referenceRect(), (Rect{600, 1180, 100, 80}));
    EXPECT_EQ(root->find("Close")->getComponent<Image>()->color(), (Color{0, 1, 0, 1}));
    // The image kind has its own key: "type" names the component.
    EXPECT_EQ(root->find("Close")->getComponent<Image>()->type(), Image::Type::Sliced);
    Toggle* gold = root->find("Tabs/Gold")->getComponent<Toggle>();
    EXPECT_TRUE(gold->isOn());
    // The group path ".." starts at the toggle's own object, so it leads from Gold to the
    // ToggleGroup on Tabs.
    EXPECT_NE(gold->group(), nullptr);
    Slider* score = root->find("Score")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(score->value(), 0.25f);
    // The slider shows its value through the fill's right anchor: 0.25 lets the fill span a
    // quarter of the slider's width.
    EXPECT_EQ(root->find("Score/Fill")->getComponent<RectTransform>()->anchorMax(), (Vector2{0.25f, 1}));
    Text* label = root->find("Score")->getComponent<Text>();
    EXPECT_EQ(label->alignment(), Text::Align::Right);
    EXPECT_TRUE(label->rightToLeft());
    EXPECT_EQ(root->find("Board")->getComponent<SpriteRenderer>()->sortingOrder(), 5);

    int clicks = 0;
    root->find("Close")->getComponent<Button>()->onClick().addListener([&] { ++clicks; });
    UiDriver ui(engine);
    // The driver refuses a click that is blocked, so this also shows that the loaded button can be
    // reached on the loaded canvas, beyond the listener being wired up.
    EXPECT_TRUE(ui.click("Canvas/Close").ok());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiComponentsTest, MalformedPropertiesKeepDefaultsAndSayWhere) {
    // Has to exist before build, because the messages are logged while the node is being built.
    LogCapture logs;
    GameObject* go = build(json::parse(R"({
      "name": "Canvas",
      "components": [{"type": "Canvas", "renderSpace": "sideways"}],
      "children": [{"name": "Icon", "components": [{"type": "Image", "color": "#12", "fillAmount": "half"}]}]
    })"));
    ASSERT_NE(go, nullptr);
    // A bad value costs only that property: the component is still made and keeps its default,
    // here Overlay, white and a full fill.
    EXPECT_EQ(go->getComponent<Canvas>()->renderSpace(), Canvas::RenderSpace::Overlay);
    Image* icon = go->find("Icon")->getComponent<Image>();
    EXPECT_EQ(icon->color(), Color::white());
    EXPECT_FLOAT_EQ(icon->fillAmount(), 1.0f);
    // The message names the component, the full path of its object and the property, which is
    // enough to find the spot in the scene data.
    EXPECT_TRUE(logs.contains("Image on \"Canvas/Icon\": property \"color\""));
    EXPECT_TRUE(logs.contains("property \"fillAmount\" should be a number"));
    EXPECT_TRUE(logs.contains("Canvas on \"Canvas\": property \"renderSpace\""));
}

}  // namespace

namespace {

TEST_F(UiComponentsTest, ASplinePathReadsItsControlPointsAndLeavesOutBadOnes) {
    int errors = 0;
    const int token = Log::addSink([&errors](const LogEntry& e) {
        if (e.level == LogLevel::Error) ++errors;
    });
    GameObject* go = build(json::parse(R"({"name": "Path", "components": [{"type": "SplinePath",
        "points": [[0, 0], [0, -50], [100, -50], [100, -100], "bad", [1, 2, 3]]}]})"));
    // The sink holds a reference to the local counter, so it is taken out before the first ASSERT.
    // A failed ASSERT leaves the test at once and would otherwise keep a sink that writes to a
    // dead variable.
    Log::removeSink(token);
    ASSERT_NE(go, nullptr);
    const auto* path = go->getComponent<SplinePath>();
    ASSERT_NE(path, nullptr);
    // "bad" and the point with three numbers are left out, one error each. The four that remain
    // make one segment, which ends at the last of them, (100, -100).
    EXPECT_EQ(path->spline().segmentCount(), 1);
    EXPECT_FLOAT_EQ(path->spline().pointAt(1.0f).y, -100.0f);
    EXPECT_EQ(errors, 2);
}

}  // namespace
