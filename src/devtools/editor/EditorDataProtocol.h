#pragma once

#include <optional>

#include "devtools/editor/StageInfoData.h"

namespace TrelixEditor {

// The body of a request and the payload of a reply.
struct EditorDataProtocol {
    std::optional<StageInfoData> TheStageInfoData = StageInfoData{};
};

}  // namespace TrelixEditor
