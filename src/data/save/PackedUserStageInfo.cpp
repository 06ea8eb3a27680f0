/*
 * Implements the stage record's setters, which each store the new value first and then run the
 * shared change callback, so a listener reads the updated member.
 */
#include "data/save/PackedUserStageInfo.h"

#include <utility>

namespace Trelix6 {

// Reports even when the value equals the old one.
void PackedUserStageInfo::SetStageIndex(std::int32_t value) {
    StageIndex = value;
    NotifyChanged();
}

void PackedUserStageInfo::SetStageID(std::optional<std::string> value) {
    StageID = std::move(value);
    NotifyChanged();
}

void PackedUserStageInfo::SetClearCount(std::int32_t value) {
    ClearCount = value;
    NotifyChanged();
}

void PackedUserStageInfo::SetClearRank(std::int32_t value) {
    ClearRank = value;
    NotifyChanged();
}

void PackedUserStageInfo::SetHighScore(std::int32_t value) {
    HighScore = value;
    NotifyChanged();
}

void PackedUserStageInfo::NotifyChanged() const {
    // Calling an empty std::function throws, so a record without a hooked callback changes
    // silently.
    if (PropertyChanged) PropertyChanged();
}

}  // namespace Trelix6
