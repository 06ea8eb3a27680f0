#include "data/save/PackedUserData.h"

namespace Trelix6 {

bool PackedUserData::UpdateUserStageInfoDict(std::string* error) {
    UserStageInfoDict.clear();
    if (!ThePackedUserStageInfo) return true;
    for (const auto& info : *ThePackedUserStageInfo) {
        if (!info) continue;
        // A stage record without an ID cannot be looked up; it keeps its list position.
        if (!info->StageID) continue;
        if (!UserStageInfoDict.add(*info->StageID, info)) {
            if (error) *error = "duplicate stage ID in the stage records: " + *info->StageID;
            return false;
        }
    }
    return true;
}

}  // namespace Trelix6
