#include "engine/render/SpriteStyles.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/JsonProps.h"

namespace engine {
namespace {

const SpriteStyle kPlain{};

bool nonNegative(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0;
}

}  // namespace

bool SpriteStyles::loadText(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::error("sprite styles: not valid JSON");
        return false;
    }
    return load(doc);
}

bool SpriteStyles::load(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("styles") || !doc["styles"].is_object()) {
        Log::error("sprite styles: expected an object with a \"styles\" object");
        return false;
    }
    for (auto& [id, j] : doc["styles"].items()) {
        SpriteStyle s;
        if (parse(j, s))
            styles_[id] = s;
        else
            Log::error("sprite style \"" + id + "\" is malformed; left out");
    }
    return true;
}

bool SpriteStyles::parse(const nlohmann::json& j, SpriteStyle& out) {
    if (!j.is_object()) return false;
    if (j.contains("shape")) {
        const auto& sh = j["shape"];
        if (!sh.is_string()) return false;
        std::string name = sh.get<std::string>();
        if (name == "rect") out.shape = SpriteStyle::Shape::Rect;
        else if (name == "roundedRect") out.shape = SpriteStyle::Shape::RoundedRect;
        else if (name == "circle") out.shape = SpriteStyle::Shape::Circle;
        else if (name == "nineSlice") out.shape = SpriteStyle::Shape::NineSlice;
        else return false;
    }
    if (j.contains("radius")) {
        if (!nonNegative(j["radius"])) return false;
        out.radius = j["radius"].get<float>();
    }
    if (j.contains("border")) {
        const auto& b = j["border"];
        if (nonNegative(b)) {
            for (float& e : out.border) e = b.get<float>();
        } else if (b.is_array() && b.size() == 4) {
            for (std::size_t i = 0; i < 4; ++i) {
                if (!nonNegative(b[i])) return false;
                out.border[i] = b[i].get<float>();
            }
        } else {
            return false;
        }
    }
    if (j.contains("color") && !JsonProps::parseColor(j["color"], out.color)) return false;
    return true;
}

const SpriteStyle* SpriteStyles::find(std::string_view id) const {
    auto it = styles_.find(id);
    return it == styles_.end() ? nullptr : &it->second;
}

const SpriteStyle& SpriteStyles::get(std::string_view id) const {
    const SpriteStyle* s = find(id);
    return s ? *s : kPlain;
}

std::vector<std::string> SpriteStyles::ids() const {
    std::vector<std::string> out;
    for (auto& [id, s] : styles_) out.push_back(id);
    return out;
}

}  // namespace engine
