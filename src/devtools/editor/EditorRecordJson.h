#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devtools/editor/BrushData.h"
#include "devtools/editor/EditorDataProtocol.h"
#include "devtools/editor/EditorUserData.h"
#include "devtools/editor/GridItemData.h"
#include "devtools/editor/GridItemDataCollection.h"
#include "devtools/editor/ResponseData.h"
#include "devtools/editor/StageInfoData.h"

// The editor records as JSON, keyed by field name. A missing key or a null keeps the field's
// value at creation, a key the record does not have is ignored, and a value of the wrong type
// fails the read (nlohmann::json::exception). A nested record that was never created is left
// out when written.
namespace TrelixEditor {

void to_json(nlohmann::json& j, const GridItemData& r);
void from_json(const nlohmann::json& j, GridItemData& r);
void to_json(nlohmann::json& j, const GridItemDataCollection& r);
void from_json(const nlohmann::json& j, GridItemDataCollection& r);
void to_json(nlohmann::json& j, const StageInfoData& r);
void from_json(const nlohmann::json& j, StageInfoData& r);
void to_json(nlohmann::json& j, const EditorDataProtocol& r);
void from_json(const nlohmann::json& j, EditorDataProtocol& r);
void to_json(nlohmann::json& j, const ResponseData& r);
void from_json(const nlohmann::json& j, ResponseData& r);
void to_json(nlohmann::json& j, const BrushData& r);
void from_json(const nlohmann::json& j, BrushData& r);
void to_json(nlohmann::json& j, const EditorUserData& r);
void from_json(const nlohmann::json& j, EditorUserData& r);

class EditorRecordJson {
public:
    // The reply text as a record; nothing when it is not JSON, not an object or has a field of
    // the wrong type (the reason goes to `why`).
    static std::optional<ResponseData> ParseResponse(std::string_view text, std::string* why = nullptr);
    // Indented JSON, as the editor server expects a request body.
    template <class Record>
    static std::string Write(const Record& record) {
        return nlohmann::json(record).dump(kIndent);
    }

    static constexpr int kIndent = 4;
};

}  // namespace TrelixEditor
