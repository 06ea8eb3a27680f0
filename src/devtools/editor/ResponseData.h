#pragma once

#include <optional>
#include <string>

#include "devtools/editor/EditorDataProtocol.h"

namespace TrelixEditor {

// The editor server's answer to every request.
struct ResponseData {
    bool error = false;
    std::optional<EditorDataProtocol> TheEditorDataProtocol;
    std::string textValue;
};

}  // namespace TrelixEditor
