#pragma once

#include <optional>
#include <string>

#include "devtools/editor/GridItemDataCollection.h"

namespace TrelixEditor {

// One stage of the editor: its ID ("stage0007") and, in replies, its grid.
struct StageInfoData {
    std::string DataID;
    std::optional<GridItemDataCollection> TheGridItemDataCollection;
};

}  // namespace TrelixEditor
