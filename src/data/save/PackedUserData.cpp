#include "data/save/PackedUserData.h"

namespace Trelix6 {

bool PackedUserData::UpdateUserStageInfoDict(std::vector<std::string>* problems) {
    UserStageInfoDict.clear();
    if (!ThePackedUserStageInfo) return true;
    bool clean = true;
    const auto& list = *ThePackedUserStageInfo;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& info = list[i];
        if (!info) continue;
        // A stage record without an ID cannot be looked up; it keeps its list position.
        if (!info->StageID) {
            clean = false;
            if (problems) problems->push_back("the stage record at position " + std::to_string(i) + " has no StageID");
            continue;
        }
        // A repeated ID must not cost the player the whole record: the first one keeps it.
        if (!UserStageInfoDict.add(*info->StageID, info)) {
            clean = false;
            if (problems)
                problems->push_back("the stage record at position " + std::to_string(i) + " repeats the StageID \"" +
                                    *info->StageID + "\"; the first record keeps it");
        }
    }
    return clean;
}

}  // namespace Trelix6
