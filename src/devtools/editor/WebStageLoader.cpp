/*
 * Starts a Normal stage or a rescue level on a map fetched from the stage-editor server. Each
 * start checks the server address and the local tables, stops its own earlier load and runs a
 * routine that resets the ball count, blocks input and awaits the request. The reply passes
 * through a shared slot to startNormal or startRescue, which builds the map, settles the index and
 * hands both to the GameManager. Failures found along the way go through fail, which logs them and
 * returns to the main menu when the screens are there.
 */
#include "devtools/editor/WebStageLoader.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "devtools/editor/EditorDataProtocol.h"
#include "devtools/editor/EditorRecordJson.h"
#include "devtools/editor/EditorRequest.h"
#include "devtools/editor/EditorStageMap.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "play/controller/GameManager.h"
#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

// Input stays blocked while the request runs; the block is given back when the routine ends
// or is stopped by a newer load.
struct InputBlock {
    // Weak, because the manager can be destroyed while a request is still waiting; hold and
    // release then do nothing to it.
    engine::WeakRef<GameManager> manager;
    bool held = false;
    void hold() {
        // The flag makes a second hold harmless and records that there is something to give back.
        if (GameManager* gm = manager.get(); gm && !held) {
            gm->SetPreventEmpty(true);
            held = true;
        }
    }
    void release() {
        // Clears the flag as it tests it, so the explicit release and the destructor together
        // unblock input once. A block that was never held leaves the manager's setting alone.
        if (!std::exchange(held, false)) return;
        if (GameManager* gm = manager.get()) gm->SetPreventEmpty(false);
    }
    ~InputBlock() { release(); }
};

// The answer of one request, kept apart from the routine that waits for it.
struct ReplySlot {
    // Separate from reply, because a finished request may hand on nothing: done with an empty
    // reply means it failed, while not done means the completion never ran.
    bool done = false;
    std::optional<TrelixEditor::ResponseData> reply;
};

// The returned completion shares ownership of the slot, so it stays valid even if the waiting
// routine is destroyed first.
EditorRequest::Completion slotFiller(const std::shared_ptr<ReplySlot>& slot) {
    return [slot](std::optional<TrelixEditor::ResponseData> reply) {
        slot->reply = std::move(reply);
        slot->done = true;
    };
}

std::string selectedBallID() {
    const auto& record = UserData::Instance().ThePackedUserData();
    const auto& personal = record ? record->ThePackedUserPersonalData : nullptr;
    // Falls back to the default ball when the user record, its personal part or the selection
    // itself is absent.
    return personal && personal->SelectedBallID ? *personal->SelectedBallID : std::string(Constant::DefaultBallDataID);
}

// The body of every load: a stage with no ID and no grid.
nlohmann::json loadBody() { return nlohmann::json(TrelixEditor::EditorDataProtocol{}); }

// The stage the reply names, when it names one of `count` rows; otherwise the requested one.
std::int32_t replyIndex(const std::string& dataID, std::int32_t requested, std::size_t count, const char* table) {
    const std::optional<std::int32_t> parsed = EditorStageMap::StageIndexOf(dataID);
    // With 500 rows "stage0007" gives 6 and is taken. "stage0000" gives -1 and "stage0501" gives
    // 500, so both keep the requested index. The sign is tested before the cast, since -1 as a
    // size would be huge.
    if (parsed && *parsed >= 0 && static_cast<std::size_t>(*parsed) < count) return *parsed;
    engine::Log::warning(std::string("WebStageLoader: the reply's stage '") + dataID + "' is not in the " + table +
                         "; keeping index " + std::to_string(requested));
    return requested;
}

const TrelixEditor::StageInfoData* stageOf(const std::optional<TrelixEditor::ResponseData>& reply) {
    // Each level of the reply is optional, so all three are tested in order from the outside in.
    // The pointer returned points into the reply and must not outlive it.
    if (!reply || !reply->TheEditorDataProtocol || !reply->TheEditorDataProtocol->TheStageInfoData) return nullptr;
    return &*reply->TheEditorDataProtocol->TheStageInfoData;
}

}  // namespace

WebStageLoader::WebStageLoader(GameManager& manager) : manager_(&manager) {}

WebStageLoader& WebStageLoader::Of(GameManager& manager) {
    // Keeps one loader to a game object: a second call finds the component added by the first, so
    // both calls share the same running routines.
    if (auto* loader = manager.gameObject().getComponent<WebStageLoader>()) return *loader;
    auto& loader = manager.gameObject().addComponent<WebStageLoader>(manager);
    manager.SetWebStageLoads(&loader);
    return loader;
}

void WebStageLoader::onDestroy() {
    // Unregisters only itself. If another loader has been registered since, that one stays in
    // place.
    if (GameManager* gm = manager_.get(); gm && gm->WebStageLoads() == this) gm->SetWebStageLoads(nullptr);
}

std::string WebStageLoader::NormalStagePath(std::int32_t stageIndex) {
    char number[16];
    // Server numbers start at 1 and are padded to at least four digits: index 6 asks for "0007",
    // index 12344 for "12345".
    std::snprintf(number, sizeof number, "%04d", stageIndex + 1);
    return "/load/" + std::string(Constant::EditorDefaultUserName) + "/" + std::string(Constant::EditorDefaultWorkSheet) +
           "/" + number;
}

std::string WebStageLoader::RescuePath(const std::string& mapFilePath) {
    // A slash in the map path is encoded as %2F, so the whole path stays one segment of the
    // address.
    return "/load/" + std::string(Constant::EditorRescueUserName) + "/" + std::string(Constant::EditorDefaultWorkSheet) +
           "/" + EditorRequest::PercentEncode(mapFilePath);
}

void WebStageLoader::fail(const std::string& reason) {
    engine::Log::error(reason);
    // Without a manager or its screens the failure is only logged, and the player stays where they
    // are.
    if (GameManager* gm = manager_.get(); gm && gm->Context().Screens) gm->Context().Screens->ReturnToMainMenu(reason);
}

// Runs before the request is sent, so the ball choice and the count are already changed even if
// the load fails later. The label reads the count back from the manager, so it has to come after
// the reset.
void WebStageLoader::prepareCounts(std::int32_t ballCount) {
    GameManager* gm = manager_.get();
    if (!gm) return;
    gm->ChangeSelectBall(selectedBallID(), true);
    gm->BallCounts().Reset(ballCount);
    if (gm->Context().Play.Hud) gm->Context().Play.Hud->SetBallCountText("x" + std::to_string(gm->BallCount()));
}

// --- Normal stage --------------------------------------------------------------------------

void WebStageLoader::WebStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction) {
    if (EditorRequest::ServerURL().empty()) {
        fail("WebStartStage: no stage-editor server address is set (EditorServerURL)");
        return;
    }
    const auto& rows = DataManager::Instance().RawStageDataCollection()->DataArray;
    // The sign is tested before the cast to an unsigned size, and the row pointer last, because a
    // row within range can still be null.
    if (!rows || stageIndex < 0 || static_cast<std::size_t>(stageIndex) >= rows->size() ||
        !(*rows)[static_cast<std::size_t>(stageIndex)]) {
        fail("WebStartStage: no Normal stage at index " + std::to_string(stageIndex));
        return;
    }
    // Stopping the old load first lets its input block go before the new one takes hold; the other
    // way round, the late release would unblock input during the new request.
    crtWebStartStage_.stop();
    crtWebStartStage_ =
        startRoutine(etorWebStartStage(stageIndex, *(*rows)[static_cast<std::size_t>(stageIndex)], std::move(onCompleteAction)));
}

// The stage row and the action are copies, so they stay valid across the wait even if the tables
// are replaced meanwhile.
engine::Routine WebStageLoader::etorWebStartStage(std::int32_t stageIndex, StageData stage,
                                                  std::function<void()> onCompleteAction) {
    prepareCounts(stage.BallCount);
    InputBlock block{manager_};
    block.hold();
    auto slot = std::make_shared<ReplySlot>();
    // The request is a named routine: a temporary one awaited with its completion built in the
    // same expression loses the completion's captures.
    engine::Routine request = EditorRequest::etorRequest(NormalStagePath(stageIndex), loadBody(), slotFiller(slot));
    co_await request;
    // Not done means the request ended without running its completion, so there is no outcome to
    // act on. A failed request is done with an empty reply, and startNormal reports it.
    if (slot->done) startNormal(slot->reply, stageIndex, stage, onCompleteAction);
    // Comes after the stage has been started, so input stays blocked while the map is built and
    // handed over.
    block.release();
}

void WebStageLoader::startNormal(const std::optional<TrelixEditor::ResponseData>& reply, std::int32_t stageIndex,
                                 const StageData& stage, const std::function<void()>& onCompleteAction) {
    // Looked up again, since the manager may have gone during the wait.
    GameManager* gm = manager_.get();
    if (!gm) return;
    // An exception from building or starting the stage becomes an ordinary failure, so the calling
    // routine still reaches its release.
    try {
        const TrelixEditor::StageInfoData* info = stageOf(reply);
        if (!info) {
            fail("WebStartStage: the stage-editor server sent no stage for " + NormalStagePath(stageIndex));
            return;
        }
        std::string why;
        // False keeps the editor's own brick colours; only rescue levels override them.
        auto map = EditorStageMap::FromStageInfo(*info, *DataManager::Instance().RawBlockDataCollection(), false, why);
        if (!map) {
            fail("WebStartStage: " + why);
            return;
        }
        const auto& rows = DataManager::Instance().RawStageDataCollection()->DataArray;
        // The table is fetched anew after the wait. If it has no rows the count is 0, no index
        // from the reply can fit, and the requested one is kept.
        const std::int32_t index = replyIndex(info->DataID, stageIndex, rows ? rows->size() : 0, "stage table");
        engine::Log::info("WebStartStage: starting '" + info->DataID + "' (index " + std::to_string(index) +
                          ") from the stage-editor server");
        // The map moves on to the manager along with the row the load began with. The completion
        // action is only passed on here, so a load that fails earlier never runs it.
        gm->StartNormalStageWithMap(index, std::move(map), stage, onCompleteAction);
    } catch (const std::exception& e) {
        fail(std::string("WebStartStage: ") + e.what());
    }
}

// --- Rescue level --------------------------------------------------------------------------

std::optional<WebStageLoader::RescueChoice> WebStageLoader::todaysRescue(std::string& why) {
    const auto& record = UserData::Instance().ThePackedUserData();
    const auto& personal = record ? record->ThePackedUserPersonalData : nullptr;
    const auto& table = DataManager::Instance().RawStageRescueDataCollection();
    if (!personal || !personal->RescueLevelIndices || !table || !table->DataIndicesByLevelInt || !table->DataArray) {
        why = "WebStartRescue: no rescue ladder or rescue table";
        return std::nullopt;
    }
    // The row is found in three steps. Say the level is 2: the player's ladder at 2 holds position
    // 1, the table's list for level 2 is {40, 41, 42}, and position 1 picks row 41.
    const std::int32_t level = personal->LastOpenRescueLevelIndex;
    const auto& ladder = *personal->RescueLevelIndices;
    const auto& levels = *table->DataIndicesByLevelInt;
    // The ladder comes from the player's record and the levels from the table, so their lengths
    // can differ and the index is checked against both.
    if (level < 0 || static_cast<std::size_t>(level) >= ladder.size() || static_cast<std::size_t>(level) >= levels.size() ||
        !levels[static_cast<std::size_t>(level)]) {
        why = "WebStartRescue: no rescue level at index " + std::to_string(level);
        return std::nullopt;
    }
    const std::int32_t position = ladder[static_cast<std::size_t>(level)];
    const auto& variants = *levels[static_cast<std::size_t>(level)];
    // The position is stored player data, so it is checked against the table's current list, which
    // may be shorter.
    if (position < 0 || static_cast<std::size_t>(position) >= variants.size()) {
        why = "WebStartRescue: rescue level " + std::to_string(level) + " has no rotation " + std::to_string(position);
        return std::nullopt;
    }
    const std::int32_t row = variants[static_cast<std::size_t>(position)];
    if (row < 0 || static_cast<std::size_t>(row) >= table->DataArray->size() ||
        !(*table->DataArray)[static_cast<std::size_t>(row)]) {
        why = "WebStartRescue: no rescue row " + std::to_string(row);
        return std::nullopt;
    }
    // Copies the row along with its index, so the choice does not depend on the table during the
    // request.
    return RescueChoice{row, *(*table->DataArray)[static_cast<std::size_t>(row)]};
}

void WebStageLoader::WebStartRescue() {
    if (EditorRequest::ServerURL().empty()) {
        fail("WebStartRescue: no stage-editor server address is set (EditorServerURL)");
        return;
    }
    std::string why;
    auto choice = todaysRescue(why);
    // The choice is settled before the earlier load is stopped, so a missing row is reported
    // without a request being sent.
    if (!choice) {
        fail(why);
        return;
    }
    crtWebStartRescue_.stop();
    crtWebStartRescue_ = startRoutine(etorWebStartRescue(std::move(*choice)));
}

// Follows the same order as the Normal load: counts, input block, request, start, release. The
// choice is held by value for the length of the wait.
engine::Routine WebStageLoader::etorWebStartRescue(RescueChoice choice) {
    prepareCounts(choice.Data.BallCount);
    InputBlock block{manager_};
    block.hold();
    auto slot = std::make_shared<ReplySlot>();
    engine::Routine request =
        EditorRequest::etorRequest(RescuePath(choice.Data.MapFilePath.value_or("")), loadBody(), slotFiller(slot));
    co_await request;
    if (slot->done) startRescue(slot->reply, choice);
    block.release();
}

void WebStageLoader::startRescue(const std::optional<TrelixEditor::ResponseData>& reply, const RescueChoice& choice) {
    GameManager* gm = manager_.get();
    if (!gm) return;
    try {
        const TrelixEditor::StageInfoData* info = stageOf(reply);
        if (!info) {
            fail("WebStartRescue: the stage-editor server sent no stage for " +
                 RescuePath(choice.Data.MapFilePath.value_or("")));
            return;
        }
        std::string why;
        // True gives every brick the rescue colour, whatever the editor stored.
        auto map = EditorStageMap::FromStageInfo(*info, *DataManager::Instance().RawBlockDataCollection(), true, why);
        if (!map) {
            fail("WebStartRescue: " + why);
            return;
        }
        const auto& rows = DataManager::Instance().RawStageRescueDataCollection()->DataArray;
        // The reply's ID is checked against the rescue table here, and choice.Row is the fallback
        // when it names no row there.
        const std::int32_t index = replyIndex(info->DataID, choice.Row, rows ? rows->size() : 0, "rescue table");
        engine::Log::info("WebStartRescue: starting '" + info->DataID + "' (" + choice.Data.ID.value_or("") +
                          ") from the stage-editor server");
        gm->StartRescueStageWithMap(index, std::move(map), choice.Data);
    } catch (const std::exception& e) {
        fail(std::string("WebStartRescue: ") + e.what());
    }
}

}  // namespace Trelix6
