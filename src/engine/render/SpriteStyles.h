#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteStyle.h"

namespace engine {

// The table of sprite styles that images and sprites name by id, read from JSON:
//   {"styles": {"ball": {"shape": "circle", "color": "#FFFFFF"},
//               "panel": {"shape": "nineSlice", "border": [12, 12, 12, 12]},
//               "button": {"shape": "roundedRect", "radius": 16, "color": [1, 0.8, 0, 1]}}}
// Shapes: "rect" (default), "roundedRect" (radius), "circle", "nineSlice" (border: one
// number or [left, bottom, right, top]), "layers" (a list of shapes, below). "pressed" and
// "disabled" name the styles a widget's picture takes in those states. Colours are
// "#RRGGBB", "#RRGGBBAA", [r, g, b, a] or "@name" of the document's "palette" (optionally
// "@name/0.5" for another alpha). A malformed style is logged and left out; the others load.
// Unknown ids draw as a plain white rectangle.
//
// A layer: {"shape": "rect"|"roundedRect"|"circle"|"ring"|"polygon", "box": [x, y, w, h]
// (fractions of the picture from its top-left, default the whole), "inset": [l, t, r, b]
// (units), "radius" (units) or "round" (fraction of the smaller side), "inner", "start",
// "end" (ring: inner radius fraction, degrees clockwise from the top), "points" ([[x, y],
// ...] fractions of the box, y down, star-shaped about their mean), "rotation" (degrees
// clockwise), "color"}. A style may also say {"like": "other", ...} to start from another
// style defined before it.
class SpriteStyles {
public:
    // False (and nothing changed) when the document is not such an object.
    bool load(const nlohmann::json& doc);
    bool loadText(std::string_view jsonText);

    const SpriteStyle* find(std::string_view id) const;
    const SpriteStyle& get(std::string_view id) const;
    std::size_t size() const { return styles_.size(); }
    std::vector<std::string> ids() const;
    void clear() {
        styles_.clear();
        palette_.clear();
    }
    // A palette colour by name; null when missing.
    const Color* paletteColor(std::string_view name) const;

private:
    bool parse(const nlohmann::json& j, SpriteStyle& out) const;
    bool parseColor(const nlohmann::json& j, Color& out) const;
    bool parseLayer(const nlohmann::json& j, SpriteLayer& out) const;

    std::map<std::string, SpriteStyle, std::less<>> styles_;
    std::map<std::string, Color, std::less<>> palette_;
};

}  // namespace engine
