#include "engine/backend/sdl/TextMaterials.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/JsonProps.h"

namespace engine {
namespace {

bool parseVec2(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool parseMaterial(const nlohmann::json& j, TextMaterial& m) {
    if (!j.is_object()) return false;
    if (j.contains("outline")) {
        if (!j["outline"].is_number() || j["outline"].get<float>() < 0.0f) return false;
        m.outlineWidth = j["outline"].get<float>();
    }
    if (j.contains("outlineColor") && !JsonProps::parseColor(j["outlineColor"], m.outlineColor)) return false;
    if (j.contains("shadow")) {
        if (!parseVec2(j["shadow"], m.shadowOffset)) return false;
        m.shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
    }
    if (j.contains("shadowColor") && !JsonProps::parseColor(j["shadowColor"], m.shadowColor)) return false;
    return true;
}

}  // namespace

bool TextMaterials::load(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("textMaterials")) return true;
    const auto& t = doc["textMaterials"];
    if (!t.is_object()) {
        Log::error("text materials: \"textMaterials\" is not an object");
        return false;
    }
    for (auto& [id, j] : t.items()) {
        TextMaterial m;
        if (parseMaterial(j, m))
            table_[id] = m;
        else
            Log::error("text material \"" + id + "\" is malformed; left out");
    }
    return true;
}

TextMaterial TextMaterials::shadowPreset(int number) {
    TextMaterial m;
    m.shadowOffset = {0.0f, -3.0f};
    m.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    if (number >= 2) {
        m.outlineWidth = 0.75f * static_cast<float>(number - 1);
        m.outlineColor = {0.0f, 0.0f, 0.0f, 0.85f};
        m.shadowOffset = {0.0f, -2.0f - static_cast<float>(number - 1)};
    }
    return m;
}

TextMaterial TextMaterials::find(std::string_view id) const {
    if (id.empty()) return {};
    if (auto it = table_.find(id); it != table_.end()) return it->second;
    constexpr std::string_view kSuffix = " Shadow";
    std::size_t at = id.rfind(kSuffix);
    if (at == std::string_view::npos) return {};
    std::string_view rest = id.substr(at + kSuffix.size());
    if (rest.empty()) return shadowPreset(1);
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '6') return shadowPreset(rest[0] - '0');
    return {};
}

}  // namespace engine
