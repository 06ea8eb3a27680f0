/*
 * Loads a colour palette and sprite styles from JSON and looks them up by name. The palette is
 * read first because style colours can refer to it; the styles follow in passes, so that one can
 * start as a copy of another. A malformed entry is logged and left out while the rest still load,
 * and only a document of the wrong overall form makes loading fail. Nothing is cleared beforehand:
 * a second load adds to the first and replaces entries of the same name.
 */
#include "engine/render/SpriteStyles.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/JsonProps.h"

namespace engine {
namespace {

// What get() returns for an unknown id: a white rectangle with no border or layers.
const SpriteStyle kPlain{};

bool finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// For radius and border, where a negative size has no meaning.
bool nonNegative(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0;
}

}  // namespace

bool SpriteStyles::loadText(std::string_view text) {
    // The last argument turns parse exceptions off; a syntax error gives a discarded value
    // instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::error("sprite styles: not valid JSON");
        return false;
    }
    return load(doc);
}

bool SpriteStyles::load(const nlohmann::json& doc) {
    // The document is const, and operator[] on a const object must not be given a missing key, so
    // contains() comes first here and in the parsers below.
    if (!doc.is_object() || !doc.contains("styles") || !doc["styles"].is_object()) {
        Log::error("sprite styles: expected an object with a \"styles\" object");
        return false;
    }
    if (doc.contains("palette") && doc["palette"].is_object()) {
        for (auto& [name, v] : doc["palette"].items()) {
            Color c;
            // This is the plain parser, so a palette entry cannot refer to another one with '@'.
            if (JsonProps::parseColor(v, c))
                palette_[name] = c;
            else
                Log::error("palette colour \"" + name + "\" is malformed; left out");
        }
    }
    // A style "like" another is parsed once that one is; passes go on while any resolves.
    std::vector<std::string> pending;
    for (auto& [id, j] : doc["styles"].items()) pending.push_back(id);
    // Holds the ids already dealt with, failed ones included, so a style waiting for a failed base
    // stops waiting and gets its own error.
    std::map<std::string, bool, std::less<>> parsed;
    bool progress = true;
    // Take a like b, b like c, and c on its own. Keys come in sorted order, so the first pass puts
    // off a and b and parses c, the second parses b and the third a. A pass that settles nothing
    // ends the loop, leaving styles that are in a cycle or build on one.
    while (!pending.empty() && progress) {
        progress = false;
        std::vector<std::string> later;
        for (const std::string& id : pending) {
            const nlohmann::json& j = doc["styles"][id];
            SpriteStyle s;
            if (j.is_object() && j.contains("like")) {
                const std::string base = j["like"].is_string() ? j["like"].get<std::string>() : std::string();
                // Waits only for a base in this document that is still open. Other names go
                // straight to find(), so a base from an earlier load works, and a style like its
                // own id extends its earlier version.
                if (doc["styles"].contains(base) && base != id && !parsed.count(base)) {
                    later.push_back(id);
                    continue;
                }
                const SpriteStyle* b = find(base);
                if (!b) {
                    Log::error("sprite style \"" + id + "\" is like a style that does not load; left out");
                    parsed[id] = false;
                    progress = true;
                    continue;
                }
                // parse() overwrites only what the JSON names, so everything else comes from the
                // base.
                s = *b;
            }
            // Parsing works on a local copy, so a style that fails halfway never reaches the map.
            if (parse(j, s))
                styles_[id] = s;
            else
                Log::error("sprite style \"" + id + "\" is malformed; left out");
            parsed[id] = true;
            progress = true;
        }
        pending = std::move(later);
    }
    for (const std::string& id : pending) Log::error("sprite style \"" + id + "\" is like itself in a loop; left out");
    return true;
}

const Color* SpriteStyles::paletteColor(std::string_view name) const {
    auto it = palette_.find(name);
    return it == palette_.end() ? nullptr : &it->second;
}

bool SpriteStyles::parseColor(const nlohmann::json& j, Color& out) const {
    // "@name" takes the palette colour as it is; "@name/0.5" sets its alpha to 0.5, replacing the
    // palette's alpha, not multiplying it.
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '@') {
        std::string name = j.get<std::string>().substr(1);
        // Negative means that no alpha was written.
        float alpha = -1.0f;
        if (auto slash = name.find('/'); slash != std::string::npos) {
            char* end = nullptr;
            const std::string a = name.substr(slash + 1);
            alpha = std::strtof(a.c_str(), &end);
            // The end test refuses trailing text such as "0.5x". Empty text needs its own test,
            // since strtof then stops at the terminator as if all was read. Writing the range test
            // negated refuses NaN as well.
            if (a.empty() || *end != '\0' || !(alpha >= 0.0f && alpha <= 1.0f)) return false;
            name.resize(slash);
        }
        const Color* c = paletteColor(name);
        if (!c) return false;
        out = *c;
        if (alpha >= 0.0f) out.a = alpha;
        return true;
    }
    return JsonProps::parseColor(j, out);
}

bool SpriteStyles::parseLayer(const nlohmann::json& j, SpriteLayer& out) const {
    if (!j.is_object()) return false;
    static const std::pair<const char*, SpriteLayer::Kind> kinds[] = {
        {"rect", SpriteLayer::Kind::Rect},     {"roundedRect", SpriteLayer::Kind::RoundedRect},
        {"circle", SpriteLayer::Kind::Circle}, {"ring", SpriteLayer::Kind::Ring},
        {"polygon", SpriteLayer::Kind::Polygon}};
    // A layer must name its shape, while a style may leave it out.
    if (!j.contains("shape") || !j["shape"].is_string()) return false;
    bool known = false;
    for (auto& [name, kind] : kinds)
        if (j["shape"].get<std::string>() == name) {
            out.kind = kind;
            known = true;
        }
    if (!known) return false;
    // A missing key keeps the default and counts as success. A bad value may leave `dst` partly
    // written, but it fails the layer and with it the whole style.
    const auto four = [&](const char* key, float* dst) {
        if (!j.contains(key)) return true;
        const auto& v = j[key];
        if (!v.is_array() || v.size() != 4) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!finite(v[i])) return false;
            dst[i] = v[i].get<float>();
        }
        return true;
    };
    const auto one = [&](const char* key, float& dst) {
        if (!j.contains(key)) return true;
        if (!finite(j[key])) return false;
        dst = j[key].get<float>();
        return true;
    };
    if (!four("box", out.box) || !four("inset", out.inset) || !one("radius", out.radius) || !one("round", out.round) ||
        !one("inner", out.inner) || !one("start", out.start) || !one("end", out.end) || !one("rotation", out.rotation))
        return false;
    if (j.contains("points")) {
        const auto& pts = j["points"];
        if (!pts.is_array()) return false;
        for (const auto& p : pts) {
            if (!p.is_array() || p.size() != 2 || !finite(p[0]) || !finite(p[1])) return false;
            out.points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
    }
    // Only a polygon needs points, and fewer than three enclose no area.
    if (out.kind == SpriteLayer::Kind::Polygon && out.points.size() < 3) return false;
    if (j.contains("color") && !parseColor(j["color"], out.color)) return false;
    return true;
}

bool SpriteStyles::parse(const nlohmann::json& j, SpriteStyle& out) const {
    if (!j.is_object()) return false;
    if (j.contains("shape")) {
        const auto& sh = j["shape"];
        if (!sh.is_string()) return false;
        std::string name = sh.get<std::string>();
        if (name == "rect") out.shape = SpriteStyle::Shape::Rect;
        else if (name == "roundedRect") out.shape = SpriteStyle::Shape::RoundedRect;
        else if (name == "circle") out.shape = SpriteStyle::Shape::Circle;
        else if (name == "nineSlice") out.shape = SpriteStyle::Shape::NineSlice;
        else if (name == "layers") out.shape = SpriteStyle::Shape::Layers;
        else return false;
    }
    if (j.contains("layers")) {
        const auto& ls = j["layers"];
        if (!ls.is_array()) return false;
        // Layers copied from a base style are replaced as a set, not added to.
        out.layers.clear();
        for (const auto& l : ls) {
            SpriteLayer layer;
            if (!parseLayer(l, layer)) return false;
            out.layers.push_back(std::move(layer));
        }
        // Layers imply the shape, but a shape given explicitly stands.
        if (!j.contains("shape")) out.shape = SpriteStyle::Shape::Layers;
    }
    for (const char* key : {"pressed", "disabled"}) {
        if (!j.contains(key)) continue;
        // Only the type is checked. If the named style does not exist, the draw list's stateLook()
        // finds nothing and the widget is tinted.
        if (!j[key].is_string()) return false;
        (std::string(key) == "pressed" ? out.pressed : out.disabled) = j[key].get<std::string>();
    }
    if (j.contains("radius")) {
        if (!nonNegative(j["radius"])) return false;
        out.radius = j["radius"].get<float>();
    }
    if (j.contains("border")) {
        const auto& b = j["border"];
        // One number sets all four sides, so 12 gives 12, 12, 12, 12. A negative number is no
        // array either and ends in the failing branch.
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
    if (j.contains("color") && !parseColor(j["color"], out.color)) return false;
    return true;
}

// Points at the stored style, not a copy, so a later load can change what it shows.
const SpriteStyle* SpriteStyles::find(std::string_view id) const {
    auto it = styles_.find(id);
    return it == styles_.end() ? nullptr : &it->second;
}

// For callers that need something to draw in any case; use find() where a missing style matters.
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
