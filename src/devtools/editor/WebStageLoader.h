#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/tables/StageData.h"
#include "data/tables/StageRescueData.h"
#include "devtools/editor/ResponseData.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "play/controller/IWebStageLoads.h"

namespace Trelix6 {

class GameManager;

// Development stage loading: asks the stage-editor server for one Normal stage or today's
// rescue level, turns its grid into a stage map and starts play on it through the play
// controller, as the shipped maps start. It lives on the play controller's object. A failed
// load (no server address, a stage or rescue level the tables do not have, no answer, an
// HTTP error, a reply that is no stage or a grid that does not fill whole rows) logs an error,
// starts nothing and leaves play for the main menu; input is blocked only while a request runs,
// also when a newer load stops it.
class WebStageLoader : public engine::Behaviour, public IWebStageLoads {
public:
    explicit WebStageLoader(GameManager& manager);

    // The loader of `manager`, made (and handed to it) on first use.
    static WebStageLoader& Of(GameManager& manager);

    // Normal stage stageIndex (0-based) from the server; onCompleteAction (may be empty) runs
    // after the start.
    void WebStartStage(std::int32_t stageIndex, std::function<void()> onCompleteAction = {}) override;
    // Today's current rescue level from the server.
    void WebStartRescue() override;

    void onDestroy() override;

    // The request path of Normal stage stageIndex: "/load/tx6/normal/0012" for index 11.
    static std::string NormalStagePath(std::int32_t stageIndex);
    // The request path of a rescue map: "/load/rescue/normal/{MapFilePath, percent-encoded}".
    static std::string RescuePath(const std::string& mapFilePath);

    bool IsLoading() const { return crtWebStartStage_.isRunning() || crtWebStartRescue_.isRunning(); }

private:
    struct RescueChoice {
        std::int32_t Row = -1;
        StageRescueData Data;
    };

    engine::Routine etorWebStartStage(std::int32_t stageIndex, StageData stage, std::function<void()> onCompleteAction);
    engine::Routine etorWebStartRescue(RescueChoice choice);
    // Today's rescue row, checked against the ladder and the table; nothing (with `why`) when
    // the player record or the table does not hold it.
    static std::optional<RescueChoice> todaysRescue(std::string& why);
    // The player's ball with the launcher reset, and the stage's ball count on the label.
    void prepareCounts(std::int32_t ballCount);
    void startNormal(const std::optional<TrelixEditor::ResponseData>& reply, std::int32_t stageIndex,
                     const StageData& stage, const std::function<void()>& onCompleteAction);
    void startRescue(const std::optional<TrelixEditor::ResponseData>& reply, const RescueChoice& choice);
    // Logs the reason as an error and leaves play for the main menu.
    void fail(const std::string& reason);

    engine::WeakRef<GameManager> manager_;
    engine::RoutineHandle crtWebStartStage_, crtWebStartRescue_;
};

}  // namespace Trelix6
