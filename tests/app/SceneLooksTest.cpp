/*
 * Builds a small pop-up scene from JSON with the game's own component registry and checks that the
 * names in it lead to real components, an animator state and a skeleton animation. The scene text
 * is in the code; what it refers to is read from the folder in TRELIX_ASSETS, without which the
 * test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/boot/GameComponents.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "framework/halcyx/PopupBackdrop.h"
#include "framework/halcyx/UIPopup.h"

namespace {

// A pop-up root as the panels write it: the shared open and close animator by name, the
// dimmed layer, and the mascot with its shape view; read from the game's assets.
constexpr const char* kProbe = R"({"name": "PopupRoot", "children": [
  {"name": "Backdrop", "components": [{"type": "Image", "style": "backdrop"}, {"type": "PopupBackdrop"}]},
  {"name": "ExitPanel", "active": false, "components": [
    {"type": "Image", "color": [0, 0, 0, 0]},
    {"type": "Animator", "controller": "Popup", "updateMode": "unscaled"},
    {"type": "UIPopupPanel"}]},
  {"name": "TheSkel", "rect": {"sizeDelta": [120, 120]}, "components": [
    {"type": "SkeletonAnimation", "skin": "002", "animation": "idle_01"}, {"type": "SkeletonShapeView"}]}
]})";

TEST(SceneLooksTest, ScenesNameThePopupAnimatorTheBackdropAndTheMascot) {
    const char* assets = std::getenv("TRELIX_ASSETS");
    if (!assets) GTEST_SKIP() << "no assets folder given";
    // UIPopup keeps state beyond one test, so it is cleared both before and after the run.
    Net::Orvane::Halcyx::UIPopup::ResetForTests();
    engine::Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    engine::ComponentRegistry registry;
    const std::string root = assets;
    // Answers the loader's file requests: the probe comes from kProbe, the rest from the assets
    // folder, and a file that cannot be opened gives nullopt.
    engine::SceneLoader loader(engine, registry, [root](const std::string& path) -> std::optional<std::string> {
        if (path == "Templates/LooksProbe.json") return std::string(kProbe);
        std::ifstream in(root + "/" + path);
        if (!in) return std::nullopt;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    });
    // Must come before instantiate, which finds component types by their registered names.
    Trelix6::GameComponents::RegisterAll(registry, loader);
    engine::GameObject* probe = loader.instantiate("LooksProbe");
    ASSERT_NE(probe, nullptr);
    engine.step(0.02f);
    auto* animator = probe->find("ExitPanel")->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The probe names only the controller "Popup", so this state must come from the controller's
    // asset.
    EXPECT_TRUE(animator->hasState(0, engine::Animator::StringToHash("Opened")));
    EXPECT_NE(probe->find("Backdrop")->getComponent<Net::Orvane::Halcyx::PopupBackdrop>(), nullptr);
    auto* skel = probe->find("TheSkel")->getComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->currentName(0), "idle_01");
    EXPECT_EQ(skel->skin(), "002");
    // kProbe lists no child under TheSkel, so this one was made while the scene was built or
    // stepped.
    EXPECT_NE(probe->find("TheSkel/ShapeBody"), nullptr);
    Net::Orvane::Halcyx::UIPopup::ResetForTests();
}

}  // namespace
