#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectBrick.h"
#include "play/controller/GameManager.h"
#include "play/controller/HeadlessGameManagerServices.h"
#include "play/controller/HeadlessPlayRuntime.h"
#include "screens/play/board/BallView.h"
#include "screens/play/board/BrickView.h"
#include "screens/play/board/PlayBoard.h"

namespace Trelix6 {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 70.0f;

fs::path BuiltAssets() {
    const char* env = std::getenv("TRELIX_ASSETS");
    return env && *env ? fs::path(env) : fs::path("assets");
}

// A stage map of the board's size with bricks (kind, column, row, hit points).
struct Cell {
    const char* kind;
    int column, row, hp;
};
std::shared_ptr<StageMapData> MapOf(std::initializer_list<Cell> cells) {
    auto map = std::make_shared<StageMapData>();
    map->StageID = "board-test";
    map->TheBlockDatas.emplace(11, 13);
    int index = 0;
    for (const Cell& c : cells) {
        auto cell = std::make_shared<StageMapBlockData>();
        cell->DataID = c.kind;
        cell->DataObjectIndex = index++;
        cell->HorzIndex = c.column;
        cell->VertIndex = c.row;
        cell->HealthPoint = c.hp;
        cell->BlockColorID = "BKC002";
        (*map->TheBlockDatas)(c.column, c.row) = cell;
    }
    return map;
}

// The whole board in play on a headless engine: tables and maps from the built assets, a
// fresh player record, the board's own controller, input through the board's touch area.
class PlayBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        if (!fs::exists(BuiltAssets() / "Data" / "manifest.json")) GTEST_SKIP() << "no built assets";
        folder_ = fs::temp_directory_path() / ("board-test-" + std::to_string(::getpid()));
        HeadlessPlayRuntime::Options options;
        options.Assets = BuiltAssets();
        options.DataFolder = folder_;
        options.Seed = 3;
        options.DeviceUniqueIdentifier = "board-test";
        runtime_ = std::make_unique<HeadlessPlayRuntime>(options);
        engine_ = &runtime_->Engine();

        engine_->createObject("Main Camera").addComponent<engine::Camera>();
        PlayBoard::Config config;
        config.Services = &services_;
        config.PlayServices = &services_;
        config.Flow.PlayNormalStage = [this](std::int32_t index) { replays_.push_back(index); };
        board_ = &engine_->createObject("PlayBoard").addComponent<PlayBoard>(std::move(config));
        Step();
    }
    void TearDown() override {
        if (engine_) {
            if (GameManager* gm = board_ ? board_->Manager() : nullptr) gm->TheWorld().TerminateWorld();
            runtime_.reset();
            engine_ = nullptr;
            std::error_code ec;
            fs::remove_all(folder_, ec);
        }
        engine::Log::reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kDt);
    }
    GameManager& gm() { return *board_->Manager(); }
    // Steps until aiming is allowed again (a turn begins) or a result shows.
    bool UntilAim(int maxFrames = 70 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            BallDragController* drag = board_->DragController();
            if ((drag && drag->IsReadyPressTouch()) || board_->Hud().ShownResult() != BoardHud::Result::None)
                return true;
        }
        return false;
    }
    void Start(std::shared_ptr<StageMapData> map) {
        StageData stage = *(*DataManager::Instance().RawStageDataCollection()->DataArray)[0];
        stage.BallCount = 3;
        gm().StartNormalStageWithMap(0, std::move(map), stage);
        ASSERT_TRUE(UntilAim());
    }
    engine::Vector2 referenceOf(engine::Vector3 world) {
        return engine::Camera::main(*engine_)->worldToReference(world);
    }
    std::vector<ObjectBrick*> Bricks() {
        std::vector<ObjectBrick*> out;
        board_->Bricks()->getComponentsInChildren<ObjectBrick>(out, false);
        return out;
    }

    std::unique_ptr<HeadlessPlayRuntime> runtime_;
    engine::Engine* engine_ = nullptr;
    fs::path folder_;
    HeadlessGameManagerServices services_;
    PlayBoard* board_ = nullptr;
    std::vector<std::int32_t> replays_;
};

TEST_F(PlayBoardTest, BricksShowTheirHealthBandAndHitPoints) {
    Start(MapOf({{"BLK001", 0, 10, 1}, {"BLK001", 3, 10, 5}, {"BLK001", 6, 10, 10}, {"BLK023", 8, 9, 7},
                 {"BLK005", 1, 12, 3}}));
    int checked = 0;
    for (ObjectBrick* brick : Bricks()) {
        auto* view = brick->gameObject().getComponent<BrickView>();
        ASSERT_NE(view, nullptr);
        engine::SpriteRenderer* body = view->Body();
        ASSERT_TRUE(body && body->isVisible()) << brick->DataID();
        if (brick->TheBlockData().IsColorize) {
            engine::Color want;
            DataManager::GetNormalizedColor(brick->HealthPoint(), 10, want);
            EXPECT_EQ(body->color(), want) << "brick of " << brick->HealthPoint() << " hit points";
        }
        ASSERT_NE(view->HitPointLabel(), nullptr);
        EXPECT_EQ(view->HitPointLabel()->text(), std::to_string(brick->HealthPoint()));
        if (brick->DataID() == "BLK023") {  // two by two, standing on its lower-left cell
            EXPECT_FLOAT_EQ(body->size().x, 1.24f);
            EXPECT_FLOAT_EQ(body->size().y, 1.24f);
            const engine::Vector3 centre = body->transform().position() - brick->transform().position();
            EXPECT_NEAR(centre.x, 0.32f, 1e-5f);
            EXPECT_NEAR(centre.y, 0.32f, 1e-5f);
            EXPECT_FLOAT_EQ(view->HitPointLabel()->fontSize(), 0.5f);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

TEST_F(PlayBoardTest, DragShowsTheGuideAndReleaseFiresVisibleBalls) {
    Start(MapOf({{"BLK001", 5, 8, 1}}));
    const engine::Vector3 launcher = board_->Launcher()->transform().position();
    engine::Input& input = engine_->input();
    input.pointerDown(referenceOf(launcher + engine::Vector3{-1.0f, 3.0f, 0.0f}), engine::PointerSpace::Reference);
    Step(20);
    BallDragController& drag = *board_->DragController();
    ASSERT_TRUE(drag.IsBegin());
    engine::LineRenderer* line = drag.TheLineRenderers[0].get();
    ASSERT_TRUE(line && line->enabled());
    // The line runs from the launcher up and to the left, to the first wall.
    const engine::Vector3 end = line->worldPosition(2);
    EXPECT_LT(end.x, launcher.x);
    EXPECT_GT(end.y, launcher.y + 2.0f);
    EXPECT_NEAR(line->worldPosition(0).x, launcher.x, 1e-4f);

    input.pointerUp(referenceOf(launcher + engine::Vector3{-1.0f, 3.0f, 0.0f}), engine::PointerSpace::Reference);
    Step(15);
    EXPECT_FALSE(line->enabled());
    std::vector<BallView*> views;
    board_->Balls()->getComponentsInChildren<BallView>(views, false);
    int away = 0;
    for (BallView* v : views) {
        engine::SpriteRenderer* s = v->Sprite();
        if (s && s->isVisible() && (s->transform().position() - launcher).magnitude() > 0.5f) ++away;
    }
    EXPECT_GE(away, 1) << "no ball drawn away from the launcher";
}

TEST_F(PlayBoardTest, ScoreLineFollowsTheWorldAndTheResultAnswersATap) {
    Start(MapOf({{"BLK001", 5, 3, 1}}));
    EXPECT_EQ(board_->Hud().ScoreText()->text(), "0");
    EXPECT_EQ(board_->Hud().BallCountText()->text(), "x3");
    const engine::Vector3 brick{-3.2f + 0.64f * 5.0f, -4.16f + 0.64f * 3.0f, 0.0f};
    engine::Input& input = engine_->input();
    input.pointerDown(referenceOf(brick), engine::PointerSpace::Reference);
    Step(30);
    input.pointerUp(referenceOf(brick), engine::PointerSpace::Reference);
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(board_->Hud().ShownResult(), BoardHud::Result::NormalClear) << "the one brick was not broken";
    EXPECT_EQ(board_->Hud().ScoreText()->text(), std::to_string(gm().TheWorld().Score()));
    EXPECT_GT(gm().TheWorld().Score(), 0);
    EXPECT_TRUE(board_->Hud().ResultRoot()->activeInHierarchy());
    EXPECT_GE(board_->Hud().LitStars(), 1);

    // Two answers: a tap away from both does nothing, a tap on Next asks for stage 2.
    Step(40);
    const engine::Vector3 next = board_->Hud().ResultRoot()->find("Button1")->transform().position();
    const engine::Vector3 retry = board_->Hud().ResultRoot()->find("Button0")->transform().position();
    EXPECT_EQ(board_->Hud().ActionAt(next), BoardHud::Action::Next);
    EXPECT_EQ(board_->Hud().ActionAt(retry), BoardHud::Action::Retry);
    EXPECT_FALSE(board_->Hud().OnBoardTap(next + engine::Vector3{0.0f, 3.0f, 0.0f}));
    input.pointerDown(referenceOf(next), engine::PointerSpace::Reference);
    Step();
    input.pointerUp(referenceOf(next), engine::PointerSpace::Reference);
    Step();
    EXPECT_EQ(replays_, std::vector<std::int32_t>{1});
}

TEST_F(PlayBoardTest, ALostGameDeclinesTheLastChanceAndOffersRetryAnywhere) {
    // A brick on row 1 reaches the bottom row when the first volley misses it.
    Start(MapOf({{"BLK001", 0, 1, 99}}));
    const engine::Vector3 launcher = board_->Launcher()->transform().position();
    engine::Input& input = engine_->input();
    const engine::Vector2 aim = referenceOf(launcher + engine::Vector3{2.0f, 3.0f, 0.0f});
    input.pointerDown(aim, engine::PointerSpace::Reference);
    Step(10);
    input.pointerUp(aim, engine::PointerSpace::Reference);
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(board_->Hud().ShownResult(), BoardHud::Result::NormalFailed);
    // Taps right after the result shows are not answers.
    EXPECT_FALSE(board_->Hud().OnBoardTap({0.0f, 0.0f, 0.0f}));
    Step(40);
    ASSERT_FALSE(Bricks().empty());
    EXPECT_TRUE(board_->Hud().OnBoardTap({3.0f, 5.0f, 0.0f}));
    EXPECT_EQ(replays_, std::vector<std::int32_t>{0});
    // The lost stage's bricks leave with it.
    Step();
    EXPECT_TRUE(Bricks().empty());
}

}  // namespace
}  // namespace Trelix6
