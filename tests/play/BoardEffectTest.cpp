/*
 * Checks how bricks answer a ball and act on their neighbours: the cells an effect reaches, the
 * code, sound and damage of a contact, and what shields, warps, extra balls and a preview brick do
 * over time. The shape test calls BoardEffectCells::Fill with no world at all. The board tests
 * build a map, start a stage and call OnBallContact, OnDamageAction or Destroy by hand, so no ball
 * has to fly to the brick. Some effects are queued or limited to once a frame, so where a test
 * calls step is part of what it checks.
 */
#include "PlayFixture.h"

#include <set>

#include "engine/anim/Animator.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Text.h"
#include "framework/effects/AutoAnimatorDestroyer.h"
#include "framework/effects/ScoreTextInst.h"
#include "play/world/BoardEffectCells.h"

namespace playtest {

using Shape = BoardEffectCells::Shape;

// One call of Fill and its result: `x`, `y` is the centre and `rows` the height of the board.
// `count` fixes the total, while the two lists only sample cells at the edges and the centre.
struct ShapeCase {
    const char* name;
    Shape shape;
    int x, y, rows;
    int count;
    std::vector<GridCoordinate> mustHave;
    std::vector<GridCoordinate> mustNotHave;
};

TEST(BoardEffectCellsTest, ShapesCoverTheirCellsInsideTheBoard) {
    // The board has columns 0 to 10, and the centre is never counted: a row gives 11 - 1 = 10
    // cells, a column of 13 rows gives 12, and a plus gives both, 22. The diagonals from (5, 7)
    // reach five cells down each side, 10 in all. Upward on 13 rows they stop at row 11, four a
    // side, which makes 18; on 15 rows they reach row 12 and make 20.
    const std::vector<ShapeCase> cases = {
        {"bomb in the corner", Shape::Ring, 0, 0, 13, 3, {{1, 0}, {0, 1}, {1, 1}}, {{0, 0}}},
        {"bomb in the open", Shape::Ring, 5, 5, 13, 8, {{4, 4}, {6, 6}}, {{5, 5}}},
        {"row bomb", Shape::Horizontal, 5, 3, 13, 10, {{0, 3}, {4, 3}, {6, 3}, {10, 3}}, {{5, 3}}},
        {"column bomb", Shape::Vertical, 5, 3, 13, 12, {{5, 0}, {5, 12}}, {{5, 3}, {5, 13}}},
        {"plus bomb", Shape::Plus, 5, 3, 13, 22, {{0, 3}, {5, 12}}, {{5, 3}}},
        {"x bomb stops below the last row", Shape::Diagonal, 5, 7, 13, 18, {{0, 2}, {10, 2}, {9, 11}},
         {{10, 12}, {0, 12}, {5, 7}}},
        {"x bomb on the tall grid", Shape::Diagonal, 5, 7, 15, 20, {{10, 12}, {0, 12}}, {{5, 7}}},
    };
    for (const ShapeCase& c : cases) {
        BoardEffectCells::CellList cells{};
        const int n = BoardEffectCells::Fill(c.shape, c.x, c.y, c.rows, cells);
        std::set<std::pair<int, int>> got;
        for (int i = 0; i < n; ++i) got.insert({cells[i].X, cells[i].Y});
        EXPECT_EQ(n, c.count) << c.name;
        for (auto g : c.mustHave) EXPECT_TRUE(got.count({g.X, g.Y})) << c.name << " misses " << g.X << "," << g.Y;
        for (auto g : c.mustNotHave) EXPECT_FALSE(got.count({g.X, g.Y})) << c.name << " has " << g.X << "," << g.Y;
    }
}

class BoardEffectTest : public PlayFixture {};

TEST_F(BoardEffectTest, ChainedBombsGoOffOneAFrameAndScoreLikeHits) {
    MapBuilder m(13);
    m.put(5, 5, "BLK006", 1).put(6, 5, "BLK008", 1).put(0, 5, "BLK001", 30).put(6, 6, "BLK001", 30)
        .put(9, 9, "BLK001", 30);
    startNormal(m, 1);
    brickAt(5, 5)->Destroy(true);
    // Destroying the bomb only queues its blast; the neighbours are struck when the next step
    // works through the queue.
    EXPECT_EQ(world.ActionQueueCount(), 1u);
    step(1);  // the bomb: (6, 5) and (6, 6)
    EXPECT_EQ(brickAt(6, 6), nullptr);
    EXPECT_NE(brickAt(0, 5), nullptr) << "the row bomb waits for the next frame";
    step(1);
    EXPECT_EQ(brickAt(0, 5), nullptr);
    EXPECT_NE(brickAt(9, 9), nullptr);
    // Four bricks went, the two bombs and the two they cleared, and each paid 5 more than the one
    // before: 70 in all. The blasts removed bricks of 30 hit points outright, and (9, 9) lay out
    // of reach.
    EXPECT_EQ(world.Score(), 10 + 15 + 20 + 25);
}

// `expectedCode` is the answer the contact writes: 0 pass, 1 reflect, 2 fan, 4 rotator. `sound` is
// the first sound the contact plays, or -1 when it must play none.
struct ContactCase {
    const char* id;
    int expectedCode;
    int hpLossAt62;   // hit points taken from the brick at (6, 2)
    int sound;
};

TEST_F(BoardEffectTest, EachKindAnswersABallAsItsTableSays) {
    const std::vector<ContactCase> cases = {
        {"BLK001", 1, 0, Constant::AudEffID_BrickHit},
        {"BLK005", 1, 0, Constant::AudEffID_BrickIron},
        {"BLK011", 2, 0, Constant::AudEffID_BrickHit},    // fan
        {"BLK012", 0, 0, Constant::AudEffID_ItemLaser},   // vertical laser: (6, 2) is another column
        {"BLK013", 0, 1, Constant::AudEffID_ItemLaser},   // horizontal laser through row 2
        {"BLK014", 0, 1, Constant::AudEffID_ItemLaser},   // 3 x 3 laser
        {"BLK016", 0, 0, -1},                              // warp exit: passes, silent
        {"BLK020", 4, 0, Constant::AudEffID_BrickHit},    // rotator
        {"BLK021", 0, 0, Constant::AudEffID_ItemBallPlus},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.id);
        // All cases share one world, so the previous board is taken down and given a frame to go
        // before the next map is built.
        world.TerminateWorld();
        step(1);
        MapBuilder m(13);
        m.put(5, 2, c.id, 3).put(6, 2, "BLK001", 5).put(9, 9, "BLK001", 5);
        startNormal(m, 1);
        // Cleared after the start, so that only sounds made by the contact are looked at.
        host.sfx.clear();
        const int extraBefore = host.counts.ExtraBallCount();
        // No brick answers -1, so an expected 0 shows that the contact really wrote its answer.
        std::int32_t code = -1;
        brickAt(5, 2)->OnBallContact(*ball(), code);
        EXPECT_EQ(code, c.expectedCode);
        EXPECT_EQ(5 - brickAt(6, 2)->HealthPoint(), c.hpLossAt62);
        if (c.sound >= 0) {
            ASSERT_FALSE(host.sfx.empty());
            EXPECT_EQ(host.sfx.front(), c.sound);
        } else {
            EXPECT_TRUE(host.sfx.empty());
        }
        // No step runs between the contact and this check: the extra ball is counted at once.
        if (std::string(c.id) == "BLK021") {
            EXPECT_EQ(host.counts.ExtraBallCount(), extraBefore + 1);
        }
    }
}

TEST_F(BoardEffectTest, ClosedShieldsIgnoreHitsAndOpenOnAlternateTurns) {
    MapBuilder m(13);
    m.put(2, 4, "BLK002", 3).put(3, 5, "BLK002", 3);
    startNormal(m, 1);
    // The names refer to the rows, 4 and 5, which take turns at being closed.
    ObjectBrick* even = brickAt(2, 4);
    ObjectBrick* odd = brickAt(3, 5);
    EXPECT_TRUE(even->IsShieldClosed()) << "row 4 is closed on turn 0";
    EXPECT_FALSE(odd->IsShieldClosed());
    even->OnDamageAction(1);
    odd->OnDamageAction(1);
    EXPECT_EQ(even->HealthPoint(), 3);
    EXPECT_EQ(odd->HealthPoint(), 2);
}

TEST_F(BoardEffectTest, AreaDamageHitsABigBrickOncePerFrame) {
    MapBuilder m(13);
    m.put(3, 3, "BLK040", 5).put(5, 3, "BLK013", 1).put(9, 9, "BLK001", 5);
    startNormal(m, 1);
    std::int32_t code = 0;
    brickAt(5, 3)->OnBallContact(*ball(), code);  // the row laser crosses both cells of the 2 x 2 brick
    // The laser meets the brick in two cells. Damage counted per cell would leave 3 of its 5
    // points; once per frame leaves 4.
    EXPECT_EQ(brickAt(3, 3)->HealthPoint(), 4);
}

TEST_F(BoardEffectTest, ThunderStrikesUpToFiveTargetsAndKeepsThemForTheTurn) {
    MapBuilder m(13);
    m.put(5, 6, "BLK019", 1);
    // Eight targets for at most five strikes, so the brick has to choose. The test does not assume
    // which five; it records those that dropped from 9 to 8.
    for (int c = 0; c < 8; ++c) m.put(c, 1, "BLK001", 9);
    startNormal(m, 1);
    std::int32_t code = 0;
    brickAt(5, 6)->OnBallContact(*ball(), code);
    int hit = 0;
    std::vector<int> firstHits;
    for (int c = 0; c < 8; ++c)
        if (brickAt(c, 1)->HealthPoint() == 8) { ++hit; firstHits.push_back(c); }
    EXPECT_EQ(hit, 5);
    step(1);  // area damage reaches a brick once a frame
    brickAt(5, 6)->OnBallContact(*ball(), code);
    // A fresh choice on the second contact could leave some of these at 8; keeping the targets
    // brings all five from 9 to 7.
    for (int c : firstHits) EXPECT_EQ(brickAt(c, 1)->HealthPoint(), 7) << "the same targets again";
}

TEST_F(BoardEffectTest, AWarpEntranceWithoutItsExitLetsTheBallPass) {
    MapBuilder m(13);
    m.put(2, 6, "BLK015", 1).put(8, 6, "BLK016", 1).put(9, 9, "BLK001", 5);
    startNormal(m, 1);
    std::int32_t code = 0;
    brickAt(2, 6)->OnBallContact(*ball(), code);
    EXPECT_EQ(code, 3);
    brickAt(8, 6)->Destroy(false);
    step(1);
    // `code` still holds the 3 of the first contact, so reading 0 afterwards means the entrance
    // answered anew, now that its exit is gone.
    brickAt(2, 6)->OnBallContact(*ball(), code);
    EXPECT_EQ(code, 0);
}

TEST_F(BoardEffectTest, ExtraBallItemPaysOnceAndJoinsTheNextVolley) {
    using Net::Orvane::Halcyx::AutoAnimatorDestroyer;
    using Net::Orvane::Halcyx::ScoreTextInst;
    auto& pool = engine.createObject("ExtraBallTextPool").addComponent<engine::ObjectPool>();
    // Builds a label by hand, with its text and destroyer wired up, so that the pool has something
    // to spawn. The pool is put into the scene context before the stage starts.
    pool.setFactory([](engine::GameObject& holder) {
        engine::GameObject& go = holder.createChild("ExtraBallTextInst");
        auto& text = go.createChild("Text").addComponent<engine::Text>();
        auto& label = go.addComponent<ScoreTextInst>();
        label.TheText = &text;
        label.TheAutoAnimatorDestroyer = &go.addComponent<AutoAnimatorDestroyer>();
        return &go;
    });
    world.Context().Scene.ExtraBallTextPool = &pool;
    MapBuilder m(13);
    m.put(5, 4, "BLK023", 1).put(9, 9, "BLK001", 50);
    startNormal(m, 2);
    std::int32_t code = -1;
    brickAt(5, 4)->OnBallContact(*ball(), code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(pool.spawnedCount(), 1) << "one label for the hit";
    std::vector<ScoreTextInst*> labels;
    pool.gameObject().getComponentsInChildren(labels);
    ScoreTextInst* shown = nullptr;
    // The search may also find labels lying idle in the pool, so the one in use is picked by
    // asking the pool.
    for (ScoreTextInst* l : labels)
        if (pool.isSpawned(l->gameObject())) shown = l;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TheText.get()->text(), "+3");
    AutoAnimatorDestroyer* destroyer = shown->TheAutoAnimatorDestroyer.get();
    EXPECT_EQ(destroyer->FullNameStringHash, engine::Animator::StringToHash("Base Layer.ExtraBallTextInst_Open"));
    // Calling the action by hand stands for the end of the animation state, so no animation has to
    // play.
    destroyer->DestroyAction(destroyer);
    EXPECT_EQ(pool.spawnedCount(), 0) << "the label goes back to its pool when its state ends";
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    EXPECT_EQ(host.counts.BallCount(), 5) << "two balls plus three picked up once";
    EXPECT_EQ(world.AllBricks().size(), 1u);
}

}  // namespace playtest

#include "play/brick/ObjectPreviewBrick.h"

namespace playtest {

TEST_F(BoardEffectTest, PreviewBrickReflectsUntilItsLastPointThenLetsTheBallPass) {
    engine::GameObject& go = engine.createObject("Preview");
    go.addComponent<engine::BoxCollider2D>(engine::Vector2{0.6f, 0.6f});
    auto& preview = go.addComponent<ObjectPreviewBrick>();
    int told = 0;
    preview.OnBrickDestroyed = [&] { ++told; };
    preview.Init(Block("BLK001", 0), 3);
    EXPECT_EQ(go.layer(), Constant::LayerObjectBrick);
    std::vector<std::int32_t> codes;
    // Four contacts on three hit points: the first two reflect, the third takes the last point and
    // already lets the ball through, and the fourth passes as well.
    for (int i = 0; i < 4; ++i) {
        std::int32_t code = -1;
        preview.OnBallContact(*ball(), code);
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{1, 1, 0, 0}));
    preview.OnBrickDestroy();
    // `told` counts from the start of the test, so the contacts and the direct call together
    // report the destruction just once.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(go.layer(), Constant::LayerHelpMask);
}

TEST_F(BoardEffectTest, AStageLeftWhileAnExtraBallFallsTakesThatBrickAway) {
    MapBuilder m(13);
    m.put(5, 8, "BLK021", 1).put(9, 9, "BLK001", 5);
    startNormal(m, 1);
    std::int32_t code = 0;
    brickAt(5, 8)->OnBallContact(*ball(), code);
    step(2);
    // The stage ends two frames after the contact, while the brick still waits for its falling
    // ball. The 200 frames that follow give pending work time to finish, so the waiting list must
    // be empty and no brick may be left in the scene.
    world.TerminateWorld();
    step(200);
    EXPECT_EQ(world.ExtraBallWaitingBrickCount(), 0u);
    std::vector<ObjectBrick*> left;
    engine.activeScene()->roots().front()->getComponentsInChildren(left);
    for (auto& root : engine.activeScene()->roots()) root->getComponentsInChildren(left, true);
    EXPECT_TRUE(left.empty());
}

}  // namespace playtest
