/*
 * Converts the editor records to and from nlohmann::json, with one to_json and from_json pair for
 * each. The library finds these functions by argument-dependent lookup, so they must stay in the
 * records' own namespace. Reading goes from the outer record inwards: a from_json checks that it
 * has an object and hands each key to a typed helper, and readRecord goes back through the library
 * for nested records. A failed check throws, and ParseResponse turns that into a reason text.
 */
#include "devtools/editor/EditorRecordJson.h"

#include <cstdint>
#include <limits>

namespace TrelixEditor {

namespace {

using nlohmann::json;

// Has to run before the keys are read: find on a list or a number just reports nothing found, so
// the wrong kind of value would pass as a record with every key missing.
void requireObject(const json& j, const char* record) {
    if (!j.is_object())
        throw json::type_error::create(302, std::string(record) + " must be an object, not " + j.type_name(), &j);
}

// Present and not null: the value replaces the field's.
const json* field(const json& j, const char* key) {
    const auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

void read(const json& j, const char* key, std::int32_t& out) {
    const json* v = field(j, key);
    if (!v) return;
    // Signed and unsigned integers both pass this test, but 20.0 is a float to the library and is
    // refused.
    if (!v->is_number_integer())
        throw json::type_error::create(302, std::string(key) + " must be a whole number", v);
    const auto value = v->get<std::int64_t>();
    // A number above the signed 64-bit range wraps in the conversion: 18446744073709551615 becomes
    // -1, which the first two bounds would accept. The unsigned test looks at the unwrapped number
    // and stops it.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max() ||
        (v->is_number_unsigned() && v->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()))
        throw json::out_of_range::create(406, std::string(key) + " is outside the 32-bit range", v);
    out = static_cast<std::int32_t>(value);
}

void read(const json& j, const char* key, bool& out) {
    const json* v = field(j, key);
    if (!v) return;
    if (!v->is_boolean()) throw json::type_error::create(302, std::string(key) + " must be true or false", v);
    out = v->get<bool>();
}

void read(const json& j, const char* key, std::string& out) {
    const json* v = field(j, key);
    if (!v) return;
    if (!v->is_string()) throw json::type_error::create(302, std::string(key) + " must be a text", v);
    out = v->get<std::string>();
}

template <class Record>
void readRecord(const json& j, const char* key, std::optional<Record>& out) {
    const json* v = field(j, key);
    if (!v) return;
    // Reads over the record already there, so a partial object changes only the keys it has: a
    // TheBrushData with just SelectBlockID keeps SelectColorID at "BKC001".
    Record r = out.value_or(Record{});
    v->get_to(r);
    // Assigned only after the whole nested read succeeded, so a throw leaves the field as it was.
    out = std::move(r);
}

template <class Record>
void writeRecord(json& j, const char* key, const std::optional<Record>& r) {
    if (r) j[key] = *r;
}

}  // namespace

void to_json(json& j, const GridItemData& r) {
    j = json{{"DataID", r.DataID},
             {"DataObjectIndex", r.DataObjectIndex},
             {"HealthPoint", r.HealthPoint},
             {"BigAnchor", r.BigAnchor},
             {"ColorID", r.ColorID}};
}

void from_json(const json& j, GridItemData& r) {
    requireObject(j, "GridItemData");
    read(j, "DataID", r.DataID);
    read(j, "DataObjectIndex", r.DataObjectIndex);
    read(j, "HealthPoint", r.HealthPoint);
    read(j, "BigAnchor", r.BigAnchor);
    read(j, "ColorID", r.ColorID);
}

void to_json(json& j, const GridItemDataCollection& r) { j = json{{"TheGridItemDatas", r.TheGridItemDatas}}; }

void from_json(const json& j, GridItemDataCollection& r) {
    requireObject(j, "GridItemDataCollection");
    const json* list = field(j, "TheGridItemDatas");
    if (!list) return;
    if (!list->is_array()) throw json::type_error::create(302, "TheGridItemDatas must be a list", list);
    // The incoming list replaces the old cells instead of being added to them. This comes after
    // the type check, so a value that is not a list leaves them untouched.
    r.TheGridItemDatas.clear();
    r.TheGridItemDatas.reserve(list->size());
    // Each cell starts from a fresh GridItemData. A null entry is not skipped the way a null field
    // is: it fails the object check and with it the whole read.
    for (const json& item : *list) r.TheGridItemDatas.push_back(item.get<GridItemData>());
}

void to_json(json& j, const StageInfoData& r) {
    j = json{{"DataID", r.DataID}};
    writeRecord(j, "TheGridItemDataCollection", r.TheGridItemDataCollection);
}

void from_json(const json& j, StageInfoData& r) {
    requireObject(j, "StageInfoData");
    read(j, "DataID", r.DataID);
    readRecord(j, "TheGridItemDataCollection", r.TheGridItemDataCollection);
}

void to_json(json& j, const EditorDataProtocol& r) {
    // Without a stage nothing else is assigned, and j would be written as null, which from_json
    // refuses. The empty object keeps it readable.
    j = json::object();
    writeRecord(j, "TheStageInfoData", r.TheStageInfoData);
}

void from_json(const json& j, EditorDataProtocol& r) {
    requireObject(j, "EditorDataProtocol");
    readRecord(j, "TheStageInfoData", r.TheStageInfoData);
}

void to_json(json& j, const ResponseData& r) {
    j = json{{"error", r.error}};
    writeRecord(j, "TheEditorDataProtocol", r.TheEditorDataProtocol);
    j["textValue"] = r.textValue;
}

void from_json(const json& j, ResponseData& r) {
    requireObject(j, "ResponseData");
    read(j, "error", r.error);
    readRecord(j, "TheEditorDataProtocol", r.TheEditorDataProtocol);
    read(j, "textValue", r.textValue);
}

void to_json(json& j, const BrushData& r) {
    j = json{{"SelectBlockID", r.SelectBlockID}, {"SelectColorID", r.SelectColorID}};
}

void from_json(const json& j, BrushData& r) {
    requireObject(j, "BrushData");
    read(j, "SelectBlockID", r.SelectBlockID);
    read(j, "SelectColorID", r.SelectColorID);
}

void to_json(json& j, const EditorUserData& r) {
    j = json{{"UserName", r.UserName},
             {"WorkSheet", r.WorkSheet},
             {"WorkingStageID", r.WorkingStageID},
             {"HealthPoint", r.HealthPoint}};
    writeRecord(j, "TheBrushData", r.TheBrushData);
}

void from_json(const json& j, EditorUserData& r) {
    requireObject(j, "EditorUserData");
    read(j, "UserName", r.UserName);
    read(j, "WorkSheet", r.WorkSheet);
    read(j, "WorkingStageID", r.WorkingStageID);
    read(j, "HealthPoint", r.HealthPoint);
    readRecord(j, "TheBrushData", r.TheBrushData);
}

std::optional<ResponseData> EditorRecordJson::ParseResponse(std::string_view text, std::string* why) {
    // The last argument turns parse exceptions off, so broken text comes back as a discarded
    // value, which is tested next.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (why) *why = "the reply is not JSON";
        return std::nullopt;
    }
    try {
        // Well-formed JSON can still fail here: "[]" is no object and throws, while "{}" gives a
        // record with error false and no protocol.
        return doc.get<ResponseData>();
    } catch (const json::exception& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
}

}  // namespace TrelixEditor
