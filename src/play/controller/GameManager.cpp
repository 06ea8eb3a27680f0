/*
 * Runs a play session around one TXWorld. A start picks the selected ball, sets the ball counts,
 * checks the stage map and has the world build the stage; a start that fails logs its reason and
 * goes back to the main menu. During play, shots and ball returns go to the world as messages, and
 * the world's own messages come back through SendMessage to open the next turn or end the game. A
 * finished game is reported, written to the user record and shown on a result screen. Work that
 * spans frames runs in routines, whose handles are stopped before a new run begins.
 */
#include "play/controller/GameManager.h"

#include <algorithm>
#include <utility>

#include "data/containers/Saturating.h"
#include "data/manager/DataManager.h"
#include "data/manager/StageMapReader.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UnifiedInventoryAccess.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "engine/render/Camera.h"
#include "framework/effects/AutoAnimatorDestroyer.h"
#include "framework/effects/ScoreTextInst.h"
#include "framework/halcyx/HalcyxHelper.h"
#include "framework/tween/pTween.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/controller/EaseCurves.h"
#include "play/core/Constant.h"
#include "play/messages/AllBallReadyTXWorldMessage.h"
#include "play/messages/AllBlockDropStateWorldMessage.h"
#include "play/messages/GameOverTXWorldMessage.h"
#include "play/messages/ReturnBallGameManagerMessage.h"
#include "play/messages/ShootingDirGameManagerMessage.h"
#include "engine/ProcessSingleton.h"

namespace Trelix6 {

namespace {

// The holder is built on first use and shared by Instance, onCreate and onDestroy, so it does not
// depend on the order in which globals are set up.
engine::SceneSingleton<GameManager>& registeredInstance() {
    static engine::SceneSingleton<GameManager> instance;
    return instance;
}

// The main camera rests here between shakes.
constexpr engine::Vector3 kCameraRest{0.0f, 0.0f, -10.0f};

std::string boolText(bool b) { return b ? "True" : "False"; }

// The result of an asynchronous map load, kept apart from the routine that waits for it so a
// stopped start never receives a late answer.
struct MapLoadSlot {
    // The waiting routines test done and not map, because a null map is an answer too;
    // checkStageMap later reports it as missing or unreadable.
    bool done = false;
    std::shared_ptr<StageMapData> map;
};

std::shared_ptr<MapLoadSlot> loadMap(std::string resource, GameModeType mode) {
    auto slot = std::make_shared<MapLoadSlot>();
    DataManager::Instance().LoadStageMapAsync(std::move(resource), mode, [slot](std::shared_ptr<StageMapData> map) {
        // The map goes in before done is raised, so a waiter that sees done also sees the final
        // result.
        slot->map = std::move(map);
        slot->done = true;
    });
    return slot;
}

// A record without the item counts as 0, which etorStartStage treats like any quantity other than
// 1: the ordinary map is played.
std::int64_t logItemQuantity(UserData& user, const char* id) {
    auto item = user.FindInventoryItem(UnifiedInventoryItemType::Log, id);
    return item ? item->Quantity : 0;
}

}  // namespace

GameManager::GameManager(GameManagerContext context) : ctx_(std::move(context)) {}

GameManager::~GameManager() = default;

GameManager* GameManager::Instance() { return registeredInstance().get(); }

// --- Creation and the frame ----------------------------------------------------------------

void GameManager::onCreate() {
    // Only the first manager registers and outlives scene changes. A second one still builds its
    // own world below, but leaves registered_ alone, so its destruction does not clear the first
    // one's entry.
    if (!registeredInstance().get()) {
        registeredInstance().set(*this);
        registered_ = true;
        gameObject().dontDestroyOnLoad();
    }
    world_ = std::make_unique<TXWorld>();
    // The world gets a copy of the play context, so Host can name this manager there while
    // ctx_.Play stays as it was given.
    PlayContext play = ctx_.Play;
    play.Host = this;
    world_->SetContext(std::move(play));
    world_->Create();

    auto& cells = *turnData_.TheGameBlockTurnDatas;
    // A new object is made inside the loop for each cell, so no cell is null and no two cells
    // share their turn data.
    for (auto& cell : cells.Cells()) cell = std::make_shared<PackedGameBlockTurnData>();

    if (BallDragController* drag = dragController()) {
        // The drag controller may outlive this manager. The weak reference turns a shot fired
        // after that into no action, where a captured this would dangle.
        drag->OnFireAction = [self = engine::WeakRef<GameManager>(this)](engine::Vector2 direction) {
            if (GameManager* gm = self.get()) gm->OnFireShooting(direction);
        };
    }
}

void GameManager::onDestroy() {
    // Both tests are needed to leave another manager's registration in place when this one goes
    // away.
    if (registered_ && registeredInstance().get() == this) registeredInstance().reset();
    registered_ = false;
    if (world_) world_->TerminateWorld();
}

void GameManager::update() {
    // The preload is started once, on the first frame; the world ticks from that same frame on and
    // does not wait for it.
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        crtInfinityPreload_ = startRoutine(etorInfinityPreload());
    }
    world_->Tick(engine::Time::deltaTime());
}

// Loads the Infinity maps one after another in row order, waiting for each before asking for the
// next, with the mode's button disabled meanwhile. At the end infinityPreloaded_ says that the
// loads are over, not that each gave a map: an answer of null is stored in its row as it is.
engine::Routine GameManager::etorInfinityPreload() {
    if (ctx_.Screens) ctx_.Screens->SetInfinityModeButtonInteractable(false);
    if (ctx_.Play.Tables) {
        const std::size_t count = ctx_.Play.Tables->InfinityRows().size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string resource = DataManager::InfinityStageMapResource(ctx_.Play.Tables->InfinityRows()[i]);
            auto slot = loadMap(resource, GameModeType::Infinity);
            while (!slot->done) co_await engine::NextFrame{};
            // The row is looked up again by index after the wait, so no reference into the table
            // is held across frames.
            ctx_.Play.Tables->InfinityRows()[i].MapData = slot->map;
        }
    }
    infinityPreloaded_ = true;
    if (ctx_.Screens) ctx_.Screens->SetInfinityModeButtonInteractable(true);
}

// --- Small helpers -------------------------------------------------------------------------

BallDragController* GameManager::dragController() const { return ctx_.Scene.TheBallDragController.get(); }

void GameManager::setReadyPressTouch(bool on) {
    if (BallDragController* drag = dragController()) drag->SetReadyPressTouch(on);
}

void GameManager::setBallCountLabel(std::int32_t count) {
    if (ctx_.Play.Hud) ctx_.Play.Hud->SetBallCountText("x" + std::to_string(count));
}

// Tests the count before counts_ is touched, so a row without balls leaves the former counts and
// label alone. On false the failure has already been reported and the menu requested; callers only
// have to give input back, if they hold it, and return.
bool GameManager::beginStageCounts(std::int32_t ballCount, const std::string& name) {
    if (ballCount < 1) {
        failStageStart("GameManager: stage '" + name + "' has no ball to fire (" + std::to_string(ballCount) + ")");
        return false;
    }
    counts_.Reset(ballCount);
    setBallCountLabel(counts_.BallCount());
    return true;
}

// The shared end of a failed start. It does not stop the caller, which must return by itself, or
// it would go on to build a stage behind the menu.
void GameManager::failStageStart(const std::string& reason) {
    engine::Log::error(reason);
    if (ctx_.Screens) ctx_.Screens->ReturnToMainMenu(reason);
}

// Returns an empty string for a usable map and otherwise the reason, ready for failStageStart. The
// null tests come first because the later steps dereference the map. The size and mode are checked
// next, and last each filled cell's brick kind is looked up, so the world is not handed a kind the
// tables lack. Without tables, a map with at least one filled cell is refused.
std::string GameManager::checkStageMap(const std::shared_ptr<StageMapData>& map, GameModeType mode,
                                       const std::string& name) const {
    if (!map || !map->TheBlockDatas) return "GameManager: stage map '" + name + "' is missing or unreadable";
    std::string why;
    const auto& blocks = DataManager::Instance().RawBlockDataCollection();
    if (!StageMapReader::Validate(*map, mode, blocks.get(), &why))
        return "GameManager: stage map '" + name + "' does not fit the board: " + why;
    for (const auto& cell : map->TheBlockDatas->Cells()) {
        if (!cell) continue;
        const std::string id = cell->DataID.value_or("");
        if (!ctx_.Play.Tables || !ctx_.Play.Tables->FindBlockData(id))
            return "GameManager: stage map '" + name + "' names unknown brick kind '" + id + "'";
    }
    return {};
}

// --- The selected ball ---------------------------------------------------------------------

std::string GameManager::selectedBallID() {
    // A missing personal record and one that names no ball both give the starter ball.
    const auto& personal = UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData;
    return personal && personal->SelectedBallID ? *personal->SelectedBallID : std::string(Constant::DefaultBallDataID);
}

// Refreshes the ball's data alone: unlike ChangeSelectBall it moves no point and shows no sprite,
// and an unknown id keeps the former data instead of falling back to the starter ball.
void GameManager::UpdateSelectedBallData() {
    const std::string id = selectedBallID();
    const auto& balls = DataManager::Instance().RawBallDataCollection();
    if (const auto* row = balls->DataDict.find(id); row && *row) selectedBallData_ = **row;
}

// Takes over a ball's data and sprite and places the start, fire and return points for its size.
// Stage starts pass needPosInit as true to go back to the scene's start x; false keeps the x of
// the last return point, so a change of ball between turns does not move the shot sideways.
void GameManager::ChangeSelectBall(std::string_view dataID, bool needPosInit) {
    const auto& balls = DataManager::Instance().RawBallDataCollection();
    const auto* row = balls->DataDict.find(std::string(dataID));
    if (!row || !*row) {
        // An unknown ball falls back to the starter ball, so play keeps a sensible radius.
        engine::Log::error("GameManager: unknown ball '" + std::string(dataID) + "'; using " +
                           std::string(Constant::DefaultBallDataID));
        row = balls->DataDict.find(std::string(Constant::DefaultBallDataID));
    }
    // If even the starter row is missing, the former data stays and the points are still set from
    // it.
    if (row && *row) selectedBallData_ = **row;
    if (ctx_.Screens) ctx_.Screens->ShowSelectedBallSprite(selectedBallData_.SpritePath.value_or(""));
    const engine::Vector3 start = ctx_.Scene.BallStartPoint;
    const float x = needPosInit ? start.x : ballReturnPoint_.x;
    // A bigger ball rests higher, by its Size plus 10 over 200: a Size of 30 lifts it by 0.2 and a
    // Size of 50 by 0.3.
    const float y = start.y + (selectedBallData_.Size + 10.0f) / 200.0f;
    ballStartPoint_ = ballFirePoint_ = ballReturnPoint_ = {x, y};
    if (engine::GameObject* marker = ctx_.Play.Scene.FirstBallIndicTrans.get())
        marker->transform().setPosition({x, y, 0.0f});
}

// --- Stage starts --------------------------------------------------------------------------

void GameManager::StartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction) {
    setReadyPressTouch(false);
    if (ctx_.Play.Hud) ctx_.Play.Hud->SetWarningOverlay(false);
    UserData& user = UserData::Instance();
    user.GamePlayCount = SaturatingAdd(user.GamePlayCount, 1);
    user.InitPlayRecordInfo();
    // A start still waiting for its map has to end here, or two routines could each build a stage
    // in the same world.
    crtStartStage_.stop();
    crtStartStage_ = startRoutine(etorStartStage(stageIndex, std::move(onCompleteAction)));
}

// Loads one Normal stage over several frames: row, ball counts, map, checks, then the world. Input
// is held back from before the row lookup until the map has arrived. The completion action runs
// only if the world was built.
engine::Routine GameManager::etorStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction) {
    UserData& user = UserData::Instance();
    ChangeSelectBall(selectedBallID(), true);
    stageIndex_ = stageIndex;
    std::function<bool()> restoreInput;
    Net::Orvane::Halcyx::HalcyxHelper::PreventUIRaycastEventsFunc(restoreInput);
    // Emptying the function after use makes a second call do nothing. The captured reference stays
    // valid over the wait, since restoreInput and this lambda live in the same routine frame.
    auto unblock = [&restoreInput] {
        if (restoreInput) restoreInput();
        restoreInput = {};
    };

    DataManager& data = DataManager::Instance();
    const auto& rows = data.RawStageDataCollection()->DataArray;
    // The order matters: the array must exist and the index be in range before the row itself can
    // be read.
    if (!rows || stageIndex < 0 || stageIndex >= static_cast<std::int32_t>(rows->size()) || !(*rows)[stageIndex]) {
        unblock();
        failStageStart("GameManager: no Normal stage at index " + std::to_string(stageIndex));
        co_return;
    }
    // A copy, because the row is still needed after the map wait and should not depend on the
    // table staying unchanged.
    const StageData stage = *(*rows)[stageIndex];
    if (!beginStageCounts(stage.BallCount, stage.ID.value_or(""))) {
        unblock();
        co_return;
    }

    const std::string name = stage.MapFilePath.value_or("");
    std::string resource = std::string("MapData/") + name;
    if (logItemQuantity(user, kABTestingIndexID) == 1) {
        // Variant B plays its own map where it has one.
        const std::string b = std::string("MapData_B/") + name;
        if (data.Resources()->locate(b, engine::ResourceKind::Bytes)) resource = b;
    }
    auto slot = loadMap(resource, GameModeType::Normal);
    while (!slot->done) co_await engine::NextFrame{};
    // Input returns before the map is checked, so a bad map leads to a main menu that can take
    // touches.
    unblock();

    if (std::string why = checkStageMap(slot->map, GameModeType::Normal, resource); !why.empty()) {
        failStageStart(why);
        co_return;
    }
    beginNormalStage(slot->map, stage, onCompleteAction);
}

// The direct form of StartStage for a map the caller already has. Nothing waits here, so the stage
// is built, or has failed, by the time the call returns.
void GameManager::StartNormalStageWithMap(std::int32_t stageIndex, std::shared_ptr<StageMapData> map,
                                          const StageData& stage, std::function<void()> onCompleteAction) {
    setReadyPressTouch(false);
    if (ctx_.Play.Hud) ctx_.Play.Hud->SetWarningOverlay(false);
    if (!startWithMap(crtStartStage_, stageIndex, stage.BallCount, map, GameModeType::Normal, stage.ID.value_or("")))
        return;
    beginNormalStage(std::move(map), stage, onCompleteAction);
}

// The common first half of both direct starts: play record, ball, counts and map check. False
// means the failure has been reported. stageIndex is stored as given, without a range test,
// because the caller brings the row and the map itself.
bool GameManager::startWithMap(engine::RoutineHandle& pendingStart, std::int32_t stageIndex, std::int32_t ballCount,
                               const std::shared_ptr<StageMapData>& map, GameModeType mode, const std::string& name) {
    UserData& user = UserData::Instance();
    user.GamePlayCount = SaturatingAdd(user.GamePlayCount, 1);
    user.InitPlayRecordInfo();
    // A loader of the same mode that is still waiting would otherwise replace this stage when its
    // map arrives.
    pendingStart.stop();
    ChangeSelectBall(selectedBallID(), true);
    stageIndex_ = stageIndex;
    if (!beginStageCounts(ballCount, name)) return false;
    if (std::string why = checkStageMap(map, mode, name); !why.empty()) {
        failStageStart(why);
        return false;
    }
    return true;
}

// The last step of both Normal starts; map must have passed checkStageMap. The panel opens before
// the completion action, and neither happens when the world cannot build the stage.
void GameManager::beginNormalStage(std::shared_ptr<StageMapData> map, const StageData& stage,
                                   const std::function<void()>& onCompleteAction) {
    // Kept before the map is moved into the world, since the pointer may be empty after the move.
    // Both then share one map object.
    lastStageMapData_ = map;
    if (!world_->InitWithNormalStage(std::move(map), stage)) {
        failStageStart("GameManager: Normal stage '" + stage.ID.value_or("") + "' could not be built");
        return;
    }
    if (ctx_.Screens) ctx_.Screens->OpenGameMainPanel();
    if (onCompleteAction) onCompleteAction();
}

void GameManager::StartGameModeInfinity() {
    setReadyPressTouch(false);
    ChangeSelectBall(selectedBallID(), true);
    // This mode loads nothing itself. Its maps come from etorInfinityPreload, so a start before
    // that routine has ended is refused.
    if (!infinityPreloaded_) {
        failStageStart("GameManager: the Infinity maps are not loaded yet");
        return;
    }
    // An Infinity game starts from one ball and has no stage row to take a count from, so
    // beginStageCounts is not needed.
    counts_.Reset(1);
    setBallCountLabel(1);
    if (!world_->InitWithInfinityStage()) {
        failStageStart("GameManager: the Infinity game could not be built");
        return;
    }
    if (ctx_.Screens) ctx_.Screens->OpenGameMainPanel();
}

void GameManager::StartGameModeRescue() {
    setReadyPressTouch(false);
    UserData& user = UserData::Instance();
    user.GamePlayCount = SaturatingAdd(user.GamePlayCount, 1);
    user.InitPlayRecordInfo();
    // Stopping the older start lets its InputBlock give input back first; in the other order it
    // would undo the block of the new start.
    crtStartRescue_.stop();
    crtStartRescue_ = startRoutine(etorStartRescue());
}

// Finds the rescue row in two steps and then loads it like a Normal stage. The level picks an
// entry of RescueLevelIndices, which picks one of that level's variants, which names the row. With
// level 2, indices 0, 3, 1 and variants 8, 9 for that level, position is 1 and row is 9. A miss at
// either step leaves -1, so one test below catches them all.
engine::Routine GameManager::etorStartRescue() {
    UserData& user = UserData::Instance();
    const auto& personal = user.ThePackedUserData()->ThePackedUserPersonalData;
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    const std::int32_t level = personal ? personal->LastOpenRescueLevelIndex : -1;
    // A named empty list gives the reference below something to bind to when the record has no
    // indices; its size of 0 then makes position -1.
    const std::vector<std::int32_t> noIndices;
    const auto& indices = personal && personal->RescueLevelIndices ? *personal->RescueLevelIndices : noIndices;
    const std::int32_t position =
        level >= 0 && level < static_cast<std::int32_t>(indices.size()) ? indices[static_cast<std::size_t>(level)] : -1;
    std::int32_t row = -1;
    if (table.DataIndicesByLevelInt && level >= 0 && level < static_cast<std::int32_t>(table.DataIndicesByLevelInt->size())) {
        const auto& variants = (*table.DataIndicesByLevelInt)[static_cast<std::size_t>(level)];
        if (variants && position >= 0 && position < static_cast<std::int32_t>(variants->size()))
            row = (*variants)[static_cast<std::size_t>(position)];
    }
    if (!table.DataArray || row < 0 || row >= static_cast<std::int32_t>(table.DataArray->size()) ||
        !(*table.DataArray)[static_cast<std::size_t>(row)]) {
        failStageStart("GameManager: no rescue row for level index " + std::to_string(level) + " at rotation " +
                       std::to_string(position));
        co_return;
    }
    // Copied because it is used again after the map wait.
    const StageRescueData data = *(*table.DataArray)[static_cast<std::size_t>(row)];
    ChangeSelectBall(selectedBallID(), true);
    // For Rescue this is the row in DataArray, not the level index: 9 in the example above, where
    // the level is 2.
    stageIndex_ = row;
    if (!beginStageCounts(data.BallCount, data.ID.value_or(""))) co_return;

    // Input comes back also when a newer rescue start stops this one while its map loads.
    struct InputBlock {
        GameManager* gm;
        bool held = false;
        void release() {
            // The exchange clears held as it reads it, so an early release followed by the
            // destructor gives input back once.
            if (std::exchange(held, false)) gm->SetPreventEmpty(false);
        }
        ~InputBlock() { release(); }
    } block{this};
    SetPreventEmpty(true);
    block.held = true;
    const std::string resource = DataManager::RescueStageMapResource(data);
    auto slot = loadMap(resource, GameModeType::Rescue);
    while (!slot->done) co_await engine::NextFrame{};
    if (std::string why = checkStageMap(slot->map, GameModeType::Rescue, resource); !why.empty()) {
        // Input has to be back before the menu opens. On success it stays blocked until the stage
        // is built.
        block.release();
        failStageStart(why);
        co_return;
    }
    beginRescueStage(slot->map, data);
    block.release();
}

void GameManager::StartRescueStageWithMap(std::int32_t rowIndex, std::shared_ptr<StageMapData> map,
                                          const StageRescueData& row) {
    setReadyPressTouch(false);
    if (!startWithMap(crtStartRescue_, rowIndex, row.BallCount, map, GameModeType::Rescue, row.ID.value_or("")))
        return;
    beginRescueStage(std::move(map), row);
}

// Hands the start to the stage-editor loads. Without them it only logs: the screen stays as it is
// and onCompleteAction is not called.
void GameManager::WebStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction) {
    if (!webStageLoads_) {
        engine::Log::error("GameManager: no stage-editor loads for WebStartStage");
        return;
    }
    webStageLoads_->WebStartStage(stageIndex, std::move(onCompleteAction));
}

void GameManager::WebStartRescue() {
    if (!webStageLoads_) {
        engine::Log::error("GameManager: no stage-editor loads for WebStartRescue");
        return;
    }
    webStageLoads_->WebStartRescue();
}

// The last step of both rescue starts. The map must have passed checkStageMap, as its cells are
// reached without a null test. The colour is written into the map itself, so lastStageMapData_
// holds the recoloured cells as well.
void GameManager::beginRescueStage(std::shared_ptr<StageMapData> map, const StageRescueData& row) {
    for (auto& cell : map->TheBlockDatas->Cells())
        if (cell) cell->BlockColorID = kRescueColorID;
    lastStageMapData_ = map;
    if (!world_->InitWithRescueStage(std::move(map), row)) {
        failStageStart("GameManager: rescue level '" + row.ID.value_or("") + "' could not be built");
        return;
    }
    if (ctx_.Screens) ctx_.Screens->OpenGameMainPanel();
}

// --- Turn relay ----------------------------------------------------------------------------

void GameManager::OnFireShooting(engine::Vector2 direction) {
    // Only a turn whose balls are all back takes a shot; anything else would leave the
    // screens in the volley with no volley running.
    if (world_->TheState() != TXWorld::State::AllBallReady) {
        engine::Log::warning("GameManager: a shot before every ball is ready is ignored");
        return;
    }
    // Touch goes off for the whole volley; onAllBallReady turns it on again when the next turn
    // opens.
    setReadyPressTouch(false);
    if (ctx_.Screens) ctx_.Screens->OnShootingBall();
    world_->SendMessage(ShootingDirGameManagerMessage(direction));
}

void GameManager::OnBallReturn(ObjectBall& aBall) { world_->SendMessage(ReturnBallGameManagerMessage(&aBall)); }

// Sorts the world's messages by class name, which here takes the place of a type test: the cast
// for the game-over message is valid only as long as no other type uses its kClassName. Names
// without a branch are logged as errors and dropped.
void GameManager::SendMessage(const Net::Orvane::Message::IMessage& message) {
    const std::string_view name = message.ClassName();
    if (name == AllBallReadyTXWorldMessage::kClassName) {
        onAllBallReady();
    } else if (name == GameOverTXWorldMessage::kClassName) {
        onWorldGameOver(static_cast<const GameOverTXWorldMessage&>(message).IsSuccess);
    } else if (name == AllBlockDropStateWorldMessage::kClassName) {
        if (ctx_.Screens) ctx_.Screens->SetGatherInteractable(false);
    } else {
        engine::Log::error(name);
    }
}

// Opens the next turn. An impact ball state still on from the last volley ends here, and the place
// where the balls came back becomes the next fire point, before touch is allowed again.
void GameManager::onAllBallReady() {
    SetImpactBallState(false);
    ballFirePoint_ = ballReturnPoint_;
    setReadyPressTouch(true);
    if (ctx_.Screens) {
        ctx_.Screens->EnableBallController();
        ctx_.Screens->OnAllBallReady(world_->TurnCount());
    }
}

void GameManager::onWorldGameOver(bool isSuccess) {
    UserData::Instance().SetMainMenuFreeGold(false);
    // A win and any rescue result are final at once. A lost Normal or Infinity game goes to the
    // last chance screen first, so nothing is recorded for it here.
    if (world_->LastGameModeType() == GameModeType::Rescue || isSuccess) {
        OnGameOver(isSuccess);
        return;
    }
    crtGameOver_.stop();
    crtGameOver_ = startRoutine(etorGameOverSequence());
}

// Holds input back over a 0.3 second pause and a shake of 0.5 seconds, so the player cannot act
// until the last chance screen is open.
engine::Routine GameManager::etorGameOverSequence() {
    SetPreventEmpty(true);
    co_await engine::WaitSeconds{0.3f};
    crtGameOverShake_.stop();
    // The shake raises the flag in its first step. That step must have run before the loop tests
    // the flag, or the screen would open without waiting.
    crtGameOverShake_ = startRoutine(etorCameraShake(0.5f, 0.05f, 0.0f, 0.075f, &gameOverShakeRunning_));
    while (gameOverShakeRunning_) co_await engine::NextFrame{};
    if (ctx_.Screens) ctx_.Screens->OpenLastChance();
    SetPreventEmpty(false);
}

void GameManager::SetImpactBallState(bool setTrue) {
    // The aim lines are recoloured only on a change, while particle emission is set on each call.
    // impactBallState_ is stored last because this test needs the former value.
    if (impactBallState_ != setTrue) {
        const engine::Color c = setTrue ? ctx_.Scene.IndicImpactBallMat : ctx_.Scene.IndicDefaultMat;
        if (BallDragController* drag = dragController())
            for (auto& line : drag->TheLineRenderers)
                if (engine::LineRenderer* l = line.get()) l->setColor(c, c);
    }
    for (auto& ps : ctx_.Scene.EffUseImpactBall)
        if (engine::ParticleSystem* p = ps.get()) p->setEmissionEnabled(setTrue);
    impactBallState_ = setTrue;
}

// Shows a score text from the pool and arranges its return. Without a pool, or when the pool gives
// no text, nothing is shown.
void GameManager::DoScoreDirector(std::int32_t addScore, engine::Vector3 position) {
    engine::ObjectPool* pool = ctx_.Scene.ScoreTextPool.get();
    if (!pool) return;
    using Net::Orvane::Halcyx::AutoAnimatorDestroyer;
    using Net::Orvane::Halcyx::ScoreTextInst;
    auto* text = pool->spawn<ScoreTextInst>(position, 0.0f, pool->gameObject().parent());
    if (!text) return;
    if (AutoAnimatorDestroyer* destroyer = text->TheAutoAnimatorDestroyer.get()) {
        destroyer->FullNameStringHash = engine::Animator::StringToHash(kScoreTextOpenState);
        // Set on each spawn, as pooled texts are used again. The pool is held weakly because it
        // may be gone by the time the animation ends.
        destroyer->DestroyAction = [poolRef = engine::WeakRef<engine::ObjectPool>(pool)](AutoAnimatorDestroyer* d) {
            if (engine::ObjectPool* p = poolRef.get(); p && d) p->despawn(d->gameObject());
        };
    }
    text->Init(addScore, false);
}

// Swings the camera's x while t runs from 0 to 1 over period. PingPong divided by pingLength goes
// from 0 to 1 and back, and the easing maps that to -reach and reach, so a full swing takes 2 *
// pingLength of t. pingLength must be above 0, since it is a divisor, and running must outlive the
// routine.
engine::Routine GameManager::etorCameraShake(float period, float amplitude, float decay, float pingLength,
                                             bool* running) {
    *running = true;
    auto apply = [amplitude, decay, pingLength](float t) {
        engine::Camera* camera = engine::Camera::main(engine::Engine::get());
        if (!camera) return;
        // With amplitude 0.1 and decay 1, reach is 0.05 at t = 0.5 and 0 at the end; decay 0 keeps
        // the full reach throughout.
        const float reach = amplitude * (1.0f - decay * t);
        // Read afresh on each step so that only x changes.
        engine::Vector3 p = camera->transform().position();
        p.x = EaseCurves::EaseInOutBounce(-reach, reach, EaseCurves::PingPong(t, pingLength) / pingLength);
        camera->transform().setPosition(p);
    };
    co_await pTween::To(period, 0.0f, 1.0f, apply, [](float) {});
    // Without decay the swing can stop off centre: at t = 1 a pingLength of 0.075 leaves the phase
    // at two thirds. The rest position is therefore set before running is cleared and a waiter
    // goes on.
    if (engine::Camera* camera = engine::Camera::main(engine::Engine::get())) camera->transform().setPosition(kCameraRest);
    *running = false;
}

void GameManager::DoCameraShake(float /*frequency*/, float period) {
    crtCameraShake_.stop();
    // Full decay makes this shake fade out, in two and a half swings. It has its own handle and
    // flag, so it does not end the wait in etorGameOverSequence.
    crtCameraShake_ = startRoutine(etorCameraShake(period, 0.1f, 1.0f, 0.2f, &itemShakeRunning_));
}

void GameManager::DoItemIronBlockDirector(bool isLeft) {
    // The old slide gives input back as it ends, which has to happen before the new slide blocks
    // it.
    crtIronBlock_.stop();
    crtIronBlock_ = startRoutine(etorIronBlockDirector(isLeft));
}

// Slides the wall in from 10 units to the left or right of its place over 0.667 seconds. The guard
// object gives input back on each way out: no wall, a wall lost during the slide, a stop or the
// normal end.
engine::Routine GameManager::etorIronBlockDirector(bool isLeft) {
    SetPreventEmpty(true);
    struct Unblock {
        GameManager* gm;
        ~Unblock() { gm->SetPreventEmpty(false); }
    } unblockAtEnd{this};
    // Timed for the middle of the slide, half of 0.667 seconds. It is queued before the wall is
    // looked up and so does not depend on it.
    engine::Engine::get().delayCall(0.334f, [services = ctx_.Play.Services] {
        if (services) services->PlaySFX(Constant::AudEffID_ItemIronBlock);
    }, life());
    engine::GameObject* wall = world_->ItemIronBlock();
    if (!wall) co_return;
    // The wall can be destroyed between two frames, so each step asks the weak reference again
    // instead of keeping the pointer over a wait.
    const engine::WeakRef<engine::GameObject> wallRef(wall);
    const engine::Vector3 place = wall->transform().position();
    const float startX = isLeft ? place.x - 10.0f : place.x + 10.0f;
    float elapsed = 0.0f;
    while (elapsed < 0.667f) {
        engine::GameObject* w = wallRef.get();
        if (!w) co_return;
        engine::Vector3 p = place;
        p.x = EaseCurves::EaseInOutBounce(startX, place.x, elapsed / 0.667f);
        w->transform().setPosition(p);
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The last step in the loop lies a little before 0.667, so the exact place is set once more;
    // otherwise the wall would rest slightly off.
    if (engine::GameObject* w = wallRef.get()) w->transform().setPosition(place);
}

// --- Undo and last chance ------------------------------------------------------------------

void GameManager::UndoTurn(bool isGatherBallState) {
    // With the balls still out, an undo only calls them in at normal time scale. Board, counts and
    // objective progress are left as they are, and the turn record is not used.
    if (isGatherBallState) {
        world_->DestroyExtraBallWaitingBricks();
        engine::Time::setTimeScale(1.0f);
        world_->GatherBalls();
        return;
    }
    world_->DestroyExtraBallWaitingBricks();
    world_->RebuildFromSnapshot();
    // The ball counts and the objective count come from the same turn record and must go back
    // together with the board, or the label and the progress would belong to a later turn than the
    // bricks.
    counts_.RestoreFromSnapshot(turnData_.TotalBallCount, turnData_.SingleTurnBallCount);
    world_->SetDestroyedObjectiveBlockCount(turnData_.DestroyedObjectiveBlockCount);
    world_->ChangeUndoTurnState();
}

// The world is told of the choice in both cases, but only an accepted chance is counted.
void GameManager::OnLastChance(bool use) {
    if (use) {
        UserData::PlayRecordInfo& record = UserData::Instance().LastPlayRecordInfo();
        // This count stops at 2 while the one below keeps going: after a third chance they stand
        // at 2 and 3. The game-over reports test the first for a win without help and send the
        // second.
        record.LastChanceCount = std::min(record.LastChanceCount + 1, 2);
        record.LastChanceRealLogCount = SaturatingAdd(record.LastChanceRealLogCount, 1);
    }
    world_->ExecLastChance(use);
}

// --- Host services -------------------------------------------------------------------------

void GameManager::InitBallDragController() {
    if (BallDragController* drag = dragController()) drag->Init();
}

void GameManager::RecordWillPlayStage() {
    UserData& user = UserData::Instance();
    const auto& personal = user.ThePackedUserData()->ThePackedUserPersonalData;
    // The mark only moves forward, so the start event is logged the first time a stage is reached
    // and not on replays: with the mark at 6, stage 7 logs and stage 3 returns here.
    if (!personal || personal->LastWillPlayStageIndex >= stageIndex_) return;
    personal->LastWillPlayStageIndex = stageIndex_;
    user.PropertyChanged();
    if (ctx_.Services) ctx_.Services->LogEventLevelStart(GameModeType::Normal, stageIndex_);
}

void GameManager::SetPreventEmpty(bool prevent) {
    if (ctx_.Services) ctx_.Services->SetPreventEmpty(prevent);
}

// --- Game over -----------------------------------------------------------------------------

std::int32_t GameManager::ClearRankOf(std::int32_t score, const StageData& stage) {
    // The highest mark is tested first. With Star2Score 500 and Star3Score 900, a score of 600
    // gives 2; a win below both marks still gives 1.
    if (score >= stage.Star3Score) return 3;
    if (score >= stage.Star2Score) return 2;
    return 1;
}

std::int32_t GameManager::RescueLevelGold(std::int32_t levelInt) {
    // onRescueGameOver adds this amount to the gold it reports; it does not pay it to the player
    // there.
    switch (levelInt) {
        case 1: return 10;
        case 2: return 15;
        case 3: return 20;
        case 4: return 50;
        default: return 0;
    }
}

void GameManager::OnGameOver(bool isSuccess) {
    if (world_->LastGameModeType() == GameModeType::Rescue)
        onRescueGameOver(isSuccess);
    else
        onNormalOrInfinityGameOver(isSuccess);
}

// Tells whether this end counts as a first one, using one running number instead of a flag per
// stage. With the quantity at 4, an end of index 5 returns true and makes it 5, and the next end
// of index 5 returns false. The number moves by one per call, even when index is further ahead.
bool GameManager::advanceStageLastTouch(std::int32_t index) {
    UserData& user = UserData::Instance();
    auto item = user.FindInventoryItem(UnifiedInventoryItemType::Log, kStageLastTouchIndexID);
    const std::int64_t quantity = item ? item->Quantity : 0;
    if (quantity >= index) return false;
    if (!item) {
        // A record without the log item gets one, so the first-end count keeps going.
        item = UnifiedInventoryAccess::MakeItem(UnifiedInventoryItemType::Log, std::string(kStageLastTouchIndexID), 0);
        if (auto* list = user.GetInventoryList(UnifiedInventoryItemType::Log)) list->push_back(item);
    }
    item->Quantity = quantity + 1;
    user.PropertyChanged();
    return true;
}

// Ends a Normal or Infinity game in a fixed order: server report, first-end count, log events,
// user record, result screen. The report and the events therefore go out before the win changes
// the record.
void GameManager::onNormalOrInfinityGameOver(bool isSuccess) {
    UserData& user = UserData::Instance();
    const auto& record = user.ThePackedUserData();
    const GameModeType mode = world_->LastGameModeType();
    const bool normal = mode == GameModeType::Normal;
    const std::int32_t index = normal ? world_->TheStageData().DataIndex : 0;
    // Reports number stages from 1, while the record and the log events use the index from 0.
    const std::int32_t level = index + 1;
    const UserData::PlayRecordInfo& play = user.LastPlayRecordInfo();

    if (normal && ctx_.Services) {
        StageResultReport report;
        report.BundleID = ctx_.Services->ApplicationIdentifier();
        report.Muid = record->ThePackedUserPersonalData ? record->ThePackedUserPersonalData->MUID.value_or("") : "";
        report.Version = user.GetAppFullVersion();
        report.Level = level;
        // A win that needed a last chance is not reported as a success, though it still counts as
        // a win for the record and the result screen below.
        report.IsSuccess = isSuccess && play.LastChanceCount < 1;
        report.BallCount = counts_.BallCount();
        report.TurnDownCount = world_->TurnCount();
        report.BallDataID = selectedBallData_.ID.value_or("");
        report.LevelGold = play.StageGetGold;
        report.Nation = ctx_.Services->GetCountryCode();
        report.LastChanceCount = play.LastChanceRealLogCount;
        report.DestroyedBlockCount = world_->StageAppearanceParam().DestroyedObjectiveBlockCount;
        report.TotalBlockCount = world_->StageAppearanceParam().TotalObjectiveBlockCount;
        report.Score = world_->Score();
        report.Item1UseCount = play.Item1UseCount;
        report.Item2UseCount = play.Item2UseCount;
        report.Item3UseCount = play.Item3UseCount;
        report.Item4UseCount = play.Item4UseCount;
        report.Item5UseCount = play.Item5UseCount;
        // The answer is only logged; neither the record nor the result screen waits for it.
        ctx_.Services->LevelSet(report, [](bool result) {
            engine::Log::info("AccountManager.LevelSet result: " + boolText(result));
        });
    }

    // Only Normal stages count first ends: Infinity's index 0 would otherwise use up the first
    // end of stage 0 while the counter still stands at its initial -1.
    const bool isFirstTouch = normal && advanceStageLastTouch(index);
    if (ctx_.Services) {
        ctx_.Services->LogEventLevelEnd(mode, isSuccess, isFirstTouch, index);
        ctx_.Services->LogEventLevelItem(index);
    }

    if (isSuccess && normal) {
        const std::int32_t rank = ClearRankOf(world_->Score(), world_->TheStageData());
        const std::int32_t medals = recordNormalWin(index, rank);
        user.PropertyChanged();
        if (ctx_.Screens) ctx_.Screens->OpenResultSuccess(rank, medals);
        return;
    }
    if (!ctx_.Screens) return;
    // Infinity has no separate screen for a win, so isSuccess makes no difference here.
    if (mode == GameModeType::Infinity)
        ctx_.Screens->OpenInfinityResult();
    else
        ctx_.Screens->OpenResultFailure();
}

// Writes a win into the stage list and returns the medals it newly earned. A stage played before
// earns only the improvement, an empty slot earns the full rank, and a stage past the end of the
// list also fills the gap before it.
std::int32_t GameManager::recordNormalWin(std::int32_t index, std::int32_t rank) {
    UserData& user = UserData::Instance();
    const auto& record = user.ThePackedUserData();
    // Winning index 4 opens index 5. The test keeps a replay of an early stage from closing later
    // ones.
    if (const auto& personal = record->ThePackedUserPersonalData; personal && personal->LastOpenedStageIndex < index + 1)
        personal->LastOpenedStageIndex = index + 1;
    if (!record->ThePackedUserStageInfo) record->ThePackedUserStageInfo.emplace();
    auto& infos = *record->ThePackedUserStageInfo;

    if (index < static_cast<std::int32_t>(infos.size()) && infos[static_cast<std::size_t>(index)]) {
        PackedUserStageInfo& info = *infos[static_cast<std::size_t>(index)];
        std::int32_t medals = 0;
        // Going from rank 1 to 3 earns 2 medals. An equal or lower rank earns none and keeps the
        // better one, while the clear count below still grows.
        if (info.ClearRank < rank) {
            medals = SaturatingSub(rank, info.ClearRank);
            info.SetClearRank(rank);
        }
        info.SetClearCount(SaturatingAdd(info.ClearCount, 1));
        return medals;
    }

    const auto& stages = DataManager::Instance().RawStageDataCollection()->DataArray;
    // Builds a record as for one clear. A stage the table does not list keeps an unset StageID.
    auto makeInfo = [&](std::int32_t p, std::int32_t r) {
        auto info = std::make_shared<PackedUserStageInfo>();
        info->StageIndex = p;
        if (stages && p < static_cast<std::int32_t>(stages->size()) && (*stages)[static_cast<std::size_t>(p)])
            info->StageID = (*stages)[static_cast<std::size_t>(p)]->ID;
        info->ClearCount = 1;
        info->ClearRank = r;
        info->PropertyChanged = user.ChangeHandler();
        return info;
    };
    std::int32_t medals = 0;
    if (index < static_cast<std::int32_t>(infos.size())) {
        // An empty slot in the list takes the played stage's record.
        infos[static_cast<std::size_t>(index)] = makeInfo(index, rank);
        medals = rank;
    } else {
        // Stages skipped on the way are entered as cleared with rank 1, so list positions go on
        // matching stage indices. With 3 entries, index 5 and rank 3, the new ranks are 1, 1 and
        // 3, which makes 5 medals.
        for (std::int32_t p = static_cast<std::int32_t>(infos.size()); p <= index; ++p) {
            const std::int32_t r = p == index ? rank : 1;
            infos.push_back(makeInfo(p, r));
            medals += r;
        }
    }
    // Needed only where records were added; the path for an existing record changes it in place
    // and has returned by now.
    user.UpdateUserStageInfoDict();
    return medals;
}

// Ends a rescue level: counts the end, moves the level on after a win, opens the result screen and
// sends the report last. Without services the report is skipped, but progress and screen are still
// handled.
void GameManager::onRescueGameOver(bool isSuccess) {
    UserData& user = UserData::Instance();
    const auto& record = user.ThePackedUserData();
    const StageRescueData& row = world_->TheStageRescueData();
    const std::int32_t d = row.DataIndex;

    // Made when first needed, so the statistics call below has a record to write to.
    if (!record->ThePackedServiceData) {
        record->ThePackedServiceData = std::make_shared<PackedServiceData>();
        record->ThePackedServiceData->PropertyChanged = user.ChangeHandler();
    }
    // The key counts rows from 1, so row 4 uses "GameEnd_RescueFirst_5". Each row has its own
    // count, and its first end is the one for which the call returns 1.
    const std::string key = "GameEnd_RescueFirst_" + std::to_string(d + 1);
    const bool isFirstTouch = record->ThePackedServiceData->AccmulateStatistics(key, 1) == 1;
    if (ctx_.Services) ctx_.Services->LogEventLevelEnd(GameModeType::Rescue, isSuccess, isFirstTouch, d);

    const auto& personal = record->ThePackedUserPersonalData;
    if (isSuccess) {
        if (personal) {
            const auto ladder = static_cast<std::int32_t>(personal->RescueLevelIndices ? personal->RescueLevelIndices->size() : 0);
            // The cap is one past the last entry: with 4 entries, a win at level 3 moves to 4 and
            // stays there. etorStartRescue finds no row for that value.
            personal->LastOpenRescueLevelIndex = std::min(personal->LastOpenRescueLevelIndex + 1, ladder);
        }
        user.PropertyChanged();
        if (ctx_.Screens) ctx_.Screens->OpenRescueResultSuccess();
    } else if (ctx_.Screens) {
        ctx_.Screens->OpenRescueResultFailure();
    }

    if (!ctx_.Services) return;
    const UserData::PlayRecordInfo& play = user.LastPlayRecordInfo();
    StageResultReport report;
    report.BundleID = ctx_.Services->ApplicationIdentifier();
    report.Muid = personal ? personal->MUID.value_or("") : "";
    report.Version = user.GetAppFullVersion();
    // The offset keeps rescue rows apart from Normal levels, which count up from 1: row 0 is sent
    // as 10001 and row 4 as 10005.
    report.Level = d + 10001;
    report.IsSuccess = isSuccess && play.LastChanceCount < 1;
    report.BallCount = counts_.BallCount();
    report.TurnDownCount = world_->TurnCount();
    report.BallDataID = selectedBallData_.ID.value_or("");
    // The level's gold plus the gold the player holds now.
    const std::int64_t gold = RescueLevelGold(row.LevelInt) + user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold);
    // The sum is held in 64 bits and limited to the narrower report field, so 3000000000 is sent
    // as 2147483647 instead of wrapping to a negative number.
    report.LevelGold = static_cast<std::int32_t>(std::clamp<std::int64_t>(gold, INT32_MIN, INT32_MAX));
    report.Nation = ctx_.Services->GetCountryCode();
    report.LastChanceCount = play.LastChanceRealLogCount;
    report.DestroyedBlockCount = world_->StageAppearanceParam().DestroyedObjectiveBlockCount;
    report.TotalBlockCount = world_->StageAppearanceParam().TotalObjectiveBlockCount;
    report.Score = world_->Score();
    ctx_.Services->LevelSet(report, [](bool result) {
        engine::Log::info("AccountManager.LevelSet[SendFirstUserStage0] result: " + boolText(result));
    });
}

}  // namespace Trelix6
