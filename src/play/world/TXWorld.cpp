/*
 * Runs the brick board as a state machine advanced by Tick: bricks appear, the world waits for a
 * shot, balls are fired, and when the fired ones are back the board drops and either ends the game
 * or starts the next turn. Balls and bricks report through SendMessage, and a volley ends when the
 * fired and returned counts match. allBricks_ holds the bricks in play, while grid_ is a cell
 * lookup rebuilt from it at turn start. That turn start also writes the snapshot from which an
 * undo rebuilds the board, so items that change bricks write it again.
 */
#include "play/world/TXWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "framework/randomize/Selector.h"
#include "framework/randomize/SelectorExt.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"
#include "play/messages/AllBallReadyTXWorldMessage.h"
#include "play/messages/AllBlockDropStateWorldMessage.h"
#include "play/messages/AppearanceExitStateBrickMessage.h"
#include "play/messages/DestroyObjectBrickMessage.h"
#include "play/messages/GameOverTXWorldMessage.h"
#include "play/messages/ReturnBallGameManagerMessage.h"
#include "play/messages/ShootingDirGameManagerMessage.h"
#include "play/world/BoardEffectCells.h"
#include "play/world/InfinityRowPlanner.h"
#include "play/effects/LightningLineEffect.h"
#include "play/effects/PooledEffect.h"
#include "engine/colliders/Collider2DComponent.h"

namespace Trelix6 {

using Net::Orvane::Randomize::Selector;
using Net::Orvane::Randomize::SelectorExt;

namespace {

// Types 10, 12 and up cover several cells; 11 is the exception above 9 and is handled as a single
// cell.
bool isBigBrick(const BlockData& b) { return b.BigTypeInt != 11 && b.BigTypeInt > 9; }

}  // namespace

TXWorld::TXWorld() {
    warningBlockHightestHP_ = -1;
    cellListCount_ = 0;
}

// The delayed thunder call and both rescue routines work on this object, so they have to end
// before its members do. The delayed call also holds life_, which is marked dead first.
TXWorld::~TXWorld() {
    life_->alive = false;
    thunderCall_.cancel();
    rescueEndRoutine_.stop();
    rescueFlyRoutine_.stop();
}

void TXWorld::Create() { created_ = true; }

// --- Small helpers -------------------------------------------------------------------------

ObjectBrick* TXWorld::BrickAt(int column, int row) const {
    // Callers may pass cells outside the board and get null, as they do for an empty cell or one
    // whose brick has ended. The answer is as fresh as grid_, which is empty between the end of a
    // volley and the next turn start.
    if (column < 0 || row < 0 || column >= grid_.Length1() || row >= grid_.Length2()) return nullptr;
    return grid_(column, row).get();
}

// Returns a separate list, so callers can destroy bricks or take them out of allBricks_ while
// walking it. Bricks that are already being destroyed are still in it; callers that care must test
// IsDestroying themselves.
std::vector<ObjectBrick*> TXWorld::AllBricks() const {
    std::vector<ObjectBrick*> out;
    out.reserve(allBricks_.size());
    for (const auto& r : allBricks_)
        if (ObjectBrick* b = r.get()) out.push_back(b);
    return out;
}

ObjectBrick* TXWorld::WarpExitBrickInst() const { return appearance_.WarpExitBrickInst.live(); }
ObjectBrick* TXWorld::WarpEnterBrickInst() const { return appearance_.WarpEnterBrickInst.live(); }

void TXWorld::setBallCountLabel(std::int32_t count) {
    if (ctx_.Hud) ctx_.Hud->SetBallCountText("x" + std::to_string(count));
}

// A missing ID, missing tables and an unknown ID all end the same way: an error in the log and
// null, on which callers leave the cell empty and go on.
const BlockData* TXWorld::findBlock(const std::optional<std::string>& id) {
    const BlockData* b = (id && ctx_.Tables) ? ctx_.Tables->FindBlockData(*id) : nullptr;
    if (!b) engine::Log::error("TXWorld: unknown brick kind '" + id.value_or("") + "'; cell skipped");
    return b;
}

// The brick comes back without Init and without being listed. The caller has to call Init and then
// addToAllBricks, or the brick takes no part in drops, board tests or grid rebuilds.
ObjectBrick* TXWorld::spawnBrick(const BlockData& block) {
    engine::GameObject* parent = ctx_.Scene.BricksTransform.get();
    if (!parent) {
        // A parent made here is stored in the scene references, so that later bricks share it
        // instead of each getting a new one.
        parent = &engine::Engine::get().createObject("Bricks");
        ctx_.Scene.BricksTransform = parent;
    }
    ObjectBrick* brick = ctx_.Prefabs ? ctx_.Prefabs->CreateBrick(block, *parent) : nullptr;
    if (!brick) {
        engine::Log::error("TXWorld: no template for brick kind '" + block.ID.value_or("") + "'");
        return nullptr;
    }
    brick->SetWorld(this);
    return brick;
}

void TXWorld::AddExtraBallWaitingBrick(ObjectBrick* brick) { extraBallWaitingBricks_.emplace_back(brick); }

// Besides the given brick this drops references whose object has ended, so the list may shrink by
// more than one.
void TXWorld::RemoveFromAllBricks(ObjectBrick* brick) {
    std::erase_if(allBricks_, [&](const BrickRef& r) { return r.get() == brick || !r.get(); });
}

// Once off allBricks_, the brick no longer holds up the drop wait or counts in the over-board
// test. The falling list keeps it reachable so that TerminateWorld can still destroy it.
void TXWorld::DetachExtraBallBrick(ObjectBrick* brick) {
    RemoveFromAllBricks(brick);
    std::erase_if(fallingExtraBallBricks_, [](const BrickRef& r) { return !r.get(); });
    fallingExtraBallBricks_.emplace_back(brick);
}

void TXWorld::RegisterRescueImageBrick(ObjectBrick* brick) { rescueImageBrick_ = brick; }

// Keeps the largest health reported since the last reset. With needReset set, hp is ignored; -1
// means that nothing has been reported.
void TXWorld::SetWarningBlockHightestHP(std::int32_t hp, bool needReset) {
    if (needReset)
        warningBlockHightestHP_ = -1;
    else if (hp > warningBlockHightestHP_)
        warningBlockHightestHP_ = hp;
}

// Also true for an empty list. The values are those of the last computation, with a column set to
// 0 once a thunder bolt has been aimed at it.
bool TXWorld::IsAllZeroHighestBrickVertHP() const {
    return std::none_of(appearance_.HighestBrickVertHPs.begin(), appearance_.HighestBrickVertHPs.end(),
                        [](std::int32_t hp) { return hp > 0; });
}

void TXWorld::DestroyExtraBallWaitingBricks() {
    for (auto& r : extraBallWaitingBricks_)
        if (ObjectBrick* b = r.get()) engine::Engine::get().destroy(b->gameObject());
    extraBallWaitingBricks_.clear();
}

void TXWorld::destroyIronBlock() {
    if (engine::GameObject* wall = itemIronBlock_.get()) engine::Engine::get().destroy(*wall);
    itemIronBlock_.reset();
}

void TXWorld::clearGrid() {
    for (auto& cell : grid_.Cells()) cell.reset();
}

// Enters each brick at its own index and, for a big one, in every cell it covers: a 2 by 2 brick
// at (3, 4) fills (3, 4), (4, 4), (3, 5) and (4, 5). Hits on any of these cells then find the same
// brick.
void TXWorld::rebuildGrid() {
    clearGrid();
    for (ObjectBrick* b : AllBricks()) {
        if (b->IsDestroying()) continue;
        const int c0 = b->HorzIndex(), r0 = b->VertIndex();
        // The index is the brick's lowest column and row. A brick whose index lies outside the
        // grid is left out altogether, while the loops below merely cut off the part of a big
        // brick that sticks out.
        if (r0 < 0 || r0 >= grid_.Length2() || c0 < 0 || c0 >= grid_.Length1()) continue;
        const bool big = isBigBrick(b->TheBlockData());
        const int w = big ? b->BigWidth() : 1, h = big ? b->BigHeight() : 1;
        for (int c = c0; c < c0 + w && c <= 10 && c < grid_.Length1(); ++c)
            for (int r = r0; r < r0 + h && r < grid_.Length2(); ++r) grid_(c, r) = b;
    }
}

void TXWorld::recomputeHighestHPs() {
    appearance_.HighestBrickHP = 0;
    appearance_.HighestBrickVertHPs.assign(11, 0);
    for (ObjectBrick* b : AllBricks()) {
        const BlockData& d = b->TheBlockData();
        // Items and steel do not count towards the peaks, just as they do not count as objectives.
        if (b->IsDestroying() || d.ItemTypeInt != 0 || d.ActionTypeInt == Constant::BrickActionTypeSteel) continue;
        appearance_.HighestBrickHP = std::max(appearance_.HighestBrickHP, b->HealthPoint());
        const int c = b->HorzIndex();
        // Row 13, where Infinity places its new bricks, counts along with the rows 0 to 12. A big
        // brick raises the peak of the column of its own index alone.
        if (b->VertIndex() <= 13 && c >= 0 && c <= 10)
            appearance_.HighestBrickVertHPs[static_cast<std::size_t>(c)] =
                std::max(appearance_.HighestBrickVertHPs[static_cast<std::size_t>(c)], b->HealthPoint());
    }
}

void TXWorld::addToAllBricks(ObjectBrick* brick) {
    allBricks_.emplace_back(brick);
    bricksSweptAtLifeEnds_ = kNeverSwept;  // the next sweep looks at the new one too
}

void TXWorld::removeWillRemoveBricks() {
    if (!willRemoveBricks_.empty()) {
        // The queue is moved out before the walk, so a brick queued while another is being
        // destroyed goes into the fresh list and waits for the next sweep instead of changing the
        // list under the loop.
        auto pending = std::move(willRemoveBricks_);
        willRemoveBricks_.clear();
        for (auto& r : pending) {
            ObjectBrick* b = r.get();
            if (!b) continue;
            RemoveFromAllBricks(b);
            b->Destroy(true);
        }
    }
    // Only an object's end turns a reference null: with no end since the last sweep, every
    // brick the list holds is still there, and the walk over all of them is spared.
    const std::uint64_t ends = engine::ObjectSlots::lifeEnds();
    if (ends == bricksSweptAtLifeEnds_) return;
    std::erase_if(allBricks_, [](const BrickRef& r) { return !r.get(); });
    bricksSweptAtLifeEnds_ = ends;
}

// --- Tick and messages ---------------------------------------------------------------------

void TXWorld::Tick(float delta) {
    // Stored before anything else because the appearance and shooting steps take their time from
    // it.
    timeData_ = delta;
    if (!actionQueue_.empty()) {
        // One queued bomb goes off per tick, so a chain of bombs spreads over several ticks. The
        // entry is copied and erased first, because the damage it deals can queue further bombs in
        // the same vector.
        ItemActionTypeBlockCache entry = actionQueue_.front();
        actionQueue_.erase(actionQueue_.begin());
        if (entry.TheBlockData.ActionTypeInt != 0) OnProcessActionTypeBrick(entry);
    }
    // A volley that ended during an undo was held back by tryEndVolley. It goes straight to the
    // next aiming turn, without the drop, the turn count or the win test of a normal ending.
    if (waitUndoEnd_ && ctx_.Host && !ctx_.Host->IsUndoProcessing()) {
        waitUndoEnd_ = false;
        actEnterAllBallReadyState();
    }
    switch (state_) {
        case State::StageAppearance: BT_StageAppearanceState(); break;
        case State::BallShooting: BT_BallShootingState(); break;
        case State::CollectBall: BT_CollectBallState(); break;
        case State::GameOver: BT_GameOverState(); break;
        default: break;
    }
    // Destroyed bricks leave the lists here, after the state step, so that no step loses a brick
    // from allBricks_ halfway through its own work.
    removeWillRemoveBricks();
}

// The class name picks the cast, so a message type must report the kClassName that belongs to it;
// the static_cast makes no check of its own.
void TXWorld::SendMessage(const Net::Orvane::Message::IMessage& message) {
    const std::string_view name = message.ClassName();
    if (name == ShootingDirGameManagerMessage::kClassName) {
        // A shot counts only while aiming, so a second one cannot reset the return count of a
        // volley that is still in the air.
        if (state_ != State::AllBallReady) {
            engine::Log::warning("TXWorld: a shot outside the aiming turn is ignored");
            return;
        }
        enterBallShooting(static_cast<const ShootingDirGameManagerMessage&>(message).Direction);
    } else if (name == ReturnBallGameManagerMessage::kClassName) {
        onReturnBall(static_cast<const ReturnBallGameManagerMessage&>(message).TheObjectBall);
    } else if (name == DestroyObjectBrickMessage::kClassName) {
        onDestroyBrick(static_cast<const DestroyObjectBrickMessage&>(message).TheObjectBrick);
    } else if (name == AppearanceExitStateBrickMessage::kClassName) {
        ++appearance_.ExitAppearanceBrickCount;
    } else {
        engine::Log::error(name);
    }
}

// --- Turn start ----------------------------------------------------------------------------

void TXWorld::actEnterAllBallReadyState() {
    // Thunder targets are remembered for one turn; clearing them makes thunder bricks pick anew.
    allBallReady_.ObjectIDRandomPickBlockGridDict.clear();
    IWorldHost& host = *ctx_.Host;
    if (ctx_.Hud) ctx_.Hud->UpdateMascotPos(host.BallReturnPoint().x);
    // The order matters: the snapshot is read from grid_, which was emptied when the last volley
    // ended, so the grid must be filled first.
    rebuildGrid();
    StoreTurnGameData();
    PlayBallCounts& counts = host.BallCounts();
    PackedGameTurnData& snap = host.TheGameTurnData();
    // Balls lent during a turn that was undone serve its replay, as though lent after this
    // turn start: the snapshot keeps them out, as it did the first time.
    const std::int32_t keptForReplay = counts.LentForReplay();
    // With 20 balls of which 3 are kept for a replay, the snapshot stores 17. Both counts are
    // taken before the single-turn balls are handed back below, so an undo finds the turn as it
    // began.
    snap.SingleTurnBallCount = counts.SingleTurnBallCount() - keptForReplay;
    snap.TotalBallCount = counts.BallCount() - keptForReplay;
    if (counts.SingleTurnBallCount() > 0) {
        counts.ReturnSingleTurnBallCount();
        setBallCountLabel(counts.BallCount());
    }
    counts.MarkTurnStart();
    snap.DestroyedObjectiveBlockCount = appearance_.DestroyedObjectiveBlockCount;
    snap.Score = score_;
    // An undo puts the launcher where this turn's volley starts.
    snap.ReturnBallPosX = host.BallReturnPoint().x;
    // Infinity starts at turn -1 and its first row brings it to 0, so this first-turn gift works
    // there too. Placing the lasers writes the brick snapshot again, and the flag is cleared even
    // when the item row is missing, so it is tried once.
    if (turnCount_ == 0 && host.ADITM2RetryUsing()) {
        const ItemData* item = ctx_.Tables ? ctx_.Tables->FindItemData(Constant::GameInvenItemID_RandomLaser) : nullptr;
        if (item) ExecuteGameItem(item->DataIndex);
        host.SetADITM2RetryUsing(false);
    }
    // enterBallShooting does not reset this count, so a volley has to be preceded by this turn
    // start or it would begin with the old number of fired balls.
    shooting_.BallShootingCount = 0;
    // Set before the message goes out, so that a receiver answering at once with a shot is not
    // turned away by SendMessage.
    state_ = State::AllBallReady;
    host.SendMessage(AllBallReadyTXWorldMessage());
}

// --- Volley --------------------------------------------------------------------------------

void TXWorld::enterBallShooting(engine::Vector2 direction) {
    shooting_.ShootingDir = direction;
    shooting_.ShootingRealElapsed = 0.0f;
    shooting_.Elapsed = 0.0f;
    shooting_.BallReturnCount = 0;
    shooting_.ComboCount = 0;
    shooting_.IsAnyReturnBall = false;
    shooting_.IsFirstTouchReturnBall = false;
    // One angle is drawn per volley, between minus and plus the selected ball's ReflectValue, so
    // all balls of the volley share it.
    const float range = ctx_.Host->SelectedBallData().ReflectValue;
    shooting_.ReflectRandomAngle = Selector::RandomRange(-range, range);
    // 0 means balls are still being fired, 1 that the last one has left. Together with
    // firingStopped_ this tells tryEndVolley that no more will follow.
    shooting_.State = 0;
    firingStopped_ = false;
    volleyActive_ = true;
    if (ctx_.Hud) ctx_.Hud->PlayMascot("shoot_01", true);
    state_ = State::BallShooting;
}

void TXWorld::BT_BallShootingState() {
    const float scale = engine::Time::timeScale();
    // The speed-up counts real volley time, but not while the game stands still.
    if (scale != 0.0f && !(ctx_.Hud && ctx_.Hud->IsPausePopupShown())) {
        shooting_.ShootingRealElapsed += engine::Time::unscaledDeltaTime();
        const float real = shooting_.ShootingRealElapsed;
        const auto& times = Constant::GameSpeedUpTimes;
        const auto& scales = Constant::GameSpeedUpScales;
        // The later threshold is tested first, so a volley past both times gets the second scale
        // directly. Comparing with the current scale makes each step happen once instead of on
        // every tick.
        if (!engine::Mathf::approximately(scale, scales[1]) && real >= times[1]) {
            if (ctx_.Hud) ctx_.Hud->DoGameSpeedAutoUp(false);
            engine::Time::setTimeScale(scales[1]);
        } else if (!engine::Mathf::approximately(scale, scales[0]) && real >= times[0] && real < times[1]) {
            if (ctx_.Hud) ctx_.Hud->DoGameSpeedAutoUp(false);
            engine::Time::setTimeScale(scales[0]);
        }
    }
    // Placed after the speed-up, which has to go on working while the last balls are still flying.
    if (shooting_.State == 1) return;
    // The ball count is read again on every tick. That all balls have left is noticed on a tick
    // after the last shot, and tryEndVolley is called here because they may all be back by then,
    // with no further return to trigger it.
    if (shooting_.BallShootingCount >= ctx_.Host->BallCounts().BallCount()) {
        shooting_.State = 1;
        if (ctx_.Hud) ctx_.Hud->PlayMascot("idle_01", true);
        tryEndVolley();
        return;
    }
    shooting_.Elapsed += timeData_;
    if (shooting_.Elapsed < Constant::WorldBallShootingDelay) return;
    // Subtracting keeps the time left over, so the firing rate does not drift with the frame rate.
    // One ball leaves per tick at most; a long frame is caught up on the following ticks.
    shooting_.Elapsed -= Constant::WorldBallShootingDelay;
    ++shooting_.BallShootingCount;
    fireOneBall();
}

void TXWorld::fireOneBall() {
    IWorldHost& host = *ctx_.Host;
    // The count was raised before this call: with 10 balls the first shot shows x9. After the
    // first return the label belongs to onReturnBall, which counts upwards.
    if (!shooting_.IsAnyReturnBall) setBallCountLabel(host.BallCounts().BallCount() - shooting_.BallShootingCount);
    const engine::Vector2 at = host.BallFirePoint();
    engine::GameObject* parent = ctx_.Scene.BallTransform.get();
    engine::ObjectPool* pool = ctx_.Scene.ObjectBallPool.get();
    ObjectBall* ball = nullptr;
    // The pool is used when the scene has one; otherwise the ball is made from a prefab under a
    // parent created on demand. In that case the ball is given a null pool, and TerminateWorld
    // destroys it itself.
    if (pool) {
        ball = pool->spawn<ObjectBall>({at.x, at.y, 0.0f}, 0.0f, parent);
    } else if (ctx_.Prefabs) {
        if (!parent) {
            parent = &engine::Engine::get().createObject("Balls");
            ctx_.Scene.BallTransform = parent;
        }
        ball = ctx_.Prefabs->CreateBall(*parent);
        if (ball) ball->transform().setPosition({at.x, at.y, 0.0f});
    }
    if (!ball) {
        // No ball to fire: count it as back so the volley can still end.
        engine::Log::error("TXWorld: no ball could be made for the volley");
        ++shooting_.BallReturnCount;
        return;
    }
    ball->SetWorld(this);
    ball->SetPool(pool);
    allBalls_.emplace_back(ball);
    ball->Init(Constant::DefaultBallSpeed, host.SelectedBallData());
    ball->Shooting(shooting_.ShootingDir);
}

void TXWorld::onReturnBall(ObjectBall* ball) {
    // Balls of the menu showcase come home too; only play's balls count.
    if (!IsGameState()) return;
    // The returning ball leaves the list together with any whose object has ended, so GatherBalls
    // does not call it back again.
    std::erase_if(allBalls_, [&](const engine::WeakRef<ObjectBall>& r) { return !r.get() || r.get() == ball; });
    shooting_.IsAnyReturnBall = true;
    ++shooting_.BallReturnCount;
    if (!shooting_.IsFirstTouchReturnBall) {
        shooting_.IsFirstTouchReturnBall = true;
        if (ctx_.Hud) ctx_.Hud->OnReturnBallFirstTouch();
        // The first ball home releases the waiting extra-ball bricks. The list is taken over and
        // emptied beforehand, so a change made to it during these calls cannot disturb the loop.
        auto waiting = std::move(extraBallWaitingBricks_);
        extraBallWaitingBricks_.clear();
        for (auto& r : waiting)
            if (ObjectBrick* b = r.get()) b->ChangeAbsorbExtraBallState();
    }
    setBallCountLabel(shooting_.BallReturnCount);
    tryEndVolley();
}

// Called after each event that could finish the volley; volleyActive_ lets just one of these calls
// through. If 8 of 20 balls had left when firing was stopped, it ends with the 8th return.
void TXWorld::tryEndVolley() {
    if (!volleyActive_) return;
    const bool allFired = shooting_.State == 1 || firingStopped_;
    if (!allFired || shooting_.BallShootingCount != shooting_.BallReturnCount) return;
    volleyActive_ = false;
    // While an undo is running the board is being put back, so dropping it now would spoil the
    // result. Tick picks the ending up once the undo is over.
    if (!ctx_.Host->IsUndoProcessing())
        actEnterCollectBallState();
    else
        waitUndoEnd_ = true;
}

void TXWorld::GatherBalls() {
    // Leaving BallShooting stops further shots at once; balls not yet fired stay out of this
    // volley.
    state_ = State::None;
    if (ctx_.Hud) ctx_.Hud->PlayMascot("idle_01", true);
    for (auto it = allBalls_.rbegin(); it != allBalls_.rend(); ++it)
        if (ObjectBall* b = it->get())
            if (b->gameObject().activeInHierarchy()) b->ChangeGatherState();
    if (ctx_.Services) ctx_.Services->PlaySFX(Constant::AudEffID_GatherBalls);
    firingStopped_ = true;
    // Needed for the case where all fired balls are already home: no return message would follow
    // to end the volley.
    tryEndVolley();
}

// Notes the end of a brick and queues its removal; the brick leaves allBricks_ at the end of a
// tick, in removeWillRemoveBricks.
void TXWorld::onDestroyBrick(ObjectBrick* brick) {
    if (!brick) return;
    const BlockData& block = brick->TheBlockData();
    // A bomb's cell and a copy of its data are queued, not the brick, which is gone by the time
    // its turn comes.
    if (block.ActionTypeInt != 0)
        actionQueue_.push_back({{brick->HorzIndex(), brick->VertIndex()}, block});
    willRemoveBricks_.emplace_back(brick);
    // Stands before the item test so that it sees bricks of every kind, including those that bring
    // no points.
    if (lastGameModeType_ == GameModeType::Rescue) onRescueBrickDestroyed(block);
    if (block.ItemTypeInt != 0) return;
    // The combo is raised after scoring, so the first brick of a volley brings the base score
    // alone, the second one combo step more, the third two.
    const std::int32_t points = Constant::BlockDestroyBaseScore + Constant::BlockDestroyComboScore * shooting_.ComboCount;
    if (ctx_.Host) ctx_.Host->DoScoreDirector(points, brick->transform().position());
    score_ += points;
    if (ctx_.Hud) ctx_.Hud->UpdateScore();
    ++shooting_.ComboCount;
    // Steel is left out of the total, so it is left out of the count too.
    if (block.ActionTypeInt != Constant::BrickActionTypeSteel) ++appearance_.DestroyedObjectiveBlockCount;
}

// --- End of a volley -----------------------------------------------------------------------

void TXWorld::actEnterCollectBallState() {
    // The speed-up ends with the volley, so the drop and the next aiming run at normal speed.
    engine::Time::setTimeScale(1.0f);
    if (ctx_.Hud) ctx_.Hud->DoGameSpeedAutoUp(true);
    volleyActive_ = false;
    firingStopped_ = false;
    switch (lastGameModeType_) {
        case GameModeType::Normal:
            collect_.ResultSuccess = true;
            // A won stage leaves here, before extra balls are absorbed, the turn is counted and
            // the bricks drop. Success is set beforehand and stays set until a brick is found over
            // the board.
            if (appearance_.DestroyedObjectiveBlockCount >= appearance_.TotalObjectiveBlockCount) {
                state_ = State::GameOver;
                return;
            }
            break;
        case GameModeType::Infinity:
            // Counted before the row is added, because the new row and its health are chosen by
            // the new turn number. The other modes count further down.
            ++turnCount_;
            addInfinityRow();
            break;
        case GameModeType::Rescue:
            // The rescue ending takes over: the state is set so that BT_CollectBallState waits,
            // and no drop or turn count follows.
            if (rescueBeginState_) {
                state_ = State::CollectBall;
                startRescueEndSequence();
                return;
            }
            break;
    }
    PlayBallCounts& counts = ctx_.Host->BallCounts();
    if (counts.ExtraBallCount() > 0) {
        counts.AbsorbExtraBallCount();
        setBallCountLabel(counts.BallCount());
    }
    if (lastGameModeType_ != GameModeType::Infinity) ++turnCount_;
    // Has to come before the drop, while the bricks still stand on their old rows, so that the row
    // about to come in counts as well.
    recomputeHighestHPs();
    // After a last chance the bricks stay where they are for this turn; the space just cleared is
    // not used up by a drop.
    if (!collect_.UseLastChance) {
        std::vector<ObjectBrick*> bricks = AllBricks();
        for (auto it = bricks.rbegin(); it != bricks.rend(); ++it) {
            (*it)->ChangeDropdownState();
            (*it)->UpdateColorize();
        }
        ctx_.Host->SendMessage(AllBlockDropStateWorldMessage());
    }
    // The cells no longer match once the bricks move. Lookups give null until rebuildGrid runs at
    // the next turn start.
    clearGrid();
    collect_.UseLastChance = false;
    // The iron block serves for one volley at most.
    destroyIronBlock();
    state_ = State::CollectBall;
}

void TXWorld::BT_CollectBallState() {
    // The rescue sequence clears this flag when it is done; until then the board is neither tested
    // nor moved on.
    if (lastGameModeType_ == GameModeType::Rescue && rescueBeginState_) return;
    const std::vector<ObjectBrick*> bricks = AllBricks();
    // Waits for the whole drop, since the board test needs final rows. Bricks being destroyed are
    // ignored, or one that never finishes its drop would hold up the turn.
    for (ObjectBrick* b : bricks)
        if (!b->isDestroying() && b->TheState() == ObjectBrick::State::Dropdown) return;
    bool anyWarn = false;
    for (ObjectBrick* b : bricks) {
        bool warn = false;
        // One brick over the line ends the game at once. Otherwise the whole list is walked, so
        // that each brick can report its own warning.
        if (b->TestOverBoard(turnCount_, warn)) {
            collect_.ResultSuccess = false;
            testBoardFailed_ = true;
            state_ = State::GameOver;
            return;
        }
        anyWarn = anyWarn || warn;
    }
    if (anyWarn) {
        if (ctx_.Services) ctx_.Services->PlaySFX(Constant::AudEffID_BlockWarning);
        if (ctx_.Hud) ctx_.Hud->SetWarningOverlay(true);
        // The gift needs a showable ad, fewer balls than the highest health reported for the
        // warning, and a draw at even odds. Without such a report that health is -1 and the box
        // stays away. The draw comes after the checks on box and ad, so it is made only if those
        // pass.
        if (ctx_.Hud && !ctx_.Hud->IsWarningGiftBoxRunning() && ctx_.Services &&
            ctx_.Services->IsRewardedAdShowable() && Selector::DiceRandom(0.5f) &&
            ctx_.Host->BallCounts().BallCount() < warningBlockHightestHP_)
            ctx_.Hud->ShowWarningGiftBox();
    } else if (ctx_.Hud) {
        ctx_.Hud->SetWarningOverlay(false);
    }
    // Forgotten after use, so that the next turn's warning is judged by its own bricks.
    warningBlockHightestHP_ = -1;
    actEnterAllBallReadyState();
}

void TXWorld::BT_GameOverState() {
    // Cleared before the message, so the result is sent once and a receiver may start another
    // stage without its state being overwritten afterwards.
    state_ = State::None;
    ctx_.Host->SendMessage(GameOverTXWorldMessage(collect_.ResultSuccess));
}

// --- Stopping ------------------------------------------------------------------------------

void TXWorld::TerminateWorld() {
    // A pool takes its balls back in one call. Balls made without a pool belong to nobody else and
    // are destroyed one by one below.
    if (engine::ObjectPool* pool = ctx_.Scene.ObjectBallPool.get()) pool->despawnAll();
    for (auto& r : allBalls_)
        if (ObjectBall* b = r.get())
            if (!ctx_.Scene.ObjectBallPool.get()) engine::Engine::get().destroy(b->gameObject());
    allBalls_.clear();
    state_ = State::None;
    destroyIronBlock();
    DestroyExtraBallWaitingBricks();
    for (auto& r : fallingExtraBallBricks_)
        if (ObjectBrick* b = r.get()) engine::Engine::get().destroy(b->gameObject());
    fallingExtraBallBricks_.clear();
    collect_ = {};
    appearance_.DestroyedObjectiveBlockCount = 0;
    warningBlockHightestHP_ = -1;
    shooting_.BallReturnCount = 0;
    if (engine::GameObject* marker = ctx_.Scene.FirstBallIndicTrans.get()) marker->setActive(false);
    // Destroy(false) here and in the undo, against true for bricks destroyed in play. The walk
    // uses a copy of the list, which is cleared afterwards.
    for (ObjectBrick* b : AllBricks()) b->Destroy(false);
    allBricks_.clear();
    willRemoveBricks_.clear();
    actionQueue_.clear();
    allBallReady_.ObjectIDRandomPickBlockGridDict.clear();
    clearGrid();
    thunderCall_.cancel();
    // The routines must stop before the input is given back below, or a running one could still
    // change the state or the input count of a world that has ended.
    rescueEndRoutine_.stop();
    rescueFlyRoutine_.stop();
    rescueBeginState_ = false;
    volleyActive_ = false;
    firingStopped_ = false;
    waitUndoEnd_ = false;
    // Sequences cut short give back the input they were holding.
    for (; inputBlocks_ > 0; --inputBlocks_)
        if (ctx_.Host) ctx_.Host->SetPreventEmpty(false);
}

// Counts the holds so that each SetPreventEmpty(true) gets exactly one matching false. A release
// without a hold does nothing, which covers a sequence that ends after TerminateWorld has already
// released it.
void TXWorld::blockInput(bool block) {
    if (!ctx_.Host) return;
    if (block) {
        ++inputBlocks_;
        ctx_.Host->SetPreventEmpty(true);
    } else if (inputBlocks_ > 0) {
        --inputBlocks_;
        ctx_.Host->SetPreventEmpty(false);
    }
}

// --- Neighbours ----------------------------------------------------------------------------

void TXWorld::GetNearBrickGrid(int originX, int originY, int beginDepth, bool needInfinityDepth,
                               std::vector<std::int32_t>& cells) {
    // Collects packed cells of non-item bricks around the origin, nearest depth first and in
    // random order within a depth. A big brick appears once for each of its cells found.
    cells.clear();
    if (!Constant::IsGridAroundRelativeXYReady()) Constant::InitGridAroundRelativeXY();
    const auto& table = Constant::GridAroundRelativeXY();
    // A negative start depth counts as 0, and one above 10 yields an empty list. Without
    // needInfinityDepth the loop ends after the first depth, even if nothing was found there.
    for (int d = std::max(0, beginDepth); d <= 10; ++d) {
        // A copy is shuffled, so the shared table keeps its order for other callers.
        std::vector<GridCoordinate> offsets = table[static_cast<std::size_t>(d)];
        SelectorExt::ShuffleList(offsets);
        for (const GridCoordinate& o : offsets) {
            const int x = originX + o.X, y = originY + o.Y;
            if (x < 0 || x > 10 || y < 0 || y > 12) continue;
            ObjectBrick* b = BrickAt(x, y);
            if (b && b->TheBlockData().ItemTypeInt == 0) cells.push_back(PackGridCell(x, y));
        }
        if (!needInfinityDepth) break;
    }
}

// --- Stage set-up --------------------------------------------------------------------------

void TXWorld::resetCommon(GameModeType mode) {
    // This drops references without destroying anything. Bricks and balls of an earlier game have
    // to be ended by TerminateWorld first, or they stay in the scene unlisted.
    if (ctx_.Host) ctx_.Host->InitBallDragController();
    testBoardFailed_ = false;
    rescueImageBrick_.reset();
    lastGameModeType_ = mode;
    allBalls_.clear();
    allBricks_.clear();
    willRemoveBricks_.clear();
    actionQueue_.clear();
    score_ = 0;
    shooting_ = {};
    collect_ = {};
    volleyActive_ = false;
    firingStopped_ = false;
    waitUndoEnd_ = false;
    state_ = State::None;
}

bool TXWorld::InitWithNormalStage(std::shared_ptr<StageMapData> aStageMapData, const StageData& aStageData) {
    // Exactly 11 columns are required because the column peaks and the cell numbering of the
    // appearance step are built on 11. The check stands before the reset, so a refused map leaves
    // the current world as it was.
    if (!aStageMapData || !aStageMapData->TheBlockDatas || aStageMapData->TheBlockDatas->Length1() != 11) {
        engine::Log::error("TXWorld: stage '" + aStageData.ID.value_or("") + "' has no usable map");
        return false;
    }
    resetCommon(GameModeType::Normal);
    stageMapData_ = std::move(aStageMapData);
    stageData_ = aStageData;
    turnCount_ = 0;
    if (ctx_.Host) ctx_.Host->RecordWillPlayStage();
    actEnterStageAppearanceState();
    return true;
}

bool TXWorld::InitWithRescueStage(std::shared_ptr<StageMapData> aStageMapData,
                                  const StageRescueData& aStageRescueData) {
    if (!aStageMapData || !aStageMapData->TheBlockDatas || aStageMapData->TheBlockDatas->Length1() != 11) {
        engine::Log::error("TXWorld: rescue level '" + aStageRescueData.ID.value_or("") + "' has no usable map");
        return false;
    }
    resetCommon(GameModeType::Rescue);
    stageMapData_ = std::move(aStageMapData);
    stageRescueData_ = aStageRescueData;
    turnCount_ = 0;
    // The switch counters have to be zeroed before the appearance state is entered, because that
    // step counts the map's switches into rescueSwitchOriginCount_.
    rescueSwitchOriginCount_ = 0;
    rescueSwitchCurCount_ = 0;
    rescueClearBlockCount_ = 0;
    rescueBeginState_ = false;
    actEnterStageAppearanceState();
    return true;
}

// Prepares the counters and computes the health peaks from the map itself, before a single brick
// exists. The bricks follow tick by tick in BT_StageAppearanceState.
void TXWorld::actEnterStageAppearanceState() {
    const auto& cells = *stageMapData_->TheBlockDatas;
    const int cols = cells.Length1(), rows = cells.Length2();
    grid_ = BrickGrid(cols, rows);
    gridTemp_ = BrickGrid(cols, rows);
    appearance_.HighestBrickVertHPs.assign(11, 0);
    appearance_.BlockAppearIndex = 0;
    appearance_.TotalObjectiveBlockCount = 0;
    appearance_.DestroyedObjectiveBlockCount = 0;
    appearance_.ExitAppearanceBrickCount = 0;
    // Starts at a full delay, so that the first brick appears on the first tick instead of after a
    // wait.
    appearance_.Elapsed = Constant::WorldBlockAppearanceDelay;
    appearance_.TotalBlockCount = cols * rows;
    appearance_.WarpEnterBrickInst.reset();
    appearance_.WarpExitBrickInst.reset();
    if (engine::GameObject* parent = ctx_.Scene.BricksTransform.get()) parent->transform().setPosition({0, 0, 0});
    appearance_.HighestBrickHP = 0;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const auto& cell = cells(c, r);
            if (!cell) continue;
            // Looked up without findBlock, so that an unknown kind is logged once, when its brick
            // is to be made, and not here as well.
            const BlockData* b = (cell->DataID && ctx_.Tables) ? ctx_.Tables->FindBlockData(*cell->DataID) : nullptr;
            if (!b) continue;
            if (lastGameModeType_ == GameModeType::Rescue &&
                (b->ActionTypeInt == Constant::BrickActionTypeRescueSwitch1 ||
                 b->ActionTypeInt == Constant::BrickActionTypeRescueSwitch2))
                ++rescueSwitchOriginCount_;
            if (b->ItemTypeInt == 0 && b->ActionTypeInt != Constant::BrickActionTypeSteel) {
                appearance_.HighestBrickHP = std::max(appearance_.HighestBrickHP, cell->HealthPoint);
                if (r <= 12)
                    appearance_.HighestBrickVertHPs[static_cast<std::size_t>(c)] =
                        std::max(appearance_.HighestBrickVertHPs[static_cast<std::size_t>(c)], cell->HealthPoint);
            }
        }
    state_ = State::StageAppearance;
}

bool TXWorld::createMapBrick(const StageMapBlockData& cell) {
    const BlockData* block = findBlock(cell.DataID);
    if (!block) return false;
    ObjectBrick* brick = spawnBrick(*block);
    if (!brick) return false;
    // Counted once the brick exists. A cell whose brick could not be made can never be destroyed,
    // and counting it would put the win total out of reach.
    if (block->ItemTypeInt == 0 && block->ActionTypeInt != Constant::BrickActionTypeSteel)
        ++appearance_.TotalObjectiveBlockCount;
    brick->Init(*block, cell.HealthPoint, cell.DataObjectIndex, cell.HorzIndex, cell.VertIndex, cell.HorzIndex,
                cell.VertIndex, cell.BlockColorID.value_or("BKC001"), 0.5f);
    if (block->ItemTypeInt == Constant::BrickItemTypeWarpEnter) appearance_.WarpEnterBrickInst = brick;
    if (block->ItemTypeInt == Constant::BrickItemTypeWarpExit) appearance_.WarpExitBrickInst = brick;
    addToAllBricks(brick);
    return true;
}

void TXWorld::BT_StageAppearanceState() {
    BTStageAppearanceParam& p = appearance_;
    if (p.BlockAppearIndex < p.TotalBlockCount) {
        p.Elapsed += timeData_;
        if (p.Elapsed < Constant::WorldBlockAppearanceDelay) return;
        p.Elapsed -= Constant::WorldBlockAppearanceDelay;
        const auto& cells = *stageMapData_->TheBlockDatas;
        // Cells are numbered along the rows from row 0 up: number 25 is column 3 of row 2.
        auto cellAt = [&](int n) -> const std::shared_ptr<StageMapBlockData>& { return cells(n % 11, n / 11); };
        int n = p.BlockAppearIndex;
        if (n < 176) {
            // One brick a frame for the first sixteen rows, skipping empty cells.
            while (n < p.TotalBlockCount && n < 176 && !cellAt(n)) ++n;
            if (n < p.TotalBlockCount && n < 176) {
                createMapBrick(*cellAt(n));
                ++n;
            }
        } else {
            // Taller maps: up to twenty bricks a frame.
            for (int made = 0; n < p.TotalBlockCount && made < 20; ++n)
                if (const auto& cell = cellAt(n)) {
                    createMapBrick(*cell);
                    ++made;
                }
        }
        p.BlockAppearIndex = n;
        return;
    }
    // The turn begins when as many bricks have reported the end of their appearance as are still
    // listed. Bricks that ended in the meantime are swept first, so the start does not wait for
    // them; the count may therefore exceed the list.
    std::erase_if(allBricks_, [](const BrickRef& r) { return !r.get(); });
    if (p.ExitAppearanceBrickCount >= static_cast<std::int32_t>(allBricks_.size())) actEnterAllBallReadyState();
}

bool TXWorld::InitWithInfinityStage() {
    resetCommon(GameModeType::Infinity);
    // The collect step below raises this to 0, so the first row is the one for turn 0.
    turnCount_ = -1;
    infinityBlockHP_ = 1;
    grid_ = BrickGrid(Constant::GameGridXCount, Constant::GameGridLogicalYCount);
    gridTemp_ = BrickGrid(Constant::GameGridXCount, Constant::GameGridLogicalYCount);
    buildInfinityRowLists();
    // Tested after the row lists were built, since those decide whether a map has a usable line.
    // On failure the world has already been reset and stays in state None.
    const bool anyUsable = ctx_.Tables && std::any_of(ctx_.Tables->InfinityRows().begin(), ctx_.Tables->InfinityRows().end(),
                                                      [](const InfinityStageData& r) { return !r.MapLineIndexList.empty(); });
    if (!anyUsable) {
        engine::Log::error("TXWorld: no Infinity map is usable");
        return false;
    }
    if (appearance_.HighestBrickVertHPs.size() != 11) appearance_.HighestBrickVertHPs.assign(11, 0);
    appearance_.TotalObjectiveBlockCount = 0;
    appearance_.DestroyedObjectiveBlockCount = 0;
    appearance_.WarpEnterBrickInst.reset();
    appearance_.WarpExitBrickInst.reset();
    // Infinity has no appearance phase: it starts as if a volley had just ended, which adds the
    // first row, drops it and leads to the first aiming turn.
    actEnterCollectBallState();
    return true;
}

void TXWorld::buildInfinityRowLists() {
    if (!ctx_.Tables) return;
    for (InfinityStageData& row : ctx_.Tables->InfinityRows()) InfinityRowPlanner::BuildRowLists(row);
}

// Builds one new row at row 13, just above the rows 0 to 12. Its health depends on the turn and a
// coin toss.
void TXWorld::addInfinityRow() {
    const std::int32_t turn = turnCount_;
    const bool plus = Selector::DiceRandom(0.5f);
    infinityBlockHP_ = InfinityRowPlanner::BlockHP(turn, plus);
    InfinityStageData* row = ctx_.Tables->QueryInfinityRow(turn);
    if (!row && !ctx_.Tables->InfinityRows().empty()) {
        // Past every range: the last row serves on.
        row = &ctx_.Tables->InfinityRows().back();
    }
    const std::int32_t mapRow = row ? InfinityRowPlanner::MapRowFor(*row, turn) : -1;
    // Without a usable line the turn goes on with no new bricks.
    if (mapRow < 0 || !row->MapData || !row->MapData->TheBlockDatas) {
        engine::Log::error("TXWorld: no Infinity row for turn " + std::to_string(turn));
        return;
    }
    const auto& cells = *row->MapData->TheBlockDatas;
    for (int c = 0; c < Constant::GameGridXCount; ++c) {
        const std::shared_ptr<StageMapBlockData> cell =
            (c < cells.Length1() && mapRow < cells.Length2()) ? cells(c, mapRow) : nullptr;
        if (!cell) {
            grid_(c, 13).reset();
            continue;
        }
        const BlockData* block = findBlock(cell->DataID);
        if (!block) continue;
        ObjectBrick* brick = spawnBrick(*block);
        if (!brick) continue;
        // The map's health is a marker here, not an amount: 2 asks for double. With a turn health
        // of 7 such a brick gets 14, one with any other value 7.
        const std::int32_t hp = cell->HealthPoint == 2 ? infinityBlockHP_ * 2 : infinityBlockHP_;
        brick->Init(*block, hp, cell->DataObjectIndex, cell->HorzIndex, 13, cell->HorzIndex, 13,
                    cell->BlockColorID.value_or("BKC001"), 0.5f);
        // The brick is not entered in grid_, since the caller clears the grid right after and the
        // next turn start fills it again.
        addToAllBricks(brick);
    }
}

// --- Board effects -------------------------------------------------------------------------

void TXWorld::damageListedCells(std::int32_t attackPoint) {
    // Just the first cellListCount_ entries are current; the rest are left from earlier shapes.
    // Each cell is looked up when its turn comes, so a brick that has ended by then is passed
    // over, and a big brick takes one hit per listed cell.
    for (int i = 0; i < cellListCount_; ++i)
        if (ObjectBrick* b = BrickAt(cellList_[static_cast<std::size_t>(i)].X, cellList_[static_cast<std::size_t>(i)].Y))
            b->OnDamageAction(attackPoint);
}

// Runs from Tick with the stored cell, as the bomb itself may be gone. Action codes without a
// blast shape, such as those of the rescue bricks, end here without effect when ShapeOfBomb gives
// None.
void TXWorld::OnProcessActionTypeBrick(const ItemActionTypeBlockCache& cache) {
    const auto shape = BoardEffectCells::ShapeOfBomb(cache.TheBlockData.ActionTypeInt);
    if (shape == BoardEffectCells::Shape::None) return;
    cellListCount_ = BoardEffectCells::Fill(shape, cache.TheGridCoordinate.X, cache.TheGridCoordinate.Y, GridRows(), cellList_);
    damageListedCells(9999);
}

// Thunder strikes up to five bricks elsewhere, while lasers deal 1 damage to the cells of their
// shape. A thunder item that is no longer in grid_ does nothing.
void TXWorld::OnProcessItemTypeBrick(int gridX, int gridY, const BlockData& aBlockData) {
    if (aBlockData.ItemTypeInt == Constant::BrickItemTypeThunder) {
        ObjectBrick* thunder = BrickAt(gridX, gridY);
        if (thunder) RandomPickBlocks(*thunder, 5);
        return;
    }
    const auto shape = BoardEffectCells::ShapeOfLaser(aBlockData.ItemTypeInt);
    if (shape == BoardEffectCells::Shape::None) return;
    cellListCount_ = BoardEffectCells::Fill(shape, gridX, gridY, GridRows(), cellList_);
    damageListedCells(1);
}

void TXWorld::RandomPickBlocks(ObjectBrick& aObjectBrick, int pickCount) {
    // The picked cells are kept per brick until the next turn start, so the same thunder brick
    // hits the same cells however often it is touched in a volley. An empty list is searched again
    // at the next touch.
    auto& targets = allBallReady_.ObjectIDRandomPickBlockGridDict[aObjectBrick.GridIndex()];
    if (targets.empty()) {
        for (int r = 0; r <= 12 && r < GridRows(); ++r)
            for (int c = 0; c <= 10 && c < GridColumns(); ++c) {
                // A big brick is entered for each cell it covers, so it is more likely to be
                // picked and can be struck more than once by one thunder.
                if (c == aObjectBrick.HorzIndex() && r == aObjectBrick.VertIndex()) continue;
                ObjectBrick* b = BrickAt(c, r);
                if (b && b->TheBlockData().ItemTypeInt == 0) targets.push_back(PackGridCell(c, r));
            }
        SelectorExt::ShuffleList(targets);
        if (static_cast<int>(targets.size()) > pickCount) targets.resize(static_cast<std::size_t>(pickCount));
    }
    bool struck = false;
    const engine::Vector3 from = aObjectBrick.transform().position();
    for (std::int32_t packed : targets) {
        ObjectBrick* target = BrickAt(PackedGridX(packed), PackedGridY(packed));
        // A remembered cell may have lost its brick since it was picked; it is skipped and not
        // replaced, so later strikes can hit fewer bricks.
        if (!target) continue;
        if (engine::ObjectPool* pool = ctx_.Scene.EffThunderLinePool.get()) {
            if (auto* line = pool->spawn<LightningLineEffect>({0, 0, 0}, 0.0f, nullptr)) {
                engine::WeakRef<engine::ObjectPool> poolRef(pool);
                IPlayServices* sfx = ctx_.Services;
                line->Init(from, target->transform().position(), 0.1f, [poolRef](LightningLineEffect& e) {
                    e.DestroyAction = nullptr;
                    if (engine::ObjectPool* p = poolRef.get()) p->despawn(e.gameObject());
                }, 0.85f, [sfx] { if (sfx) sfx->PlaySFX(Constant::AudEffID_Thunder); });
            }
        }
        target->OnDamageAction(1);
        struck = true;
    }
    if (struck && ctx_.Services) ctx_.Services->PlaySFX(Constant::AudEffID_Thunder);
}

// Switches move the picture on and are counted; a clear brick ends the level, and how many
// switches were broken by then decides the result.
void TXWorld::onRescueBrickDestroyed(const BlockData& block) {
    const int a = block.ActionTypeInt;
    if (a == Constant::BrickActionTypeRescueSwitch1 || a == Constant::BrickActionTypeRescueSwitch2) {
        // Counted before the picture is looked for, so the result is right even without a picture.
        ++rescueSwitchCurCount_;
        ObjectBrick* image = rescueImageBrick_.get();
        if (!image) return;
        const std::string name = (a == Constant::BrickActionTypeRescueSwitch1 ? stageRescueData_.Switch1ResName
                                                                              : stageRescueData_.Switch2ResName)
                                     .value_or("");
        auto& dict = image->TheRescueAsset.ImageDirectorDict;
        if (auto it = dict.find(name); it != dict.end()) it->second->Triggers.push_back(ObjectBrick::kClearTrigger);
        if (name.find("Fire") != std::string::npos)
            if (auto bg = dict.find(stageRescueData_.BlockBGResName.value_or("")); bg != dict.end())
                bg->second->FireSwitchActive = true;
    } else if (a == Constant::BrickActionTypeRescueClear) {
        // Must be set before GatherBalls, which can end the volley within the call.
        // actEnterCollectBallState then has to find the flag, or the board would drop as after an
        // ordinary turn.
        rescueBeginState_ = true;
        // With 1 of 2 switches broken this counts -1 and the level is lost; with both it counts 1.
        // A level without switches is won by its clear brick alone.
        rescueClearBlockCount_ += rescueSwitchCurCount_ < rescueSwitchOriginCount_ ? -1 : 1;
        GatherBalls();
    }
}

void TXWorld::startRescueEndSequence() {
    rescueEndRoutine_.stop();
    rescueEndRoutine_ = engine::Engine::get().startRoutine(etorRescueEnd());
}

// Plays the ending across frames: a pause, the picture's reaction, its flight, then the result.
// Input is held throughout; if TerminateWorld stops the routine halfway, it gives the hold back
// itself.
engine::Routine TXWorld::etorRescueEnd() {
    blockInput(true);
    const bool failed = rescueSwitchCurCount_ < rescueSwitchOriginCount_;
    float elapsed = 0.0f;
    // A failure waits longer, 1 second instead of half a second, before the picture reacts.
    const float step0 = failed ? 1.0f : 0.5f;
    while (elapsed < step0) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    ObjectBrick* image = rescueImageBrick_.get();
    const std::string bg = stageRescueData_.BlockBGResName.value_or("");
    // These two backgrounds have endings of their own; other levels go on to the flight without
    // this step.
    if (image && (bg == "Jail_01" || bg == "Jail_02")) {
        const bool first = bg == "Jail_01";
        auto& dict = image->TheRescueAsset.ImageDirectorDict;
        if (auto it = dict.find(stageRescueData_.ClearResName.value_or("")); it != dict.end()) {
            ObjectBrick::ImageDirectorAsset& asset = *it->second;
            if (failed) {
                asset.Triggers.push_back(first ? ObjectBrick::kRopeDeath01Trigger : ObjectBrick::kRopeDeath02Trigger);
                asset.SkeletonTrack = {{first ? "Rescue/rescue_jail_failed_01" : "Rescue/rescue_jail_failed_02", false}};
            } else {
                asset.Triggers.push_back(first ? ObjectBrick::kRopeExit01Trigger : ObjectBrick::kRopeExit02Trigger);
                asset.SkeletonTrack = {{first ? "Rescue/rescue_jail_clear_01" : "Rescue/rescue_jail_clear_02", false},
                                       {"idle_01", false}, {"clear_idle_01", false}, {"idle_01", true}};
            }
        }
    }
    if (image) {
        rescueFlyRoutine_.stop();
        // Runs beside this routine. Its 2.5 second wait and 0.5 second flight fill the 3 seconds
        // waited below, so the picture arrives at about the time the result is given.
        rescueFlyRoutine_ = engine::Engine::get().startRoutine(etorRescueImageFly(!failed));
    }
    elapsed = 0.0f;
    while (elapsed < 3.0f) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    rescueBeginState_ = false;
    blockInput(false);
    // The sign of the sum gives the result. At zero the state stays CollectBall, and with the flag
    // now cleared the next tick goes on with the usual board test.
    if (rescueClearBlockCount_ != 0) {
        collect_.ResultSuccess = rescueClearBlockCount_ > 0;
        state_ = State::GameOver;
    }
}

engine::Routine TXWorld::etorRescueImageFly(bool cleared) {
    // A weak reference is kept because the brick can end between two frames. It is tested after
    // each wait, before the picture or its asset is touched again.
    engine::WeakRef<ObjectBrick> picture = rescueImageBrick_;
    auto gone = [&] { return !picture.live() || picture.get()->IsDestroying(); };
    float elapsed = 0.0f;
    while (elapsed < 2.5f) {
        co_await engine::NextFrame{};
        if (gone()) co_return;
        elapsed += engine::Time::deltaTime();
    }
    ObjectBrick* image = picture.get();
    auto& dict = image->TheRescueAsset.ImageDirectorDict;
    auto it = dict.find(stageRescueData_.ClearResName.value_or(""));
    if (it == dict.end()) co_return;
    ObjectBrick::ImageDirectorAsset& asset = *it->second;
    asset.SortingLayer = "UI_Over";
    asset.RootAnimEnabled = false;
    // RootPosition is an offset from the brick, so the flight is computed in world coordinates and
    // the brick's position is subtracted again on each frame.
    const engine::Vector3 from = image->transform().position() + asset.RootPosition;
    engine::Vector3 target = cleared ? ctx_.Scene.RescueSuccessCharSlot : ctx_.Scene.RescueFailureCharSlot;
    // Keeps the picture at its own depth; the slot gives x and y alone.
    target.z = from.z;
    const engine::Vector3 fromScale = asset.RootScale;
    // Turns the direction by an even angle while the length changes evenly, which gives a curved
    // path around the world origin. From (3, 0) to (0, 4) the halfway point has length 3.5 at 45
    // degrees, about (2.47, 2.47).
    auto slerp = [](engine::Vector3 a, engine::Vector3 b, float t) {
        const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
        // A vector of almost no length has no direction to turn, so the path becomes a straight
        // line.
        if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
        const engine::Vector3 ua = a / la, ub = b / lb;
        // Rounding can push the product slightly past 1, for which acos would return NaN.
        const float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
        const float theta = std::acos(dot) * t;
        engine::Vector3 rel = ub - ua * dot;
        const float lr = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
        rel = lr > 1e-6f ? rel / lr : engine::Vector3{};
        const engine::Vector3 dir = ua * std::cos(theta) + rel * std::sin(theta);
        return dir * (la + (lb - la) * t);
    };
    elapsed = 0.0f;
    while (elapsed < 0.5f) {
        const float t = elapsed / 0.5f;
        asset.RootPosition = slerp(from, target, t) - image->transform().position();
        asset.RootScale = fromScale + (engine::Vector3{2.5f, 2.5f, 2.5f} - fromScale) * t;
        co_await engine::NextFrame{};
        if (gone()) co_return;
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends before t reaches 1, so the exact end values are set here.
    asset.RootPosition = target - image->transform().position();
    asset.RootScale = {2.5f, 2.5f, 2.5f};
}

// --- Items, undo and last chance -----------------------------------------------------------

void TXWorld::ExecuteGameItem(int type) {
    // The numbers are the DataIndex values of the item table, as the first-turn gift passes them;
    // an unknown one is logged and changes nothing.
    switch (type) {
        case 0: executeRandomLaser(); break;
        case 1: executeIronBlock(); break;
        case 2: executeThunderBolt(); break;
        case 3: executeHalveHP(); break;
        default: engine::Log::error("TXWorld: unknown game item " + std::to_string(type)); break;
    }
}

// Places up to four lasers, one of each kind, on random empty cells of rows 5 to 12, which leaves
// the lowest rows free.
void TXWorld::executeRandomLaser() {
    std::vector<std::int32_t> empty;
    for (int c = 0; c <= 10 && c < GridColumns(); ++c)
        for (int r = 5; r <= 12 && r < GridRows(); ++r)
            if (!BrickAt(c, r)) empty.push_back(PackGridCell(c, r));
    SelectorExt::ShuffleList(empty);
    static constexpr const char* kLaserIds[] = {"BLK029", "BLK030", "BLK032", "BLK033"};
    // Kinds are taken in order: with two empty cells the first two IDs are placed and the others
    // dropped. A kind that cannot be made uses up its cell as well.
    for (std::size_t k = 0; k < 4 && k < empty.size(); ++k) {
        const int c = PackedGridX(empty[k]), r = PackedGridY(empty[k]);
        const BlockData* block = findBlock(std::string(kLaserIds[k]));
        if (!block) continue;
        ObjectBrick* brick = spawnBrick(*block);
        if (!brick) continue;
        brick->Init(*block, 1, 9999, c, r, c, r, "BKC001", 1.5f);
        addToAllBricks(brick);
        // Entered at once, because the snapshot below reads grid_ and no rebuild happens before
        // the shot.
        grid_(c, r) = brick;
        ++appearance_.BlockAppearIndex;
    }
    StoreTurnGameData();
}

void TXWorld::executeIronBlock() {
    const engine::GameObject* marker = ctx_.Scene.FirstBallIndicTrans.get();
    // The marker of the first returned ball tells where the launcher is; without one the fire
    // point serves.
    const float x = marker ? marker->transform().position().x : ctx_.Host->BallFirePoint().x;
    engine::GameObject* parent = ctx_.Scene.GameEnvironmentTransform.get();
    if (!parent) {
        parent = &engine::Engine::get().createObject("GameEnvironment");
        ctx_.Scene.GameEnvironmentTransform = parent;
    }
    // Removed before the new one is made, so that two walls never stand at once. If no template is
    // found, the old wall is gone too.
    destroyIronBlock();
    engine::GameObject* wall = ctx_.Prefabs ? ctx_.Prefabs->CreateIronBlock(*parent) : nullptr;
    if (!wall) {
        engine::Log::error("TXWorld: no iron-block template");
        return;
    }
    itemIronBlock_ = wall;
    const bool isLeft = x >= 0.0f;
    const engine::Vector2 start = ctx_.Scene.BricksStartPoint;
    // The wall goes to the half away from the launcher. With the default start of -3.2 it stands
    // at x -1.92 for a launcher at 0 or further right, and at 1.92 otherwise.
    wall->transform().setPosition({start.x + (isLeft ? 1.28f : 5.12f), start.y, 0.0f});
    // The wall was moved after its creation, so its collider has to be brought to the new place
    // before balls can meet it there.
    if (auto* col = wall->getComponentInChildren<engine::Collider2DComponent>()) col->syncTransform();
    ctx_.Host->DoItemIronBlockDirector(isLeft);
}

// Aims at the column with the highest peak and strikes after a delay. Input stays held until
// thunderStrike releases it, so no shot can start in between.
void TXWorld::executeThunderBolt() {
    blockInput(true);
    columnList_.clear();
    for (int c = 0; c < 11; ++c) columnList_.emplace_back(c, appearance_.HighestBrickVertHPs[static_cast<std::size_t>(c)]);
    // Sorting brings the highest peak to the front and the erase keeps its equals: peaks of 5, 9
    // and 9 leave two columns, between which the shuffle decides. If all are 0, each of the 11
    // columns can be hit.
    std::stable_sort(columnList_.begin(), columnList_.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const std::int32_t top = columnList_.front().second;
    std::erase_if(columnList_, [top](const auto& e) { return e.second != top; });
    SelectorExt::ShuffleList(columnList_);
    const int column = columnList_.front().first;
    // The column is about to be emptied, so a further bolt in the same turn aims elsewhere.
    appearance_.HighestBrickVertHPs[static_cast<std::size_t>(column)] = 0;
    const engine::Vector2 start = ctx_.Scene.BricksStartPoint;
    PooledEffect::Spawn(ctx_.Scene.ItemThunderPool.get(),
                        {start.x + static_cast<float>(column) * Constant::GameGridSize, start.y, 0.0f}, {1, 1, 1});
    thunderCall_.cancel();
    // Passing life_ ties the call to this world, and the stored handle lets TerminateWorld cancel
    // it earlier.
    thunderCall_ = engine::Engine::get().delayCall(1.2f, [this, column] { thunderStrike(column); }, life_);
}

// Destroys whatever stands in the column on rows 0 to 12, steel and items included. A big brick
// shows up in several cells, and the IsDestroying test keeps it from being destroyed twice.
void TXWorld::thunderStrike(int column) {
    if (ctx_.Services) ctx_.Services->PlaySFX(Constant::AudEffID_BlockBomb);
    for (int r = 0; r <= 12 && r < GridRows(); ++r)
        if (ObjectBrick* b = BrickAt(column, r))
            if (!b->IsDestroying()) b->Destroy(true);
    shooting_.ComboCount = 0;
    // Bricks being destroyed are stored as empty cells, so an undo of the next volley does not
    // bring them back.
    StoreTurnGameData();
    // No volley follows to make the usual win test, so a stage finished by the bolt is ended here.
    if (lastGameModeType_ == GameModeType::Normal &&
        appearance_.DestroyedObjectiveBlockCount >= appearance_.TotalObjectiveBlockCount) {
        collect_.ResultSuccess = true;
        state_ = State::GameOver;
    }
    blockInput(false);
}

// Enters bricks by their own index instead of using grid_, so a big brick is treated once and not
// once per cell. Rows above 12 are left alone.
void TXWorld::executeHalveHP() {
    for (auto& cell : gridTemp_.Cells()) cell.reset();
    for (ObjectBrick* b : AllBricks()) {
        const int c = b->HorzIndex(), r = b->VertIndex();
        if (b->IsDestroying() || c < 0 || r < 0 || c >= gridTemp_.Length1() || r >= gridTemp_.Length2()) continue;
        gridTemp_(c, r) = b;
    }
    for (int c = 0; c < gridTemp_.Length1(); ++c)
        for (int r = 0; r <= 12 && r < gridTemp_.Length2(); ++r)
            if (ObjectBrick* b = gridTemp_(c, r).get()) b->OnGameItem(3);
    // Stored again so that an undo returns to the board as the item left it, not to its state
    // before.
    StoreTurnGameData();
    ctx_.Host->DoCameraShake(0.0f, 0.334f);
}

// Writes the rows 0 to 12 of grid_ into the snapshot, so grid_ has to be up to date. The cell
// objects are reused from turn to turn, and higher rows are not saved.
void TXWorld::StoreTurnGameData() {
    if (!ctx_.Host) return;
    PackedGameTurnData& snap = ctx_.Host->TheGameTurnData();
    if (!snap.TheGameBlockTurnDatas || snap.TheGameBlockTurnDatas->Length1() != 11 ||
        snap.TheGameBlockTurnDatas->Length2() != 13)
        snap.TheGameBlockTurnDatas = Array2D<std::shared_ptr<PackedGameBlockTurnData>>(11, 13);
    auto& cells = *snap.TheGameBlockTurnDatas;
    for (int c = 0; c < 11; ++c)
        for (int r = 0; r < 13; ++r) {
            auto& cell = cells(c, r);
            if (!cell) cell = std::make_shared<PackedGameBlockTurnData>();
            ObjectBrick* b = (c < grid_.Length1() && r < grid_.Length2()) ? grid_(c, r).get() : nullptr;
            // A health of -1 marks an empty cell, and other fields may keep old values. The index
            // test saves a big brick once: a 2 by 2 brick at (3, 4) is written there, and its
            // other three cells count as empty.
            if (!b || b->IsDestroying() || b->HorzIndex() != c || b->VertIndex() != r) {
                cell->HealthPoint = -1;
                continue;
            }
            cell->HorzIndex = b->HorzIndex();
            cell->VertIndex = b->VertIndex();
            cell->OriginHorzIndex = b->OriginHorzIndex();
            cell->OriginVertIndex = b->OriginVertIndex();
            cell->HealthPoint = b->HealthPoint();
            cell->DataObjectIndex = b->GridIndex();
            cell->BlockDataID = b->DataID();
            cell->BlockColorID = b->ColorID();
        }
}

// Replaces the bricks on rows 0 to 12 with new ones made from the snapshot. grid_ is not filled
// here; that happens at the next turn start.
void TXWorld::RebuildFromSnapshot() {
    DestroyExtraBallWaitingBricks();
    willRemoveBricks_.clear();
    // Effects queued by the undone volley belong to a board that no longer exists.
    actionQueue_.clear();
    std::vector<ObjectBrick*> bricks = AllBricks();
    for (auto it = bricks.rbegin(); it != bricks.rend(); ++it) {
        ObjectBrick* b = *it;
        // Rows above 12 are not in the snapshot, so these bricks have to stay and just have their
        // position set again.
        if (b->VertIndex() > 12) {
            b->UpdatePosition();
            continue;
        }
        b->Destroy(false);
        // Taken off the list at once, without waiting for the sweep, so the list holds no old
        // brick beside its replacement.
        RemoveFromAllBricks(b);
    }
    const auto& cells = ctx_.Host->TheGameTurnData().TheGameBlockTurnDatas;
    if (!cells) return;
    for (int c = 0; c < cells->Length1(); ++c)
        for (int r = 0; r < cells->Length2(); ++r) {
            const auto& cell = (*cells)(c, r);
            if (!cell || cell->HealthPoint <= 0) continue;
            const BlockData* block = findBlock(cell->BlockDataID);
            if (!block) continue;
            ObjectBrick* brick = spawnBrick(*block);
            if (!brick) continue;
            // The first index pair is where the brick began, the second where it stood when the
            // snapshot was taken; in a new stage the two are equal.
            brick->Init(*block, cell->HealthPoint, cell->DataObjectIndex, cell->OriginHorzIndex, cell->OriginVertIndex,
                        cell->HorzIndex, cell->VertIndex, cell->BlockColorID.value_or("BKC001"), 0.5f);
            // The old warp bricks were destroyed above, so the references have to follow the new
            // ones.
            if (block->ItemTypeInt == Constant::BrickItemTypeWarpExit) appearance_.WarpExitBrickInst = brick;
            if (block->ItemTypeInt == Constant::BrickItemTypeWarpEnter) appearance_.WarpEnterBrickInst = brick;
            brick->ChangeUndoState();
            addToAllBricks(brick);
        }
}

// Puts back score and launcher; the bricks are the business of RebuildFromSnapshot.
void TXWorld::ChangeUndoTurnState() {
    IWorldHost& host = *ctx_.Host;
    const PackedGameTurnData& snap = host.TheGameTurnData();
    score_ = snap.Score;
    if (ctx_.Hud) ctx_.Hud->UpdateScore();
    // The snapshot stores x alone, as the launcher moves along a line; the height comes from the
    // current fire point.
    const engine::Vector2 point{snap.ReturnBallPosX, host.BallFirePoint().y};
    host.SetBallFirePoint(point);
    host.SetBallReturnPoint(point);
    if (engine::GameObject* marker = ctx_.Scene.FirstBallIndicTrans.get())
        marker->transform().setPosition({point.x, point.y, 0.0f});
    if (ctx_.Hud) ctx_.Hud->UpdateMascotPos(snap.ReturnBallPosX);
}

// Declined, it ends the game as lost. Accepted, it clears the lowest rows and goes on with a turn
// in which nothing drops.
void TXWorld::ExecLastChance(bool use) {
    if (!use) {
        ctx_.Host->OnGameOver(false);
        return;
    }
    for (ObjectBrick* b : AllBricks()) {
        const int row = b->VertIndex();
        if (row > Constant::GameLastChanceDestroyBlockCount - 1 || b->IsDestroying()) continue;
        // Items are destroyed in row 0 alone; higher up they stay for the player.
        if (b->TheBlockData().ItemTypeInt != 0 && row >= 1) continue;
        b->Destroy(true);
    }
    StoreTurnGameData();
    // Tells actEnterCollectBallState to skip the drop, which clears the mark again. That path also
    // notices a stage won by these destroyed bricks.
    collect_.UseLastChance = true;
    if (lastGameModeType_ != GameModeType::Infinity) {
        actEnterCollectBallState();
        return;
    }
    // Infinity repeats the closing steps here instead, because the common path would count a turn
    // and add a new row on top of the rescued board.
    engine::Time::setTimeScale(1.0f);
    if (ctx_.Hud) ctx_.Hud->DoGameSpeedAutoUp(true);
    PlayBallCounts& counts = ctx_.Host->BallCounts();
    if (counts.ExtraBallCount() > 0) {
        counts.AbsorbExtraBallCount();
        setBallCountLabel(counts.BallCount());
    }
    recomputeHighestHPs();
    clearGrid();
    collect_.UseLastChance = false;
    destroyIronBlock();
    if (ctx_.Hud) ctx_.Hud->SetWarningOverlay(false);
    actEnterAllBallReadyState();
}

}  // namespace Trelix6
