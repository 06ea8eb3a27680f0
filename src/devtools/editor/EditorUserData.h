#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devtools/editor/BrushData.h"

namespace TrelixEditor {

// The editor's working state: who draws, on which sheet and stage, with which brush.
struct EditorUserData {
    std::string UserName = "tx6";
    std::string WorkSheet = "normal";
    std::string WorkingStageID = "stage0001";
    std::int32_t HealthPoint = 20;
    std::optional<BrushData> TheBrushData = BrushData{};
};

}  // namespace TrelixEditor
