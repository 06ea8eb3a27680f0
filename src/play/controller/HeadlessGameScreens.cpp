/*
 * Requests are written to public fields before the matching driver hook runs, so a hook already
 * sees the call it answers. Stage endings, whether a result or the return to the menu, go through
 * finish, which runs OnResult last.
 */
#include "play/controller/HeadlessGameScreens.h"

namespace Trelix6 {

void HeadlessGameScreens::OpenGameMainPanel() {
    ++HudOpenCount;
    // Clears the previous stage's outcome, while ClearRank, RankMedalCount and MenuReason keep
    // their old values.
    LastResult = Result::None;
    Calls.emplace_back("OpenGameMainPanel");
}

void HeadlessGameScreens::OnAllBallReady(std::int32_t turnCount) {
    ++TurnReadyCount;
    LastTurnCount = turnCount;
    Calls.emplace_back("OnAllBallReady");
    if (OnTurnReady) OnTurnReady(turnCount);
}

void HeadlessGameScreens::OpenLastChance() {
    ++LastChanceOffers;
    Calls.emplace_back("OpenLastChance");
    if (OnLastChanceOffered) OnLastChanceOffered();
}

void HeadlessGameScreens::OpenResultSuccess(std::int32_t clearRank, std::int32_t getRankMedalCount) {
    ClearRank = clearRank;
    RankMedalCount = getRankMedalCount;
    finish(Result::Success);
}

void HeadlessGameScreens::ReturnToMainMenu(std::string_view reason) {
    MenuReason = std::string(reason);
    finish(Result::MainMenu);
}

void HeadlessGameScreens::finish(Result result) {
    LastResult = result;
    // Indexed by Result's numeric value, so the order must match the enum: Success is 1 and logs
    // "OpenResultSuccess".
    static constexpr const char* kNames[] = {"None", "OpenResultSuccess", "OpenResultFailure", "OpenInfinityResult",
                                             "OpenRescueResultSuccess", "OpenRescueResultFailure", "ReturnToMainMenu"};
    Calls.emplace_back(kNames[static_cast<int>(result)]);
    if (OnResult) OnResult(result);
}

}  // namespace Trelix6
