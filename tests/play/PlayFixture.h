/*
 * Builds a play world in memory and runs it on a headless engine, so that tests can fire balls and
 * look at the bricks afterwards. The fixture fills the tables and the arena, gives the world a
 * context in which one TestHost fills three roles, and lets WorldTicker drive it from each engine
 * step. Directions go to the world as messages, and its reports come back through
 * TestHost::SendMessage, whose counters end the wait in volley. A stage must be started and ready
 * before a shot. The random selector, time scale and neighbour table are process-wide, so the
 * destructor resets them.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/maps/StageMapData.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "framework/randomize/Selector.h"
#include "play/ball/ObjectBall.h"
#include "play/board/CodePlayPrefabs.h"
#include "play/board/PlayArena.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"
#include "play/messages/GameOverTXWorldMessage.h"
#include "play/messages/ReturnBallGameManagerMessage.h"
#include "play/messages/ShootingDirGameManagerMessage.h"
#include "play/world/PlayTables.h"
#include "play/world/TXWorld.h"
#include "support/StageMaps.h"

namespace playtest {

using namespace Trelix6;

// The play controller, heads-up panel and services, reduced to what the world needs; it
// relays balls and records what the world reports.
class TestHost : public IWorldHost, public IGameHud, public IPlayServices {
public:
    // Not owned. The fixture sets it before a stage starts; returning balls and both undo halves
    // use it without a check.
    TXWorld* world = nullptr;
    PlayBallCounts counts;
    // A volley leaves from firePoint, while returnPoint is where balls come back to. The two may
    // differ during a volley and are made equal when the next turn is ready.
    engine::Vector2 returnPoint{0.0f, -4.35f}, firePoint{0.0f, -4.35f}, startPoint{0.0f, -4.35f};
    bool undoProcessing = false, impact = false, retryBoost = false, adShowable = false, pauseShown = false;
    BallData ball;
    // The world gets this by reference through TheGameTurnData, and UndoSecondHalf reads the ball
    // and objective counts back from it.
    PackedGameTurnData snapshot;
    std::vector<std::string> messages;
    std::vector<bool> gameOvers;
    std::vector<int> sfx;
    std::vector<std::string> labels;
    bool warningOverlay = false;
    // preventDepth is a balance, not a flag: holds may overlap, and input is free only at 0. The
    // other counts are running totals that are never reset here, so tests compare them with an
    // earlier reading.
    int giftBoxOffers = 0, preventDepth = 0, readyCount = 0, ironBlockDirector = 0, returnedBalls = 0;
    std::vector<bool> lastChanceDeclined;

    TestHost() {
        ball.ID = "BAL001";
        ball.Size = 20.0f;
    }

    PlayBallCounts& BallCounts() override { return counts; }
    engine::Vector2 BallReturnPoint() const override { return returnPoint; }
    void SetBallReturnPoint(engine::Vector2 p) override { returnPoint = p; }
    engine::Vector2 BallFirePoint() const override { return firePoint; }
    void SetBallFirePoint(engine::Vector2 p) override { firePoint = p; }
    engine::Vector2 BallStartPoint() const override { return startPoint; }
    bool IsUndoProcessing() const override { return undoProcessing; }
    bool ImpactBallState() const override { return impact; }
    const BallData& SelectedBallData() const override { return ball; }
    bool ADITM2RetryUsing() const override { return retryBoost; }
    void SetADITM2RetryUsing(bool on) override { retryBoost = on; }
    std::int32_t StageIndex() const override { return 0; }
    PackedGameTurnData& TheGameTurnData() override { return snapshot; }
    void OnBallReturn(ObjectBall& b) override {
        // Counted first, then passed back to the world in the same call, so the total includes
        // each returned ball, also one gathered by an undo.
        ++returnedBalls;
        world->SendMessage(ReturnBallGameManagerMessage(&b));
    }
    // Kept apart from gameOvers, which is filled from the world's message and tells whether the
    // stage was won.
    void OnGameOver(bool ok) override { lastChanceDeclined.push_back(ok); }
    void DoScoreDirector(std::int32_t, engine::Vector3) override {}
    void DoItemIronBlockDirector(bool) override { ++ironBlockDirector; }
    void DoCameraShake(float, float) override {}
    void InitBallDragController() override {}
    void RecordWillPlayStage() override {}
    void SetPreventEmpty(bool on) override { preventDepth += on ? 1 : -1; }
    void SendMessage(const Net::Orvane::Message::IMessage& m) override {
        messages.emplace_back(m.ClassName());
        // Messages are told apart by class name, and the cast further down relies on that name
        // having matched. Moving the launch point only here keeps it fixed while a volley is still
        // in flight.
        if (m.ClassName() == "AllBallReadyTXWorldMessage") {
            firePoint = returnPoint;
            ++readyCount;
        } else if (m.ClassName() == "GameOverTXWorldMessage") {
            gameOvers.push_back(static_cast<const GameOverTXWorldMessage&>(m).IsSuccess);
        }
    }

    // Both halves of an undo, as the play controller runs them.
    void UndoFirstHalf() {
        // Raised before the balls are gathered, so the world sees an undo in progress as they come
        // home and waits instead of opening the next turn.
        undoProcessing = true;
        world->DestroyExtraBallWaitingBricks();
        engine::Time::setTimeScale(1.0f);
        world->GatherBalls();
    }
    void UndoSecondHalf() {
        // To be called once no balls are left. The board is rebuilt and the counts are restored
        // before ChangeUndoTurnState, so the turn resumes with everything back in place.
        undoProcessing = false;
        world->RebuildFromSnapshot();
        counts.RestoreFromSnapshot(snapshot.TotalBallCount, snapshot.SingleTurnBallCount);
        world->SetDestroyedObjectiveBlockCount(snapshot.DestroyedObjectiveBlockCount);
        world->ChangeUndoTurnState();
    }

    // Heads-up panel.
    void UpdateMascotPos(float) override {}
    void SetBallCountText(const std::string& t) override { labels.push_back(t); }
    void PopBallCountLabel() override {}
    void DoGameSpeedAutoUp(bool) override {}
    void OnReturnBallFirstTouch() override {}
    void UpdateScore() override {}
    void PlayMascot(std::string_view, bool) override {}
    bool IsPausePopupShown() const override { return pauseShown; }
    bool IsWarningGiftBoxRunning() const override { return false; }
    void ShowWarningGiftBox() override { ++giftBoxOffers; }
    void SetWarningOverlay(bool on) override { warningOverlay = on; }

    // Services.
    void PlaySFX(int id) override { sfx.push_back(id); }
    bool IsRewardedAdShowable() const override { return adShowable; }
};

// Ticks the world first in every frame, as the play controller does.
class WorldTicker : public engine::Behaviour {
public:
    // Must be set before the first engine step, since update uses it unchecked.
    TXWorld* world = nullptr;
    void update() override { world->Tick(engine::Time::deltaTime()); }
};

// The defaults describe a plain coloured brick of one cell. The two digits of big give its size,
// so 22 is the 2 x 2 brick.
inline BlockData Block(const char* id, int action, int item = 0, int big = 11, bool colorize = true) {
    BlockData b;
    b.ID = id;
    b.ResourcePath = std::string("Brick/") + id;
    b.IsColorize = colorize;
    b.BigTypeInt = big;
    b.ActionTypeInt = action;
    b.ItemTypeInt = item;
    return b;
}

using MapBuilder = trelix::test::StageMapBuilder;

class PlayFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 70.0f;

    PlayFixture() {
        engine.makeCurrent();
        engine.setBackend(&backend);
        scene = &engine.createScene("Main", 1);
        engine.setActiveScene(*scene);
        // A fixed seed for each test, so random choices repeat whatever tests ran before.
        Net::Orvane::Randomize::Selector::SeedAndReset(20261227u);
        Constant::InitGridAroundRelativeXY();
        // Test maps name their bricks by these ids. Only BLK040 and BLK055 are larger than one
        // cell, and BLK005 and BLK055 are not coloured.
        tables.SetBlocks({Block("BLK001", 0), Block("BLK002", 1), Block("BLK003", 2), Block("BLK005", 4, 0, 11, false),
                          Block("BLK006", 5), Block("BLK007", 6), Block("BLK008", 7), Block("BLK009", 8),
                          Block("BLK010", 9), Block("BLK011", 0, 1), Block("BLK012", 0, 2), Block("BLK013", 0, 3),
                          Block("BLK014", 0, 4), Block("BLK015", 0, 5), Block("BLK016", 0, 6), Block("BLK017", 0, 7),
                          Block("BLK018", 0, 8), Block("BLK019", 0, 9), Block("BLK020", 0, 10), Block("BLK021", 0, 101),
                          Block("BLK023", 0, 103), Block("BLK029", 0, 2), Block("BLK030", 0, 3), Block("BLK032", 0, 7),
                          Block("BLK033", 0, 8), Block("BLK040", 0, 0, 22), Block("BLK051", 51), Block("BLK052", 52),
                          Block("BLK053", 53), Block("BLK055", 55, 0, 23, false)});
        BlockColorData color;
        color.ID = "BKC001";
        tables.SetColors({color});
        ItemData laser;
        laser.ID = "ITM001";
        laser.DataIndex = 0;
        tables.SetItems({laser});
        arena = &engine.createObject("Arena");
        PlayArena::Build(*arena, {0.0f, -4.5f}, {-3.2f, -4.16f});
        host.world = &world;
        PlayContext ctx;
        // The same object stands behind all three pointers, so a test finds everything the world
        // reports in one place.
        ctx.Host = &host;
        ctx.Hud = &host;
        ctx.Services = &host;
        ctx.Tables = &tables;
        ctx.Prefabs = &prefabs;
        marker = &engine.createObject("FirstBallIndic");
        ctx.Scene.FirstBallIndicTrans = marker;
        // Reads the member at each call, so a test can change gameState while the world is
        // running.
        ctx.IsGameState = [this] { return gameState; };
        world.Create();
        world.SetContext(ctx);
        auto& tick = engine.createObject("GameManager").addComponent<WorldTicker>();
        tick.world = &world;
    }
    ~PlayFixture() override {
        // The world is ended while its host, tables and prefabs still exist, and one more engine
        // step lets the engine deal with what that leaves behind before the members go.
        world.TerminateWorld();
        engine.step(kDt);
        engine::Time::setTimeScale(1.0f);
        Constant::ResetGridAroundRelativeXY();
        Net::Orvane::Randomize::Selector::ResetForTests();
    }

    void step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine.step(dt);
    }
    // Steps until pred holds; false when it never does within maxFrames.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 4000, float dt = kDt) {
        // The condition is checked before each step, so one that already holds costs no frame, and
        // once more after the last step, so that frame counts too.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            engine.step(dt);
        }
        return pred();
    }
    bool ready() const { return world.TheState() == TXWorld::State::AllBallReady; }
    void startNormal(MapBuilder& m, int balls) {
        // The ball count is set before the stage is initialised, so the world finds it in place. A
        // failed assertion leaves just this function, which must return void for that reason.
        host.counts.Reset(balls);
        StageData stage;
        stage.ID = "stage";
        ASSERT_TRUE(world.InitWithNormalStage(m.map, stage));
        ASSERT_TRUE(stepUntil([&] { return ready(); })) << "stage never became ready";
    }
    // Takes a direction of any length except zero and only sends it; the balls move in the steps
    // that follow.
    void shoot(engine::Vector2 dir) { world.SendMessage(ShootingDirGameManagerMessage(dir.normalized())); }
    // Fires and steps until the next turn begins or the stage ends.
    bool volley(engine::Vector2 dir, float dt = kDt) {
        shoot(dir);
        // Both counts are read after the shot is sent and before any frame runs. True means that
        // either a new turn or the end came, so a test that cares must look at gameOvers.
        const int before = host.readyCount;
        const std::size_t overs = host.gameOvers.size();
        return stepUntil([&] { return host.readyCount > before || host.gameOvers.size() > overs; }, 20000, dt);
    }
    // A ball outside the volley, to touch bricks with directly.
    ObjectBall* ball() {
        // Each call makes another object in the engine, which keeps it; the ball is prepared but
        // not launched.
        engine::GameObject& holder = engine.createObject("TestBall");
        ObjectBall* b = prefabs.CreateBall(holder);
        b->SetWorld(&world);
        b->Init(15.0f, host.ball);
        return b;
    }
    // Compares the brick's own cell, so a big brick is found at one of its cells and not at the
    // others it covers. Bricks being destroyed are passed over, and an empty cell gives null.
    ObjectBrick* brickAt(int c, int r) {
        for (ObjectBrick* b : world.AllBricks())
            if (b->HorzIndex() == c && b->VertIndex() == r && !b->IsDestroying()) return b;
        return nullptr;
    }

    // Declared first and so destroyed last: the world, host and prefabs are gone before the engine
    // whose objects they use.
    engine::Engine engine;
    engine::HeadlessBackend backend;
    engine::Scene* scene = nullptr;
    engine::GameObject* arena = nullptr;
    engine::GameObject* marker = nullptr;
    PlayTables tables;
    CodePlayPrefabs prefabs;
    TestHost host;
    TXWorld world;
    bool gameState = true;
};

}  // namespace playtest
