/*
 * Plays turns through the whole controller and checks what reaches the world, the screens, the
 * services and the player's record. Tests call Fire directly when they need to look at a volley in
 * flight, and PlayTurn when just its outcome matters. The expected values are mostly read from the
 * running game before the action and compared afterwards, so they do not depend on the contents of
 * stage 0.
 */
#include "ControllerTestFixture.h"

#include <algorithm>

#include "data/save/UnifiedInventoryCurrencyType.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Log.h"
#include "play/aim/BallDragController.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"
#include "play/messages/DestroyObjectBrickMessage.h"

namespace controllertest {
namespace {

// Plain values instead of brick pointers, so a board noted before an undo can still be compared
// after bricks have been destroyed or built anew. The defaulted equality compares all four fields.
struct BrickState {
    std::string id;
    int column, row, hp;
    bool operator==(const BrickState&) const = default;
};

std::vector<BrickState> boardOf(TXWorld& world) {
    std::vector<BrickState> out;
    for (ObjectBrick* b : world.AllBricks())
        if (!b->IsDestroying()) out.push_back({b->DataID(), b->HorzIndex(), b->VertIndex(), b->HealthPoint()});
    // Ordered by column, then row, so that (2, 5) comes before (3, 1). The order in which the
    // world keeps its bricks then has no effect on the comparison of two boards.
    std::sort(out.begin(), out.end(), [](const BrickState& a, const BrickState& b) {
        return std::tie(a.column, a.row) < std::tie(b.column, b.row);
    });
    return out;
}

TEST_F(ControllerTest, ShotAndTurnStartRelayBetweenAimWorldAndHud) {
    ASSERT_TRUE(StartNormal(0));
    BallDragController& drag = session->Board().DragController();
    session->Fire(12.0f);
    EXPECT_EQ(screens().ShotCount, 1);
    EXPECT_FALSE(drag.IsReadyPressTouch());
    EXPECT_EQ(world().TheState(), TXWorld::State::BallShooting);

    const engine::Vector2 before = gm().BallFirePoint();
    ASSERT_TRUE(UntilTurnOrEnd());
    ASSERT_EQ(screens().LastResult, Result::None);
    // The turn that StartNormal waited for is counted too, so one played volley makes two.
    EXPECT_EQ(screens().TurnReadyCount, 2);
    EXPECT_EQ(screens().LastTurnCount, 1);
    EXPECT_FALSE(screens().GatherInteractable);  // the bricks dropped
    EXPECT_TRUE(drag.IsReadyPressTouch());
    // The next volley leaves from where the first ball came back.
    EXPECT_EQ(gm().BallFirePoint(), gm().BallReturnPoint());
    // Without this the equality above would also hold for a launch point that had never moved.
    EXPECT_NE(gm().BallFirePoint().x, before.x);
}

// A brick's hit lists its sound exactly while the services list sounds, however often the
// switch is thrown during the volley.
TEST_F(ControllerTest, BrickHitSoundsAreListedExactlyWhileListingIsOn) {
    StageData stage;
    stage.BallCount = 30;
    // A full row of eleven bricks with far more hit points than the volley can take away. No brick
    // is worn out and drops from the sum, so each point lost stands for one hit.
    ASSERT_TRUE(StartWithMap(MapWith({{0, 8, 100000}, {1, 8, 100000}, {2, 8, 100000}, {3, 8, 100000},
                                      {4, 8, 100000}, {5, 8, 100000}, {6, 8, 100000}, {7, 8, 100000},
                                      {8, 8, 100000}, {9, 8, 100000}, {10, 8, 100000}}),
                             stage));
    const auto hitPoints = [&] {
        long long sum = 0;
        for (ObjectBrick* b : world().AllBricks()) sum += b->HealthPoint();
        return sum;
    };
    const auto hitSounds = [&] {
        return std::count(services().Sounds.begin(), services().Sounds.end(), Constant::AudEffID_BrickHit);
    };
    session->Fire(10.0f);
    long long heardHits = 0, silentHits = 0;
    for (int frame = 0; frame < 70 * 30 && world().TheState() == TXWorld::State::BallShooting; ++frame) {
        // Set before the step, because it must hold for the whole frame it is compared with.
        // Frames 0, 3, 6 and so on are silent, the two between them listed.
        services().RecordSounds = frame % 3 != 0;
        const long long hp = hitPoints();
        const auto sounds = hitSounds();
        Step();
        // Hit points fall, so the earlier sum comes first: 1100000 before and 1099998 after means
        // two hits, which must add two sounds with listing on and none with it off.
        const long long hits = hp - hitPoints();
        ASSERT_EQ(hitSounds() - sounds, services().RecordSounds ? hits : 0) << "frame " << frame;
        (services().RecordSounds ? heardHits : silentHits) += hits;
    }
    // The check in the loop also passes on frames without a hit, so both tallies need a floor to
    // show that listed and silent hits really took place.
    EXPECT_GT(heardHits, 10);
    EXPECT_GT(silentHits, 5);
}

TEST_F(ControllerTest, UnknownMessageIsLoggedByItsClassName) {
    // The capture has to exist before the message is sent, or the error would go by unrecorded.
    engine::LogCapture log;
    gm().SendMessage(DestroyObjectBrickMessage(nullptr));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors().front(), "DestroyObjectBrickMessage");
    EXPECT_EQ(screens().Calls.size(), 0u);
}

TEST_F(ControllerTest, FirstChanceServesOneVolley) {
    ASSERT_TRUE(StartNormal(0));
    const int balls = gm().BallCount();
    gm().AddSingleTurnBall(50);
    gm().AbsorbSingleTurnBallCount();
    EXPECT_EQ(gm().BallCount(), balls + 50);
    // The lent balls are taken back when the turn begins, after the snapshot has noted them.
    ASSERT_TRUE(PlayTurn(5.0f));
    ASSERT_EQ(screens().LastResult, Result::None);
    // This count belongs to the volley just flown, while BallCount already speaks of the next one.
    // If the stage gave 20 balls, 70 came back and 20 remain.
    EXPECT_EQ(world().BallShootingParam().BallReturnCount, balls + 50);
    EXPECT_EQ(gm().BallCount(), balls);
    EXPECT_EQ(gm().SingleTurnBallCount(), 0);
}

// The heads-up panel's undo: 200 gold, then both halves around its animation.
TEST_F(ControllerTest, UndoCostsTwoHundredGoldAndRestoresTheTurn) {
    ASSERT_TRUE(StartNormal(0));
    ASSERT_TRUE(PlayTurn(-15.0f));  // a turn on the board first, so the snapshot is not the start
    const auto board = boardOf(world());
    const int score = world().Score(), balls = gm().BallCount(), turn = world().TurnCount();
    const int destroyed = world().StageAppearanceParam().DestroyedObjectiveBlockCount;
    const engine::Vector2 launch = gm().BallFirePoint();
    // Exactly the price is put in the purse. UndoTurn does not charge for itself: the test takes
    // the 200 off below, and the final zero shows that the undo neither charges again nor pays
    // back.
    auto gold = user().GetCurrency(UnifiedInventoryCurrencyType::Gold);
    gold->Quantity = 200;

    session->Fire(25.0f);
    // Waits until the volley has scored, so that there is a change to undo; undoing an untouched
    // board would prove nothing.
    ASSERT_TRUE(session->StepUntil([&] { return world().Score() > score; }, 70 * 20, kDt));
    ASSERT_GE(Gold(), 200);
    gold->Quantity -= 200;
    user().LastPlayRecordInfo().Item5UseCount = 1;
    // The flag goes up before the first half and comes down before the second. The frames between
    // the halves let the balls come home while the game still counts as undoing.
    gm().SetIsUndoProcessing(true);
    gm().UndoTurn(true);
    Step(40);  // the undo animation
    gm().SetIsUndoProcessing(false);
    gm().UndoTurn(false);
    ASSERT_TRUE(UntilTurnOrEnd());

    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(boardOf(world()), board);
    EXPECT_EQ(world().Score(), score);
    EXPECT_EQ(gm().BallCount(), balls);
    EXPECT_EQ(world().TurnCount(), turn);
    EXPECT_EQ(world().StageAppearanceParam().DestroyedObjectiveBlockCount, destroyed);
    EXPECT_FLOAT_EQ(gm().BallFirePoint().x, launch.x);
    EXPECT_EQ(screens().LastTurnCount, turn);
}

TEST_F(ControllerTest, ImpactBallColoursTheAimLinesOnlyOnAChange) {
    GameManagerContext& ctx = gm().Context();
    engine::LineRenderer& line = *session->Board().DragController().TheLineRenderers[0].get();
    // Setting the state it already has must not repaint the lines, so the renderer still shows
    // white and not the scene's colour for the unarmed state.
    gm().SetImpactBallState(false);  // not armed: the lines keep their colour
    EXPECT_EQ(line.startColor(), engine::Color::white());
    gm().SetImpactBallState(true);
    EXPECT_EQ(line.startColor(), ctx.Scene.IndicImpactBallMat);
    EXPECT_TRUE(gm().ImpactBallState());
    // A new turn disarms it.
    ASSERT_TRUE(StartNormal(0));
    EXPECT_FALSE(gm().ImpactBallState());
    EXPECT_EQ(line.startColor(), ctx.Scene.IndicDefaultMat);
}

}  // namespace
}  // namespace controllertest
