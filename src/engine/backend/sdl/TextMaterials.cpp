/*
 * Finds how a label's material looks from its id. load() fills the table from the style document;
 * find() asks that table first, then a JSON resource under the root folder, then the built-in
 * shadow looks. Resource results are cached, misses included, until clear() or setResourceRoot()
 * empties the cache. The parsers fill a local material, so a rejected record leaves no half-read
 * look behind.
 */
#include "engine/backend/sdl/TextMaterials.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/JsonProps.h"

namespace engine {
namespace {

bool parseVec2(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    // `out` is already written when this test fails, so callers must discard it on false.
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
        // The default shadow colour is fully transparent, so an offset alone would draw nothing.
        // This must come before "shadowColor" is read, or it would overwrite the given colour.
        m.shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
    }
    if (j.contains("shadowColor") && !JsonProps::parseColor(j["shadowColor"], m.shadowColor)) return false;
    return true;
}

}  // namespace

bool TextMaterials::load(const nlohmann::json& doc) {
    // A document without the object is valid and leaves the table as it is.
    if (!doc.is_object() || !doc.contains("textMaterials")) return true;
    const auto& t = doc["textMaterials"];
    if (!t.is_object()) {
        Log::error("text materials: \"textMaterials\" is not an object");
        return false;
    }
    // Entries add to the table and replace equal ids; one bad entry does not stop the rest.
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
        // Number 3 gets an outline of 1.5 and a shadow 4 below; number 6 gets 3.75 and 7.
        m.outlineWidth = 0.75f * static_cast<float>(number - 1);
        m.outlineColor = {0.0f, 0.0f, 0.0f, 0.85f};
        m.shadowOffset = {0.0f, -2.0f - static_cast<float>(number - 1)};
    }
    return m;
}

bool TextMaterials::parseResource(const nlohmann::json& doc, TextMaterial& out) {
    if (!doc.is_object() || !doc.contains("type") || doc["type"] != "material") return false;
    TextMaterial m;
    if (doc.contains("outline")) {
        if (!doc["outline"].is_number() || doc["outline"].get<float>() < 0.0f) return false;
        m.outlineWidth = doc["outline"].get<float>();
    }
    if (doc.contains("outlineColor") && !JsonProps::parseColor(doc["outlineColor"], m.outlineColor)) return false;
    if (doc.contains("shadow")) {
        const auto& sh = doc["shadow"];
        if (!sh.is_object() || !sh.contains("offset") || !parseVec2(sh["offset"], m.shadowOffset)) return false;
        m.shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
        if (sh.contains("color") && !JsonProps::parseColor(sh["color"], m.shadowColor)) return false;
    }
    // Reached only when every field passed, so `out` keeps its old value on failure.
    out = m;
    return true;
}

std::optional<TextMaterial> TextMaterials::fromResource(std::string_view id) const {
    if (root_.empty()) return std::nullopt;
    // A cached nullopt also returns here, so a missing or malformed file is neither read nor
    // logged again.
    if (auto it = resources_.find(id); it != resources_.end()) return it->second;
    std::optional<TextMaterial> found;
    std::filesystem::path rel(std::string(id) + ".json");
    // The id becomes a path, and an absolute one would replace root_ when joined. Such ids, and
    // those with a ".." part, count as not found.
    bool inside = !rel.is_absolute() && std::find(rel.begin(), rel.end(), "..") == rel.end();
    std::error_code ec;
    if (inside && std::filesystem::is_regular_file(root_ / rel, ec)) {
        std::ifstream in(root_ / rel, std::ios::binary);
        // With exceptions turned off, bad syntax yields a discarded value, which is tested below.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        TextMaterial m;
        if (!doc.is_discarded() && parseResource(doc, m))
            found = m;
        else
            Log::error("text material \"" + std::string(id) + "\" is not a material record; drawn with its built-in look");
    }
    resources_.emplace(std::string(id), found);
    return found;
}

TextMaterial TextMaterials::find(std::string_view id) const {
    if (id.empty()) return {};
    if (auto it = table_.find(id); it != table_.end()) return it->second;
    if (auto r = fromResource(id)) return *r;
    return builtIn(id);
}

TextMaterial TextMaterials::builtIn(std::string_view id) {
    constexpr std::string_view kSuffix = " Shadow";
    // Takes the last " Shadow" and looks at what follows: "NotoSans-Medium Shadow2" leaves "2" and
    // gets preset 2, nothing left gets preset 1, and "1", "7" or longer text draws plain.
    std::size_t at = id.rfind(kSuffix);
    if (at == std::string_view::npos) return {};
    std::string_view rest = id.substr(at + kSuffix.size());
    if (rest.empty()) return shadowPreset(1);
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '6') return shadowPreset(rest[0] - '0');
    return {};
}

}  // namespace engine
