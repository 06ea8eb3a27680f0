#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/maps/StageMapData.h"
#include "data/tables/BlockDataCollection.h"
#include "devtools/editor/StageInfoData.h"

namespace Trelix6 {

// Turns the editor's grid into a stage map. The grid lists its cells row by row from the
// bottom, eleven to a row; a big brick is placed only at its anchor cell, item bricks get one
// hit point, and in rescue levels every brick takes the rescue colour.
class EditorStageMap {
public:
    static constexpr int kColumns = 11;
    static constexpr const char* kRescueColorID = "BKC001";

    // The map, or null with the reason in `why` when the grid cannot fill whole rows (no
    // items, or a count that is not a multiple of eleven). Cells of unknown brick kinds stay
    // empty.
    static std::shared_ptr<StageMapData> FromStageInfo(const TrelixEditor::StageInfoData& stage,
                                                       const BlockDataCollection& blocks, bool isRescue,
                                                       std::string& why);

    // The stage index a stage ID names: its digits as a number, less one ("stage0007" is 6);
    // an ID without digits names index 0. Nothing when the digits do not fit a 32-bit number.
    static std::optional<std::int32_t> StageIndexOf(std::string_view dataID);
};

}  // namespace Trelix6
