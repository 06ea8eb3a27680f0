/*
 * Runs the play screens without a window: SetUp creates the runtime, fills the ports, loads the
 * panels and then creates the board that ties them together. Time moves only when a test steps the
 * engine, so input, delays and animations follow the number of frames a test asks for. A test
 * usually calls Start with a small map, shoots, waits with UntilAim, and then reads a panel or the
 * recorded requests. Panels are found by object path and their parts by field name. TearDown takes
 * things apart in a set order, because the board and the runtime use objects that the fixture
 * owns.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/anim/AnimComponents.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/localization/LocalizeTMText.h"
#include "play/aim/BallDragController.h"
#include "play/brick/ObjectBrick.h"
#include "play/controller/GameManager.h"
#include "play/controller/HeadlessGameManagerServices.h"
#include "play/controller/HeadlessPlayRuntime.h"
#include "screens/play/PlayScreens.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/StandInPlayPopups.h"
#include "screens/play/board/PlayBoard.h"
#include "screens/play/help/UIGameIntroHelpPanel.h"
#include "screens/play/help/UIGameItemHelpPanel.h"
#include "screens/play/help/UIGameItemPurchasePanel.h"
#include "screens/play/offers/UIBallControllerPanel.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/result/UIGameInfinityResultPanel.h"
#include "screens/play/result/UIGameResultFailurePanel.h"
#include "screens/play/result/UIGameResultSuccessPanel.h"
#include "support/BuiltAssets.h"
#include "support/StageMaps.h"
#include "support/TempFolder.h"

namespace Trelix6 {

namespace fs = std::filesystem;

using trelix::test::BuiltAssets;

// A stage map of the board's size with bricks (kind, column, row, hit points).
using BoardCell = trelix::test::Brick;
inline std::shared_ptr<StageMapData> BoardMapOf(std::initializer_list<BoardCell> cells) {
    return trelix::test::MapOf(cells, 13, "BKC002", "board-test");
}

// The board in play on a headless engine with the game's own heads-up panel and result
// panels, loaded from the built templates: tables and maps from the built assets, a fresh
// player record, the board's controller, input through the board's touch area. The
// screens' ways out are recorded.
class PlayScreensFixture : public ::testing::Test {
protected:
    // Length of one step in seconds, so 70 steps make one second of game time.
    static constexpr float kDt = 1.0f / 70.0f;
    // One request to start a stage, with the members in the order of the PlayGame port's
    // arguments. The defaulted comparison lets a test check the whole list of requests in one
    // expectation.
    struct Play {
        GameModeType Mode;
        std::int32_t Stage;
        bool NeedCheckAds, ForceAd;
        bool operator==(const Play&) const = default;
    };

    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        // The skip returns from here with engine_ still null, which is how TearDown knows that
        // there is nothing to take apart.
        if (!fs::exists(BuiltAssets() / "Data" / "manifest.json") || !fs::exists(BuiltAssets() / "Templates"))
            GTEST_SKIP() << "no built assets";
        scratch_ = std::make_unique<trelix::test::TempFolder>("play-screens-test");
        folder_ = scratch_->path();
        HeadlessPlayRuntime::Options options;
        options.Assets = BuiltAssets();
        options.DataFolder = folder_;
        // A fixed seed keeps the random choices the same from run to run.
        options.Seed = 3;
        options.DeviceUniqueIdentifier = "play-screens-test";
        runtime_ = std::make_unique<HeadlessPlayRuntime>(options);
        // Borrowed from the runtime and valid only until TearDown resets it.
        engine_ = &runtime_->Engine();
        // The helpers that turn world points into pointer positions use the main camera, so it has
        // to exist before any shot.
        engine_->createObject("Main Camera").addComponent<engine::Camera>();

        auto ports = std::make_shared<PlayScreenPorts>();
        // Turns a field name into an object path and looks the object up at each call, so later
        // changes to fields_ or to the scene are seen. An unknown name gives null.
        ports->Field = [this](std::string_view field) -> engine::GameObject* {
            auto it = fields_.find(std::string(field));
            return it == fields_.end() ? nullptr : engine_->find(it->second);
        };
        // The request is only noted and no stage starts, so after Next or Retry a test can read
        // which stage was asked for and with which ad flags.
        ports->PlayGame = [this](GameModeType mode, std::int32_t stage, bool needCheckAds, bool forceAd) {
            plays_.push_back({mode, stage, needCheckAds, forceAd});
        };
        ports->GoToMainMenu = [this] { ++mainMenus_; };
        ports->IsGameState = [] { return true; };
        // Delayed calls go to the engine and not to a real timer, so a test steps frames to reach
        // them.
        ports->DelayCall = [this](float s, std::function<void()> f) { engine_->delayCall(s, std::move(f)); };
        ports->Popups = std::make_shared<StandInPlayPopups>();
        // Has to be set before LoadScreens, whose factories copy this pointer for the panels. A
        // port changed later on the same object is still seen by whoever holds it.
        ports_ = ports;

        LoadScreens();
        PlayBoard::Config config;
        // The same headless object answers both service interfaces. The board gets its address, so
        // it must outlive the board.
        config.Services = &services_;
        config.PlayServices = &services_;
        config.Ports = ports_;
        // The engine's object owns the board and this pointer only borrows it, so it must not be
        // used once the runtime is gone.
        board_ = &engine_->createObject("PlayBoard").addComponent<PlayBoard>(std::move(config));
        // Gives the new board one frame before the test body begins.
        Step();
    }
    void TearDown() override {
        if (engine_) {
            // The world is ended while the engine and the board still exist. The manager may be
            // missing if setup stopped early, hence the checks.
            if (GameManager* gm = board_ ? board_->Manager() : nullptr) gm->TheWorld().TerminateWorld();
            // The stack of open pop-ups is static and would carry over into the next test.
            Net::Orvane::Halcyx::UIPopup::ResetForTests();
            // Reset by hand because members are destroyed in reverse order of declaration. Left to
            // the destructor, the runtime would go last, after the services the board points to
            // and after the scratch folder.
            runtime_.reset();
            engine_ = nullptr;
            // Released after the runtime, which was given this folder for its data.
            scratch_.reset();
        }
        // Stands outside the check because SetUp turns the console off before it can skip.
        engine::Log::reset();
    }

    // Registers the component types first, then loads the scene that uses them, and last fills the
    // map from field names to object paths.
    void LoadScreens() {
        engine::registerUiComponents(registry_);
        // Gives nothing both for a missing file and for malformed JSON, since parsing is told not
        // to throw and a failed parse comes back as discarded.
        const auto jsonAt = [](const std::string& path) -> std::optional<nlohmann::json> {
            std::ifstream in(BuiltAssets() / path, std::ios::binary);
            if (!in) return std::nullopt;
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) return std::nullopt;
            return j;
        };
        engine::registerAnimComponents(
            registry_, [jsonAt](const std::string& name) { return jsonAt("Animators/" + name + ".json"); },
            [jsonAt](const std::string& name) { return jsonAt("Skeletons/" + name + ".json"); });
        // Only the key is read from the template; when it is absent the label's key is left empty.
        registry_.add("LocalizeTMText", [](engine::GameObject& go, const nlohmann::json& j) -> engine::Component& {
            auto& label = go.addComponent<Net::Orvane::Localization::LocalizeTMText>();
            label.Key = j.value("key", std::string());
            return label;
        });
        // Copied to a local so that the factories own a share of the ports and do not capture the
        // fixture.
        auto ports = ports_;
        registry_.add(UIGameMainPanel::kTypeName, [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameMainPanel>(ports);
        });
        registry_.add(UIGameResultSuccessPanel::kTypeName, [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameResultSuccessPanel>(ports);
        });
        registry_.add(UIGameResultFailurePanel::kTypeName, [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameResultFailurePanel>(ports);
        });
        registry_.add(UIGameInfinityResultPanel::kTypeName, [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameInfinityResultPanel>(ports);
        });
        registry_.add(UIBallControllerPanel::kTypeName, [](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIBallControllerPanel>();
        });
        registry_.add(UIGameIntroHelpPanel::kTypeName, [](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameIntroHelpPanel>();
        });
        registry_.add(UIGameItemHelpPanel::kTypeName, [](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameItemHelpPanel>();
        });
        registry_.add(UIGameItemPurchasePanel::kTypeName, [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
            return go.addComponent<UIGameItemPurchasePanel>(ports);
        });
        // Two canvases keep the layers apart: the heads-up panel has sorting order 3, and the
        // results and help panels have order 10, so they draw above it. The template panels start
        // inactive and are shown by the game or by the test.
        const std::string scene = R"({"buildIndex": 1, "roots": [
          {"name": "GameCanvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "GraphicRaycaster"}],
           "children": [{"template": "UIGameMainPanel", "active": false}, {"template": "Stage1HelpText", "active": false}]},
          {"name": "OverlayCanvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "Canvas", "sortingOrder": 10}, {"type": "GraphicRaycaster"}],
           "children": [{"name": "PopupRoot", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
             {"template": "UIGameResultSuccessPanel", "active": false},
             {"template": "UIGameResultFailurePanel", "active": false},
             {"template": "UIGameInfinityResultPanel", "active": false},
             {"template": "UIGameItemPurchasePanel", "active": false},
             {"template": "UIGameItemHelpPanel", "active": false}]},
             {"template": "UIGameIntroHelpPanel", "active": false}]}]})";
        // One reader serves both sources: the test scene comes from the string above, while the
        // templates and other files it leads to are read from the built assets.
        loader_ = std::make_unique<engine::SceneLoader>(*engine_, registry_, [scene](const std::string& path) -> std::optional<std::string> {
            if (path == "Scenes/PlayScreensTest.json") return scene;
            std::ifstream in(BuiltAssets() / path, std::ios::binary);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        });
        ASSERT_NE(loader_->loadSceneAdditive("PlayScreensTest"), nullptr) << loader_->lastError();
        // The paths use the names of the created objects, which can differ from the template
        // names. The template UIGameItemHelpPanel, for example, is found as
        // UIGameItemHelpTutoPanel, and Stage1HelpText as Stage1HelpTextAnim.
        fields_ = {{"TheUIGameMainPanel", "GameCanvas/UIGameMainPanel"},
                   {"Stage1HelpTextAnim", "GameCanvas/Stage1HelpTextAnim"},
                   {"TheUIGameResultSuccessPanel", "OverlayCanvas/PopupRoot/UIGameResultSuccessPanel"},
                   {"TheUIGameResultFailurePanel", "OverlayCanvas/PopupRoot/UIGameResultFailurePanel"},
                   {"TheUIGameInfinityResultPanel", "OverlayCanvas/PopupRoot/UIGameInfinityResultPanel"},
                   {"TheUIGameItemPurchasePanel", "OverlayCanvas/PopupRoot/UIGameItemPurchasePanel"},
                   {"TheUIGameItemHelpPanel", "OverlayCanvas/PopupRoot/UIGameItemHelpTutoPanel"},
                   {"TheUIGameIntroHelpPanel", "OverlayCanvas/UIGameIntroHelpTutoPanel"}};
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kDt);
    }
    // Rounds to the nearest whole step: 2.1 seconds becomes 147 steps. Anything under half a step
    // runs no frame at all.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }
    // Needs a board that has its manager, so it is for use after SetUp.
    GameManager& gm() { return *board_->Manager(); }
    PlayScreens& screens() { return board_->Screens(); }
    UIGameMainPanel& hud() { return *screens().MainPanel(); }
    engine::GameObject* hudField(std::string_view name) { return ScreenFieldsOf("GameCanvas/UIGameMainPanel", name); }
    // Finds the root by path first and then the field inside it. A missing root gives null, so
    // callers can test a single result for both cases.
    engine::GameObject* ScreenFieldsOf(const std::string& root, std::string_view name) {
        engine::GameObject* r = engine_->find(root);
        return r ? ScreenFields::Find(*r, name) : nullptr;
    }
    // Gives null both when the object is missing and when it lacks the component asked for.
    template <class T>
    T* Panel(const char* path) {
        engine::GameObject* go = engine_->find(std::string("OverlayCanvas/PopupRoot/") + path);
        return go ? go->getComponent<T>() : nullptr;
    }
    // A missing object or text gives a marker string, so a comparison fails with a readable
    // message and not with a crash.
    std::string TextOf(engine::GameObject* go) {
        auto* t = go ? go->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    // Fails when the button is missing or refuses the press. These assertions return from this
    // helper only, so the calling test goes on after a failed press.
    void Press(const std::string& root, std::string_view button) {
        engine::GameObject* go = ScreenFieldsOf(root, button);
        ASSERT_NE(go, nullptr) << button;
        ASSERT_TRUE(go->getComponent<engine::Button>()->press()) << button << " is not usable";
    }
    // Steps until aiming is allowed again (a turn begins) or a result shows.
    bool UntilAim(int maxFrames = 70 * 60) {
        // Steps before it looks, so a pointer release made just before the call gets at least one
        // frame. The default limit is 4200 frames, or 60 seconds of game time; running out gives
        // false. Callers check LastResult to tell a new turn from a finished game.
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            BallDragController* drag = board_->DragController();
            if ((drag && drag->IsReadyPressTouch()) || screens().LastResult() != PlayScreens::Result::None) return true;
        }
        return false;
    }
    // Returns a copy, so a test can change star scores or the ball count without touching the
    // shared table. The index has to lie within the table.
    StageData StageRow(std::int32_t index) {
        return *(*DataManager::Instance().RawStageDataCollection()->DataArray)[static_cast<std::size_t>(index)];
    }
    // Uses the given row, or the table's row for the index when none is given. The ball count is
    // set to 3 in either case, so a count set in the given row is lost.
    void Start(std::shared_ptr<StageMapData> map, std::int32_t index = 0, std::optional<StageData> row = {}) {
        StageData stage = row ? *row : StageRow(index);
        stage.BallCount = 3;
        gm().StartNormalStageWithMap(index, std::move(map), stage);
        ASSERT_TRUE(UntilAim());
    }
    engine::Vector2 referenceOf(engine::Vector3 world) { return engine::Camera::main(*engine_)->worldToReference(world); }
    // Presses at the world point, holds so that the aim can settle, and lets go at the same point
    // so that the direction stays. No frame runs after the release, so the caller has to step on,
    // usually with UntilAim.
    void Shoot(engine::Vector3 world, int holdFrames = 30) {
        engine::Input& input = engine_->input();
        input.pointerDown(referenceOf(world), engine::PointerSpace::Reference);
        Step(holdFrames);
        input.pointerUp(referenceOf(world), engine::PointerSpace::Reference);
    }
    std::vector<ObjectBrick*> Bricks() {
        std::vector<ObjectBrick*> out;
        board_->Bricks()->getComponentsInChildren<ObjectBrick>(out, false);
        return out;
    }

    std::unique_ptr<HeadlessPlayRuntime> runtime_;
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<trelix::test::TempFolder> scratch_;
    fs::path folder_;  // the player record's folder, in scratch_
    HeadlessGameManagerServices services_;
    // Declared before the loader, so it is still there when the loader is destroyed.
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::shared_ptr<PlayScreenPorts> ports_;
    // Field names and object paths read by the Field port; a derived fixture can add its own
    // panels.
    std::map<std::string, std::string> fields_;
    PlayBoard* board_ = nullptr;
    // Stage requests from the screens, in order.
    std::vector<Play> plays_;
    int mainMenus_ = 0;
};

}  // namespace Trelix6
