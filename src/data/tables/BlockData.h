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

// One brick kind of the brick table.
struct BlockData {
    std::int32_t DataIndex = 0;  // row position
    std::optional<std::string> ID;  // brick kind, named by a map cell's DataID
    std::optional<std::string> NameLoc;  // name key
    bool IsEnable = false;
    std::optional<std::string> ResourcePath;  // key of the brick template
    std::optional<std::string> PreviewPath;  // key of the menu-preview template
    bool IsColorize = false;  // takes the health colour bands
    std::int32_t BigTypeInt = 0;  // size: tens digit the width in columns, units digit the height in rows
    std::int32_t ItemTypeInt = 0;  // item kind; 0 for a plain brick with health
    std::int32_t ActionTypeInt = 0;  // action kind

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "BlockData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &BlockData::DataIndex),
            Member("ID", &BlockData::ID),
            Member("NameLoc", &BlockData::NameLoc),
            Member("IsEnable", &BlockData::IsEnable),
            Member("ResourcePath", &BlockData::ResourcePath),
            Member("PreviewPath", &BlockData::PreviewPath),
            Member("IsColorize", &BlockData::IsColorize),
            Member("BigTypeInt", &BlockData::BigTypeInt),
            Member("ItemTypeInt", &BlockData::ItemTypeInt),
            Member("ActionTypeInt", &BlockData::ActionTypeInt)};
    }
};

}  // namespace Trelix6
