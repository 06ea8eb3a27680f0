#pragma once

#include <cstdint>
#include <string_view>

#include "screens/play/result/UIGameResultPopupPanel.h"

namespace Trelix6 {

// After an Infinity game: the score and the best score (a new best is stored, and a new
// best turn), free gold for an ad, retry and the way home. The gold counter stands above
// it while it shows.
class UIGameInfinityResultPanel : public UIGameResultPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameInfinityResultPanel";
    static constexpr int kAdKey = 5;
    static constexpr const char* kBestScoreKey = "BestScore";
    static constexpr const char* kBestTurnKey = "BestTurn";

    using UIGameResultPopupPanel::UIGameResultPopupPanel;

    void OnCreate() override;
    void Open() override;
    void OnClickRetryBtn();
    void OnClickMainBtn() { Close(); }
    bool Close() override;

    // The stored Infinity integer of `key` (0 when there is none) and its update.
    static std::int32_t StoredRecord(std::string_view key);
    static void StoreRecord(std::string_view key, std::int32_t value);
    // Stores the score and the turn (TurnCount + 1) where they beat the records; answers
    // the best score to show.
    static std::int32_t RecordBests(std::int32_t score, std::int32_t turnCount);

private:
    void setGoldOverlay(bool over) const;

    bool retryHandled_ = false;
};

}  // namespace Trelix6
