#pragma once

#include <cstdint>
#include <string>

namespace TrelixEditor {

// One cell of the editor's grid, as the editor server sends it.
struct GridItemData {
    std::string DataID;  // brick kind (a BlockData ID); empty for an empty cell
    std::int32_t DataObjectIndex = 0;
    std::int32_t HealthPoint = 0;
    std::int32_t BigAnchor = 0;  // non-zero on the anchor cell of a big brick
    std::string ColorID;  // a BlockColorData ID
};

}  // namespace TrelixEditor
