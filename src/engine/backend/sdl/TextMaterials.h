#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

namespace engine {

// How a label's material draws it: an outline around the glyphs and a drop shadow below
// them. Widths and offsets are reference pixels at a 36 px font and scale with the size.
struct TextMaterial {
    float outlineWidth = 0.0f;
    Color outlineColor = Color::black();
    Vector2 shadowOffset{};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};

    bool hasOutline() const { return outlineWidth > 0.0f && outlineColor.a > 0.0f; }
    bool hasShadow() const { return shadowColor.a > 0.0f && shadowOffset != Vector2{}; }
};

// The label materials by id, read from the "textMaterials" object of the sprite style
// document:
//   {"textMaterials": {"Fonts & Materials/NotoSans-Medium Shadow2":
//        {"outline": 2, "outlineColor": "#000000", "shadow": [0, -3], "shadowColor": [0, 0, 0, 0.5]}}}
// Ids not in the table are looked up as material resources under the assets folder, when
// one is set: "<assets>/<id>.json" holding
//   {"type": "material", "outline": 1, "shadow": {"offset": [2, -2], "color": [0, 0, 0, 0.6]}}
// (optional "outlineColor", black by default). Failing that, ids that end in " Shadow" or
// " Shadow2" to " Shadow6" (the six shadow materials every font comes with) get a built-in
// look: a soft drop shadow, then outlines growing with the number. Other ids draw plain.
class TextMaterials {
public:
    static constexpr float kReferenceFontSize = 36.0f;

    // Reads the document's "textMaterials" object when it has one; malformed entries are
    // logged and left out. False when the object is there but is not an object.
    bool load(const nlohmann::json& doc);
    void set(std::string id, const TextMaterial& m) { table_[std::move(id)] = m; }
    void clear() {
        table_.clear();
        resources_.clear();
    }
    void setResourceRoot(std::filesystem::path root) {
        root_ = std::move(root);
        resources_.clear();
    }

    // The look of `id`; plain (no outline, no shadow) for an empty or unknown id. A
    // resource is read once; a malformed one is logged and falls back to the built-in look.
    TextMaterial find(std::string_view id) const;
    // Reads a material resource's document; false when it is not a material record.
    static bool parseResource(const nlohmann::json& doc, TextMaterial& out);
    // The built-in look of one of the six shadow materials by its number (1 to 6).
    static TextMaterial shadowPreset(int number);

private:
    std::optional<TextMaterial> fromResource(std::string_view id) const;
    static TextMaterial builtIn(std::string_view id);

    std::map<std::string, TextMaterial, std::less<>> table_;
    std::filesystem::path root_;
    // Resources read so far (nullopt: none there); a cache, so lookups stay const.
    mutable std::map<std::string, std::optional<TextMaterial>, std::less<>> resources_;
};

}  // namespace engine
