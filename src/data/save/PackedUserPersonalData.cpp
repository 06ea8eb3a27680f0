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
    if (!RescueLevelIndices) RescueLevelIndices.emplace();
    if (!RescueLevelFilters) RescueLevelFilters.emplace();
    // The two lists may have different lengths in a stored record: pad each on its own.
    for (int i = static_cast<int>(RescueLevelIndices->size()); i < levelCount; ++i) RescueLevelIndices->push_back(-1);
    // The fourth and fifth level are unlocked by a rewarded ad.
    for (int i = static_cast<int>(RescueLevelFilters->size()); i < levelCount; ++i)
        RescueLevelFilters->push_back(i == 3 || i == 4 ? 0 : 1);
}

void PackedUserPersonalData::NotifyChanged() const {
    if (PropertyChanged) PropertyChanged();
}

}  // namespace Trelix6
