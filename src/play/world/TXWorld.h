/*
 * Declares the board that a brick-and-ball game plays on: it starts a stage, moves it from state
 * to state and answers queries about what is on it. One of three Init calls starts a stage, from
 * map data or as an infinity stage, and reports failure by its return value. The working values of
 * a turn sit in four parameter structs, and accessors expose some of them to code outside the
 * class. Balls and bricks are held through weak references, in lists as well as in the grid, so a
 * stored entry does not keep its object alive.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/containers/Array2D.h"
#include "data/maps/StageMapData.h"
#include "data/tables/BlockData.h"
#include "data/tables/GameModeType.h"
#include "data/tables/StageData.h"
#include "data/tables/StageRescueData.h"
#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/base/Vector2.h"
#include "play/core/GridCoordinate.h"
#include "framework/message/IMessageService.h"
#include "play/world/PlayContext.h"

namespace Trelix6 {

class ObjectBall;
class ObjectBrick;

// The play world: balls, bricks, the brick grid, score and turn counter, run as a turn
// state machine ticked by the play controller with the scaled frame time.
class TXWorld : public Net::Orvane::Message::IMessageService {
public:
    // The numbers are fixed explicitly and do not give the order of play: UndoTurn is 6 although
    // GameOver is 5. Compare states by name, not with less-than or greater-than.
    enum class State : std::int32_t {
        None = 0, StageAppearance = 1, AllBallReady = 2, BallShooting = 3, CollectBall = 4, GameOver = 5,
        UndoTurn = 6
    };
    enum class BTType : std::int32_t { MainBT = 0 };
    using BrickRef = engine::WeakRef<ObjectBrick>;
    using BrickGrid = Array2D<BrickRef>;

    // Holds the cell and the block data by value, so a queued entry does not need the brick it
    // describes to exist when it is processed.
    struct ItemActionTypeBlockCache {
        GridCoordinate TheGridCoordinate;
        BlockData TheBlockData;
    };
    // Some of these values are reached outside the appearance step: HighestBrickHP() reads from
    // here and SetDestroyedObjectiveBlockCount() writes here. Resetting the whole struct therefore
    // also clears what those two work on.
    struct BTStageAppearanceParam {
        std::int32_t TotalBlockCount = 0;
        std::int32_t BlockAppearIndex = 0;
        float Elapsed = 0.0f;
        std::int32_t ExitAppearanceBrickCount = 0;
        std::int32_t TotalObjectiveBlockCount = 0;
        std::int32_t DestroyedObjectiveBlockCount = 0;
        std::int32_t HighestBrickHP = 0;
        std::vector<std::int32_t> HighestBrickVertHPs;
        BrickRef WarpEnterBrickInst;
        BrickRef WarpExitBrickInst;
    };
    struct BTAllBallReadyParam {
        // An ordered map, so walking it visits the ids in ascending order, whatever order they
        // were added in.
        std::map<std::int32_t, std::vector<std::int32_t>> ObjectIDRandomPickBlockGridDict;
    };
    struct BTBallShootingParam {
        float ShootingRealElapsed = 0.0f;
        float Elapsed = 0.0f;
        std::int32_t BallShootingCount = 0;
        engine::Vector2 ShootingDir;
        std::int32_t BallReturnCount = 0;
        bool IsAnyReturnBall = false;
        bool IsFirstTouchReturnBall = false;
        std::int32_t ComboCount = 0;
        float ReflectRandomAngle = 0.0f;
        std::int32_t State = 0;  // 0 firing, 1 every ball fired
    };
    struct BTCollectBallParam {
        bool ResultSuccess = false;
        bool UseLastChance = false;
    };

    static constexpr int kLightningWalkCap = 64;

    TXWorld();
    ~TXWorld() override;
    // A copy would share the life_ pointer with its source, so one life object would stand for two
    // worlds. Deleting the copy operations also leaves the class without implicit moves, so a
    // world stays at one address.
    TXWorld(const TXWorld&) = delete;
    TXWorld& operator=(const TXWorld&) = delete;

    void Create();
    // Replaces the whole context, not single entries. A reference taken earlier from Context()
    // stays bound to the same member and sees the new contents.
    void SetContext(PlayContext context) { ctx_ = std::move(context); }
    PlayContext& Context() { return ctx_; }

    void Tick(float delta);
    void SendMessage(const Net::Orvane::Message::IMessage& message) override;

    // Stage starts; false (logged) when the stage cannot be built.
    bool InitWithNormalStage(std::shared_ptr<StageMapData> aStageMapData, const StageData& aStageData);
    bool InitWithRescueStage(std::shared_ptr<StageMapData> aStageMapData, const StageRescueData& aStageRescueData);
    // Takes neither map nor stage data, unlike the other two starts, so a caller has nothing to
    // prepare for this mode.
    bool InitWithInfinityStage();

    void GatherBalls();
    void TerminateWorld();
    void DestroyExtraBallWaitingBricks();
    void SetWarningBlockHightestHP(std::int32_t hp, bool needReset);
    bool IsAllZeroHighestBrickVertHP() const;
    // The result goes into the caller's vector through the last parameter, as nothing is returned.
    void GetNearBrickGrid(int originX, int originY, int beginDepth, bool needInfinityDepth,
                          std::vector<std::int32_t>& cells);

    // Board effects.
    void OnProcessActionTypeBrick(const ItemActionTypeBlockCache& cache);
    void OnProcessItemTypeBrick(int gridX, int gridY, const BlockData& aBlockData);
    void RandomPickBlocks(ObjectBrick& aObjectBrick, int pickCount);
    void RegisterRescueImageBrick(ObjectBrick* brick);

    // Items, undo and last chance.
    void ExecuteGameItem(int type);
    void StoreTurnGameData();
    // The board side of an undo: bricks of rows 0 to 12 rebuilt from the snapshot.
    void RebuildFromSnapshot();
    void ChangeUndoTurnState();
    void ExecLastChance(bool use);

    // Bricks and balls.
    void AddExtraBallWaitingBrick(ObjectBrick* brick);
    void RemoveFromAllBricks(ObjectBrick* brick);
    // A hit extra-ball item leaves the brick list while it falls to the launch line; a
    // stage that ends meanwhile still takes it away.
    void DetachExtraBallBrick(ObjectBrick* brick);
    // The live brick in a grid cell, or null (outside, empty, or already gone).
    ObjectBrick* BrickAt(int column, int row) const;
    // The grid's first dimension is the column and its second the row, the same order as the
    // arguments of BrickAt. A board of 11 columns and 14 rows has Length1 11 and Length2 14;
    // swapping them goes wrong on any board that is not square.
    int GridRows() const { return grid_.Length2(); }
    int GridColumns() const { return grid_.Length1(); }
    // With no callback set in the context the answer is true, so a world can run without one. Once
    // set, the callback alone decides: if it returns false, so does this.
    bool IsGameState() const { return !ctx_.IsGameState || ctx_.IsGameState(); }

    State TheState() const { return state_; }
    GameModeType LastGameModeType() const { return lastGameModeType_; }
    // Returns a reference to the member, which changes when another map is stored. Copy the shared
    // pointer to keep the present map alive beyond that.
    const std::shared_ptr<StageMapData>& TheStageMapData() const { return stageMapData_; }
    const StageData& TheStageData() const { return stageData_; }
    const StageRescueData& TheStageRescueData() const { return stageRescueData_; }
    // Builds a new vector on each call, so the caller may add or remove bricks while walking the
    // result. The raw pointers in it own nothing and should not be kept after a brick may have
    // been destroyed.
    std::vector<ObjectBrick*> AllBricks() const;
    // Counts list entries, not live balls: an entry whose ball is gone still counts until it is
    // taken out. The brick counts below work the same way.
    std::size_t AllBallCount() const { return allBalls_.size(); }
    std::size_t WillRemoveBrickCount() const { return willRemoveBricks_.size(); }
    std::size_t ExtraBallWaitingBrickCount() const { return extraBallWaitingBricks_.size(); }
    std::size_t ActionQueueCount() const { return actionQueue_.size(); }
    std::int32_t Score() const { return score_; }
    std::int32_t TurnCount() const { return turnCount_; }
    std::int32_t InfinityBlockHP() const { return infinityBlockHP_; }
    engine::GameObject* ItemIronBlock() const { return itemIronBlock_.get(); }
    std::int32_t RescueSwitchOriginCount() const { return rescueSwitchOriginCount_; }
    std::int32_t RescueSwitchCurCount() const { return rescueSwitchCurCount_; }
    std::int32_t RescueClearBlockCount() const { return rescueClearBlockCount_; }
    ObjectBrick* RescueImageBrick() const { return rescueImageBrick_.get(); }
    bool RescueBeginState() const { return rescueBeginState_; }
    bool TestBoardFailed() const { return testBoardFailed_; }
    std::int32_t WarningBlockHightestHP() const { return warningBlockHightestHP_; }
    ObjectBrick* WarpExitBrickInst() const;
    ObjectBrick* WarpEnterBrickInst() const;

    // The non-const overload hands out the live struct, so a write through it changes the world's
    // state at once.
    BTStageAppearanceParam& StageAppearanceParam() { return appearance_; }
    const BTStageAppearanceParam& StageAppearanceParam() const { return appearance_; }
    const BTAllBallReadyParam& AllBallReadyParam() const { return allBallReady_; }
    BTBallShootingParam& BallShootingParam() { return shooting_; }
    const BTBallShootingParam& BallShootingParam() const { return shooting_; }
    BTCollectBallParam& CollectBallParam() { return collect_; }
    bool IsFirstTouchReturnBall() const { return shooting_.IsFirstTouchReturnBall; }
    std::int32_t HighestBrickHP() const { return appearance_.HighestBrickHP; }
    void SetDestroyedObjectiveBlockCount(std::int32_t count) { appearance_.DestroyedObjectiveBlockCount = count; }

private:
    void resetCommon(GameModeType mode);
    void actEnterStageAppearanceState();
    void BT_StageAppearanceState();
    bool createMapBrick(const StageMapBlockData& cell);
    void buildInfinityRowLists();
    void addInfinityRow();
    ObjectBrick* spawnBrick(const BlockData& block);
    // The id is optional, so a caller can pass a map cell's id straight in without first testing
    // whether it has one.
    const BlockData* findBlock(const std::optional<std::string>& id);

    void actEnterAllBallReadyState();
    void enterBallShooting(engine::Vector2 direction);
    void BT_BallShootingState();
    void fireOneBall();
    void onReturnBall(ObjectBall* ball);
    void tryEndVolley();
    void onDestroyBrick(ObjectBrick* brick);
    void actEnterCollectBallState();
    void BT_CollectBallState();
    void BT_GameOverState();
    void recomputeHighestHPs();
    void rebuildGrid();
    void clearGrid();
    void destroyIronBlock();
    void addToAllBricks(ObjectBrick* brick);
    void removeWillRemoveBricks();
    void setBallCountLabel(std::int32_t count);
    void blockInput(bool block);

    // Board effect helpers.
    void damageListedCells(std::int32_t attackPoint);
    bool insideForAction(int x, int y) const;
    void executeRandomLaser();
    void executeIronBlock();
    void executeThunderBolt();
    void executeHalveHP();
    void thunderStrike(int column);
    void onRescueBrickDestroyed(const BlockData& block);
    void startRescueEndSequence();
    engine::Routine etorRescueEnd();
    engine::Routine etorRescueImageFly(bool cleared);

    // Declared before the other data members, so it is destroyed after them and its callbacks
    // still exist while they are torn down.
    PlayContext ctx_;
    bool created_ = false;
    State state_ = State::None;
    GameModeType lastGameModeType_ = GameModeType::Normal;
    std::shared_ptr<StageMapData> stageMapData_;
    StageData stageData_;
    StageRescueData stageRescueData_;
    std::vector<engine::WeakRef<ObjectBall>> allBalls_;
    std::vector<BrickRef> allBricks_;
    std::vector<BrickRef> willRemoveBricks_;
    // ObjectSlots::lifeEnds() when allBricks_ last lost its gone bricks (none added since).
    static constexpr std::uint64_t kNeverSwept = ~std::uint64_t{0};
    // Starts at the largest 64-bit value so that an early reading such as 0 cannot be taken for a
    // sweep already done.
    std::uint64_t bricksSweptAtLifeEnds_ = kNeverSwept;
    std::vector<BrickRef> extraBallWaitingBricks_;
    std::vector<BrickRef> fallingExtraBallBricks_;
    std::int32_t score_ = 0;
    BrickGrid grid_;
    BrickGrid gridTemp_;
    std::int32_t turnCount_ = 0;
    std::int32_t infinityBlockHP_ = 1;
    engine::WeakRef<engine::GameObject> itemIronBlock_;
    std::int32_t rescueSwitchOriginCount_ = 0, rescueSwitchCurCount_ = 0, rescueClearBlockCount_ = 0;
    BrickRef rescueImageBrick_;
    bool rescueBeginState_ = false;
    bool testBoardFailed_ = false;
    // Starts at -1, which keeps the initial value distinct from a real reading of 0.
    std::int32_t warningBlockHightestHP_ = -1;
    float timeData_ = 0.0f;
    // Fixed storage for 26 cells, with the count kept separately below. The array does not grow,
    // so valid indexes are 0 to 25 and the count must not exceed 26.
    std::array<GridCoordinate, 26> cellList_{};
    int cellListCount_ = 0;
    std::vector<ItemActionTypeBlockCache> actionQueue_;
    std::vector<std::pair<int, std::int32_t>> columnList_;

    BTStageAppearanceParam appearance_;
    BTAllBallReadyParam allBallReady_;
    BTBallShootingParam shooting_;
    BTCollectBallParam collect_;

    bool volleyActive_ = false;      // a shot was taken and its volley has not ended
    bool firingStopped_ = false;     // a gather or undo stopped the volley's firing
    // A count rather than a flag, because sequences can overlap: with two running it is 2, and
    // when one ends the remaining 1 still holds input back.
    int inputBlocks_ = 0;            // input blocks held by running sequences
    bool waitUndoEnd_ = false;       // every ball is back; the turn begins when the undo ends
    engine::DelayedCalls::Handle thunderCall_;
    engine::RoutineHandle rescueEndRoutine_, rescueFlyRoutine_;
    // Declared last, so it is the first member released after the destructor body. Unless a copy
    // of the pointer is held elsewhere, the life object ends before the lists, grids and context
    // go.
    std::shared_ptr<engine::ObjectLife> life_ = std::make_shared<engine::ObjectLife>();
};

}  // namespace Trelix6
