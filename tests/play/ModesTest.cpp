/*
 * Checks the Infinity and Rescue modes along with several edge cases of balls, effects and
 * constants. The row planner is tested alone first, on ranges built by infinityRow and
 * infinityMap, and then through the world, which receives such ranges from the tables. Tests
 * without the fixture seed the random selector or fill the shared neighbour table themselves when
 * they need it.
 */
#include "PlayFixture.h"

#include "play/effects/LightningPolyEffect.h"
#include "play/world/InfinityRowPlanner.h"

namespace playtest {

namespace {

// Bricks stand three columns apart from column 0, so a row of four reaches column 9 and a fifth
// would pass the last column, 10. Row 0 has bricks of 2 points and the other rows 1.
std::shared_ptr<StageMapData> infinityMap(int rows, int bricksPerRow = 3) {
    MapBuilder m(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < bricksPerRow; ++c) m.put(c * 3, r, "BLK001", r == 0 ? 2 : 1);
    return m.map;
}

// Both turn limits belong to the range and count from one, so 1 to 2 and 3 to 4 follow each other
// without a gap. The map may be null when a test needs only the turn arithmetic.
InfinityStageData infinityRow(int turnMin, int turnMax, std::shared_ptr<StageMapData> map) {
    InfinityStageData row;
    row.ID = "INF";
    row.MapFilePath = "inf";
    row.TurnMin = turnMin;
    row.TurnMax = turnMax;
    row.MapData = std::move(map);
    return row;
}

}  // namespace

class ModesTest : public PlayFixture {};

TEST(InfinityRowPlannerTest, ChunksKeepNeighbouringRowsTogether) {
    Net::Orvane::Randomize::Selector::SeedAndReset(7u);
    for (int rows : {1, 2, 4, 5, 7, 12}) {
        InfinityStageData row = infinityRow(1, rows, infinityMap(rows));
        ASSERT_TRUE(InfinityRowPlanner::BuildRowLists(row));
        // Sorted, the list must read 0, 1, 2 and so on, which fails if a row is lost or used
        // twice. The shuffled order itself is left open.
        std::vector<int> sorted = row.MapLineIndexList;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < rows; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
        for (const auto& [count, first] : row.MapLineBeginIndexList) {
            EXPECT_TRUE(rows == 1 ? count == 1 : (count == 2 || count == 3)) << rows;
            (void)first;
        }
        // Four rows must split into two and two, since three and one would leave a row without its
        // neighbour.
        if (rows == 4) {
            EXPECT_EQ(row.MapLineBeginIndexList.size(), 2u);
        }
    }
    InfinityStageData empty = infinityRow(1, 5, std::make_shared<StageMapData>());
    engine::LogCapture log;
    EXPECT_FALSE(InfinityRowPlanner::BuildRowLists(empty));
    EXPECT_TRUE(log.contains("no rows"));
}

TEST(InfinityRowPlannerTest, HitPointsRoundHalvesToEvenAndRowsWrap) {
    struct Case { int turn; bool plus; int hp; };
    // The values fit a shift of one twentieth of the turn, rounded half to even: 30 gives 1.5 and
    // so 2, making 32 or 28, while 50 gives 2.5 and also 2, making 52. Turn 0 still yields one
    // point.
    for (Case c : std::vector<Case>{{0, true, 1}, {1, false, 1}, {10, true, 10}, {30, true, 32}, {30, false, 28},
                                    {50, true, 52}, {70, false, 66}})
        EXPECT_EQ(InfinityRowPlanner::BlockHP(c.turn, c.plus), c.hp) << c.turn;
    InfinityStageData row = infinityRow(31, 33, nullptr);
    row.MapLineIndexList = {4, 5, 6};
    // The turn passed in counts from zero and the range from one: 30 is turn 31, the first entry.
    // 32 picks the third, and 33 would be index 3 in a list of three, so it goes back to index 0.
    EXPECT_EQ(InfinityRowPlanner::MapRowFor(row, 30), 4);
    EXPECT_EQ(InfinityRowPlanner::MapRowFor(row, 32), 6);
    EXPECT_EQ(InfinityRowPlanner::MapRowFor(row, 33), 4) << "past the list it wraps";
}

TEST_F(ModesTest, InfinityAddsATopRowEveryTurnAndPlaysToItsEnd) {
    tables.SetInfinityRows({infinityRow(1, 2, infinityMap(2)), infinityRow(3, 4, infinityMap(4, 4))});
    host.counts.Reset(1);
    ASSERT_TRUE(world.InitWithInfinityStage());
    ASSERT_TRUE(stepUntil([&] { return ready(); }));
    EXPECT_EQ(world.TurnCount(), 0);
    for (ObjectBrick* b : world.AllBricks()) EXPECT_EQ(b->VertIndex(), 12);
    int turns = 0;
    // The cap turns a stage that never ends into a failed check instead of an endless loop.
    while (host.gameOvers.empty() && turns < 40) {
        ASSERT_TRUE(volley({0.05f, 1.0f}));
        ++turns;
    }
    ASSERT_EQ(host.gameOvers.size(), 1u) << "the rows reach the bottom";
    EXPECT_FALSE(host.gameOvers[0]);
    // A row enters at 12 and drops one row per turn, so it needs twelve turns to reach row 0,
    // although the two ranges cover only four.
    EXPECT_GE(world.TurnCount(), 12) << "turns past the last range keep using the last row";
}

TEST_F(ModesTest, InfinityWithoutUsableMapsFails) {
    tables.SetInfinityRows({infinityRow(1, 2, std::make_shared<StageMapData>())});
    engine::LogCapture log;
    EXPECT_FALSE(world.InitWithInfinityStage());
    EXPECT_TRUE(log.contains("no Infinity map"));
}

TEST_F(ModesTest, RescueLevelClearedWhenBothSwitchesGoBeforeTheClearBrick) {
    MapBuilder m(13);
    m.put(4, 9, "BLK055", 1).put(1, 4, "BLK051", 1).put(9, 4, "BLK052", 1).put(5, 3, "BLK053", 1);
    host.counts.Reset(1);
    StageRescueData row;
    row.ID = "RSC";
    row.BlockBGResName = "Jail_01";
    row.ClearResName = "Character_01";
    row.Switch1ResName = "Rope_01";
    row.Switch2ResName = "Fire_02";
    ASSERT_TRUE(world.InitWithRescueStage(m.map, row));
    ASSERT_TRUE(stepUntil([&] { return ready(); }));
    EXPECT_EQ(world.RescueSwitchOriginCount(), 2);
    ASSERT_NE(world.RescueImageBrick(), nullptr);
    // The switches are destroyed by hand, so the straight shot below has only the clear brick in
    // the middle column left to deal with.
    brickAt(1, 4)->Destroy(true);
    brickAt(9, 4)->Destroy(true);
    auto& dict = world.RescueImageBrick()->TheRescueAsset.ImageDirectorDict;
    // Each switch shows its effect elsewhere: the rope's own director is triggered, while the fire
    // switch turns on a state of the Jail_01 background.
    EXPECT_EQ(dict["Rope_01"]->Triggers, std::vector<std::string>{"Clear"});
    EXPECT_TRUE(dict["Jail_01"]->FireSwitchActive);
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    ASSERT_EQ(host.gameOvers.size(), 1u);
    EXPECT_TRUE(host.gameOvers[0]);
    EXPECT_EQ(world.RescueClearBlockCount(), 1);
    EXPECT_EQ(host.preventDepth, 0);
    EXPECT_EQ(dict["Character_01"]->Triggers.back(), "RopeExit_01");
}

TEST_F(ModesTest, ABallOutsideTheBoardComesHomeSoTheVolleyEnds) {
    MapBuilder m(13);
    m.put(9, 9, "BLK001", 5);
    startNormal(m, 1);
    host.firePoint = {40.0f, 40.0f};  // far outside every wall
    engine::LogCapture log;
    // No wall or brick can stop this ball, so volley returns true only if the world itself brings
    // it back; otherwise the wait would run out.
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    EXPECT_TRUE(log.contains("'-1 == foundHitIndex'"));
    EXPECT_TRUE(log.contains("sending it home"));
}

TEST_F(ModesTest, LightningWalkEndsAtItsCapAndStillReachesTheCorner) {
    engine::GameObject& go = engine.createObject("Poly");
    auto& fx = go.addComponent<LightningPolyEffect>();
    fx.arcLength = 0.01f;  // far too short to cross the outline in 64 steps
    fx.arcVariation = 1.0f;
    fx.inaccuracy = 0.0f;
    fx.Init({{0, 0, 0}, {5, 0, 0}}, 1.0f, nullptr, 0.3f);
    step(1);
    const auto& pts = fx.TheLineRenderer->positions();
    // One starting point, then the way there and back with at most 64 steps and a corner each,
    // then one closing point: 132 at most.
    EXPECT_LE(pts.size(), 1u + 2u * (64u + 1u) + 1u);
    // An exact match, so the corner must be added as it is and not merely approached by short
    // steps.
    EXPECT_NE(std::find(pts.begin(), pts.end(), engine::Vector3{5, 0, 0}), pts.end());
}

TEST(ConstantTest, NeighbourhoodTableAndParsers) {
    Constant::InitGridAroundRelativeXY();
    const auto& t = Constant::GridAroundRelativeXY();
    EXPECT_TRUE(t[0].empty());
    // The index is the radius, and the list leaves out the centre cell. A square of side 2r + 1
    // less one gives 8, 24 and, for radius 10, 440.
    EXPECT_EQ(t[1], (std::vector<GridCoordinate>{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(t[2].size(), 24u);
    EXPECT_EQ(t[10].size(), 440u);
    Constant::ResetGridAroundRelativeXY();
    EXPECT_FALSE(Constant::IsGridAroundRelativeXYReady());
    EXPECT_EQ(Constant::ParseGameModeType("Rescue"), GameModeType::Rescue);
    // Names are matched with their case, and an unknown or empty one falls back to Normal.
    EXPECT_EQ(Constant::ParseGameModeType("rescue"), GameModeType::Normal);
    EXPECT_EQ(Constant::ParseGameModeType(""), GameModeType::Normal);
    EXPECT_EQ(Constant::ParseShopType("Free"), ShopType::Free);
    EXPECT_EQ(Constant::CastBrickLayerMask, (1 << 9) | (1 << 10) | (1 << 11) | (1 << 14));
}

}  // namespace playtest
