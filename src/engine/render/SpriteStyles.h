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
// number or [left, bottom, right, top]). A malformed style is logged and left out; the
// others load. Unknown ids draw as a plain white rectangle.
class SpriteStyles {
public:
    // False (and nothing changed) when the document is not such an object.
    bool load(const nlohmann::json& doc);
    bool loadText(std::string_view jsonText);

    const SpriteStyle* find(std::string_view id) const;
    const SpriteStyle& get(std::string_view id) const;
    std::size_t size() const { return styles_.size(); }
    std::vector<std::string> ids() const;
    void clear() { styles_.clear(); }

private:
    static bool parse(const nlohmann::json& j, SpriteStyle& out);

    std::map<std::string, SpriteStyle, std::less<>> styles_;
};

}  // namespace engine
