#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/maps/StageMapData.h"
#include "data/tables/BallData.h"
#include "data/tables/StageData.h"
#include "data/tables/StageRescueData.h"
#include "data/undo/PackedGameTurnData.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "play/controller/GameManagerContext.h"
#include "play/controller/IWebStageLoads.h"
#include "play/world/IWorldHost.h"
#include "play/world/PlayBallCounts.h"
#include "play/world/TXWorld.h"

namespace Trelix6 {

class BallDragController;
class ObjectBall;

// The play controller: owns the world and the undo snapshot, starts stages of every mode
// from their maps, relays shots and returning balls to the world and the world's turn
// messages to the screens, runs the undo, the last chance and the end of a stage with its
// progress, report and analytics.
class GameManager : public engine::Behaviour, public IWorldHost {
public:
    static constexpr const char* kScoreTextOpenState = "Base Layer.ScoreTextInst_Open";
    static constexpr const char* kStageLastTouchIndexID = "StageLastTouchIndex";
    static constexpr const char* kABTestingIndexID = "ABTestingIndex";
    static constexpr const char* kRescueColorID = "BKC001";

    explicit GameManager(GameManagerContext context);
    ~GameManager() override;

    // The registered controller; never creates one.
    static GameManager* Instance();
    static bool IsInstanceNull() { return Instance() == nullptr; }

    // Fields.
    TXWorld& TheWorld() { return *world_; }
    const TXWorld& TheWorld() const { return *world_; }
    std::int32_t StageIndex() const override { return stageIndex_; }
    std::int32_t BallCount() const { return counts_.BallCount(); }
    std::int32_t ExtraBallCount() const { return counts_.ExtraBallCount(); }
    std::int32_t SingleTurnBallCount() const { return counts_.SingleTurnBallCount(); }
    PlayBallCounts& BallCounts() override { return counts_; }
    engine::Vector2 BallReturnPoint() const override { return ballReturnPoint_; }
    void SetBallReturnPoint(engine::Vector2 point) override { ballReturnPoint_ = point; }
    engine::Vector2 BallFirePoint() const override { return ballFirePoint_; }
    void SetBallFirePoint(engine::Vector2 point) override { ballFirePoint_ = point; }
    engine::Vector2 BallStartPoint() const override { return ballStartPoint_; }
    void SetBallStartPoint(engine::Vector2 point) { ballStartPoint_ = point; }
    bool IsUndoProcessing() const override { return isUndoProcessing_; }
    void SetIsUndoProcessing(bool on) { isUndoProcessing_ = on; }
    bool ImpactBallState() const override { return impactBallState_; }
    const std::shared_ptr<StageMapData>& LastStageMapData() const { return lastStageMapData_; }
    const BallData& SelectedBallData() const override { return selectedBallData_; }
    PackedGameTurnData& TheGameTurnData() override { return turnData_; }
    bool ADITM2RetryUsing() const override { return adItm2RetryUsing_; }
    void SetADITM2RetryUsing(bool isOn) override { adItm2RetryUsing_ = isOn; }
    // Every Infinity map has been decoded (the Infinity button is usable).
    bool IsInfinityPreloaded() const { return infinityPreloaded_; }
    GameManagerContext& Context() { return ctx_; }

    // The selected ball.
    void UpdateSelectedBallData();
    void ChangeSelectBall(std::string_view dataID, bool needPosInit);

    // Stage starts.
    void StartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction = {});
    void StartGameModeInfinity();
    void StartGameModeRescue();
    // A Normal stage or rescue level whose map is already in hand (development loaders and
    // tools); the same road as the shipped maps from the map on.
    void StartNormalStageWithMap(std::int32_t stageIndex, std::shared_ptr<StageMapData> map, const StageData& stage,
                                 std::function<void()> onCompleteAction = {});
    void StartRescueStageWithMap(std::int32_t rowIndex, std::shared_ptr<StageMapData> map,
                                 const StageRescueData& row);
    // Development starts from the stage-editor server, through the loads the development tools
    // set; without them each logs an error and starts nothing.
    void WebStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction = {});
    void WebStartRescue();
    void SetWebStageLoads(IWebStageLoads* loads) { webStageLoads_ = loads; }
    IWebStageLoads* WebStageLoads() const { return webStageLoads_; }

    // Turn relay.
    void OnFireShooting(engine::Vector2 direction);
    void OnBallReturn(ObjectBall& aBall) override;
    void SendMessage(const Net::Orvane::Message::IMessage& message) override;
    void AddExtraBall(std::int32_t count) { counts_.AddExtraBall(count); }
    void AbsorbExtraBallCount() { counts_.AbsorbExtraBallCount(); }
    void AddSingleTurnBall(std::int32_t count) { counts_.AddSingleTurnBall(count); }
    void AbsorbSingleTurnBallCount() { counts_.AbsorbSingleTurnBallCount(); }
    void ReturnSingleTurnBallCount() { counts_.ReturnSingleTurnBallCount(); }
    void SetImpactBallState(bool setTrue);
    void DoScoreDirector(std::int32_t addScore, engine::Vector3 position) override;
    void DoCameraShake(float frequency, float period) override;
    void DoItemIronBlockDirector(bool isLeft) override;
    // First half (true): the flying balls are called home; second half (false): the board,
    // the ball counts and the score go back to the turn's snapshot.
    void UndoTurn(bool isGatherBallState);
    void OnLastChance(bool use);

    // The end of a stage: progress, stars, statistics, report, analytics and the result.
    void OnGameOver(bool isSuccess) override;

    // What the world asks of its host.
    void InitBallDragController() override;
    void RecordWillPlayStage() override;
    void SetPreventEmpty(bool prevent) override;

    // The stars of a Normal clear: 3 from Star3Score, 2 from Star2Score, else 1.
    static std::int32_t ClearRankOf(std::int32_t score, const StageData& stage);
    // The gold a rescue level pays, by its level (1 to 4).
    static std::int32_t RescueLevelGold(std::int32_t levelInt);

    void onCreate() override;
    void onDestroy() override;
    void update() override;

private:
    BallDragController* dragController() const;
    // The player record's selected ball, or the starter ball.
    static std::string selectedBallID();
    void setReadyPressTouch(bool on);
    void setBallCountLabel(std::int32_t count);
    // A stage start with its ball count; a start with no ball to fire is refused.
    bool beginStageCounts(std::int32_t ballCount, const std::string& name);
    // Logs the reason, lets input go and leaves play for the main menu.
    void failStageStart(const std::string& reason);
    // Null reason when the map can be built: present, fits the board, every brick known.
    std::string checkStageMap(const std::shared_ptr<StageMapData>& map, GameModeType mode,
                              const std::string& name) const;
    // The shared start of a stage on a given map: counts the play, drops the pending start,
    // sets the ball, index and counts; false, with the start failed, when the map is unfit.
    bool startWithMap(engine::RoutineHandle& pendingStart, std::int32_t stageIndex, std::int32_t ballCount,
                      const std::shared_ptr<StageMapData>& map, GameModeType mode, const std::string& name);
    void beginNormalStage(std::shared_ptr<StageMapData> map, const StageData& stage,
                          const std::function<void()>& onCompleteAction);
    void beginRescueStage(std::shared_ptr<StageMapData> map, const StageRescueData& row);

    engine::Routine etorInfinityPreload();
    engine::Routine etorStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction);
    engine::Routine etorStartRescue();
    engine::Routine etorGameOverSequence();
    engine::Routine etorIronBlockDirector(bool isLeft);
    engine::Routine etorCameraShake(float period, float amplitude, float decay, float pingLength, bool* running);

    void onAllBallReady();
    void onWorldGameOver(bool isSuccess);
    void onNormalOrInfinityGameOver(bool isSuccess);
    void onRescueGameOver(bool isSuccess);
    std::int32_t recordNormalWin(std::int32_t index, std::int32_t rank);
    bool advanceStageLastTouch(std::int32_t index);

    GameManagerContext ctx_;
    std::unique_ptr<TXWorld> world_;
    PlayBallCounts counts_;
    engine::Vector2 ballReturnPoint_{};
    engine::Vector2 ballFirePoint_{};
    engine::Vector2 ballStartPoint_{};
    bool isUndoProcessing_ = false;
    std::int32_t stageIndex_ = 0;
    bool impactBallState_ = false;
    std::shared_ptr<StageMapData> lastStageMapData_;
    BallData selectedBallData_;
    PackedGameTurnData turnData_;
    bool adItm2RetryUsing_ = false;
    IWebStageLoads* webStageLoads_ = nullptr;

    bool registered_ = false;
    bool firstFrameDone_ = false;
    bool infinityPreloaded_ = false;
    bool gameOverShakeRunning_ = false;
    bool itemShakeRunning_ = false;
    engine::RoutineHandle crtInfinityPreload_, crtStartStage_, crtStartRescue_, crtGameOver_, crtIronBlock_,
        crtCameraShake_, crtGameOverShake_;
};

}  // namespace Trelix6
