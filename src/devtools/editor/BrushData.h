#pragma once

#include <string>

namespace TrelixEditor {

// The editor's drawing brush: the brick kind and colour it paints.
struct BrushData {
    std::string SelectBlockID;
    std::string SelectColorID = "BKC001";
};

}  // namespace TrelixEditor
