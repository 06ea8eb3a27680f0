#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// The result of one Normal stage. Every setter reports the change through PropertyChanged.
struct PackedUserStageInfo {
    std::int32_t StageIndex = 0;  // position in the stage table
    std::optional<std::string> StageID;
    std::int32_t ClearCount = 0;
    std::int32_t ClearRank = 1;  // best star rank, 1 to 3
    std::int32_t HighScore = 1;

    // In memory only: the change callback, hooked by the player record.
    std::function<void()> PropertyChanged;

    void SetStageIndex(std::int32_t value);
    void SetStageID(std::optional<std::string> value);
    void SetClearCount(std::int32_t value);
    void SetClearRank(std::int32_t value);
    void SetHighScore(std::int32_t value);

    static constexpr RecordLayout kLayout = RecordLayout::NameKeyed;
    static constexpr std::string_view kTypeName = "PackedUserStageInfo";
    static constexpr auto Members() {
        return std::tuple{Member("StageIndex", &PackedUserStageInfo::StageIndex),
                          Member("StageID", &PackedUserStageInfo::StageID),
                          Member("ClearCount", &PackedUserStageInfo::ClearCount),
                          Member("ClearRank", &PackedUserStageInfo::ClearRank),
                          Member("HighScore", &PackedUserStageInfo::HighScore)};
    }

private:
    void NotifyChanged() const;
};

}  // namespace Trelix6
