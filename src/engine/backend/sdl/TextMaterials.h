#pragma once

#include <map>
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
// Ids not in the table that end in " Shadow" or " Shadow2" to " Shadow6" (the six shadow
// materials every font comes with) get a built-in look: a soft drop shadow, then outlines
// growing with the number. Other ids draw the text plain.
class TextMaterials {
public:
    static constexpr float kReferenceFontSize = 36.0f;

    // Reads the document's "textMaterials" object when it has one; malformed entries are
    // logged and left out. False when the object is there but is not an object.
    bool load(const nlohmann::json& doc);
    void set(std::string id, const TextMaterial& m) { table_[std::move(id)] = m; }
    void clear() { table_.clear(); }

    // The look of `id`; plain (no outline, no shadow) for an empty or unknown id.
    TextMaterial find(std::string_view id) const;
    // The built-in look of one of the six shadow materials by its number (1 to 6).
    static TextMaterial shadowPreset(int number);

private:
    std::map<std::string, TextMaterial, std::less<>> table_;
};

}  // namespace engine
