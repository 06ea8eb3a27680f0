/*
 * Holds one playable variant of a rescue level, with its stored form described by a layout kind, a
 * type name and a tuple of named member pointers. StageRescueDataCollection keeps these rows in
 * table order and groups their positions by level, so one level can have several rows.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// One Rescue level variant.
struct StageRescueData {
    std::int32_t DataIndex = 0;  // row position
    std::optional<std::string> ID;
    // Counts from 1 while the grouping in the collection counts from 0: rows with LevelInt 1 are
    // listed in entry 0 of DataIndicesByLevelInt.
    std::int32_t LevelInt = 0;  // rescue level, from 1
    std::int32_t BallCount = 0;
    std::optional<std::string> MapFilePath;  // map name
    std::optional<std::string> BlockBGResName;
    std::optional<std::string> ClearResName;
    std::optional<std::string> Switch1ResName;
    std::optional<std::string> Switch2ResName;
    std::optional<std::string> FailResName;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "StageRescueData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &StageRescueData::DataIndex),
            Member("ID", &StageRescueData::ID),
            Member("LevelInt", &StageRescueData::LevelInt),
            Member("BallCount", &StageRescueData::BallCount),
            Member("MapFilePath", &StageRescueData::MapFilePath),
            Member("BlockBGResName", &StageRescueData::BlockBGResName),
            Member("ClearResName", &StageRescueData::ClearResName),
            Member("Switch1ResName", &StageRescueData::Switch1ResName),
            Member("Switch2ResName", &StageRescueData::Switch2ResName),
            Member("FailResName", &StageRescueData::FailResName)};
    }
};

}  // namespace Trelix6
