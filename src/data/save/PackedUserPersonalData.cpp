#include "data/save/PackedUserPersonalData.h"

#include <utility>

namespace Trelix6 {

void PackedUserPersonalData::SetMUID(std::optional<std::string> value) {
    MUID = std::move(value);
    NotifyChanged();
}

void PackedUserPersonalData::SetLastPlayedStageIndex(std::int32_t value) {
    LastPlayedStageIndex = value;
    NotifyChanged();
}

void PackedUserPersonalData::SetSelectedSkinIndex(std::int32_t value) {
    SelectedSkinIndex = value;
    NotifyChanged();
}

void PackedUserPersonalData::SetSelectedBallID(std::optional<std::string> value) {
    SelectedBallID = std::move(value);
    NotifyChanged();
}

void PackedUserPersonalData::ResetRescueLevelIndices(int levelCount) {
    if (!RescueLevelIndices) {
        RescueLevelIndices.emplace();
        RescueLevelFilters.emplace();
    }
    // A stored record may carry indices without filters.
    if (!RescueLevelFilters) RescueLevelFilters.emplace();
    for (int i = static_cast<int>(RescueLevelIndices->size()); i < levelCount; ++i) {
        RescueLevelIndices->push_back(-1);
        RescueLevelFilters->push_back(1);
        // The fourth and fifth level are unlocked by a rewarded ad. A stored filter list
        // shorter than the index list has no entry at this position to lock.
        if ((i == 3 || i == 4) && static_cast<int>(RescueLevelFilters->size()) > i) {
            (*RescueLevelFilters)[static_cast<std::size_t>(i)] = 0;
        }
    }
}

void PackedUserPersonalData::NotifyChanged() const {
    if (PropertyChanged) PropertyChanged();
}

}  // namespace Trelix6
