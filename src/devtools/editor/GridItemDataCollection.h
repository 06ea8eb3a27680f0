#pragma once

#include <vector>

#include "devtools/editor/GridItemData.h"

namespace TrelixEditor {

// The editor's grid, row 0 first, eleven cells a row.
struct GridItemDataCollection {
    std::vector<GridItemData> TheGridItemDatas;
};

}  // namespace TrelixEditor
