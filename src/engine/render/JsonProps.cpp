/*
 * Reads typed values from a JSON object, testing the type before each conversion because
 * nlohmann's get() throws on a mismatch. Each reader looks its key up with find(), and on a bad
 * value calls bad() and gives back the caller's default whole, never a mix of the two. The JSON is
 * held by reference and must outlive the reader. The static colour parsers log nothing and report
 * failure only through their result.
 */
#include "engine/render/JsonProps.h"

#include <algorithm>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Gives 0 to 15 for either letter case; the -1 makes parseColorText() fail.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// NaN and infinity are refused too, since a document built in code can hold them.
bool finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

const nlohmann::json* JsonProps::find(std::string_view key) const {
    // Props that are not an object, such as null, count as having no keys, so readers give their
    // defaults without logging.
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(std::string(key));
    return it == j_.end() ? nullptr : &*it;
}

// Also true for a key set to null, which the typed readers then report as malformed.
bool JsonProps::has(std::string_view key) const { return find(key) != nullptr; }

void JsonProps::bad(std::string_view key, std::string_view expected) const {
    Log::error(owner_ + ": property \"" + std::string(key) + "\" should be " + std::string(expected) +
               "; default kept");
}

float JsonProps::number(std::string_view key, float def) const {
    const auto* v = find(key);
    if (!v) return def;
    if (!finite(*v)) {
        bad(key, "a number");
        return def;
    }
    return v->get<float>();
}

int JsonProps::integer(std::string_view key, int def) const {
    const auto* v = find(key);
    if (!v) return def;
    // 3 passes but 3.0 does not, because the parser stores it as a floating-point value.
    if (!v->is_number_integer()) {
        bad(key, "an integer");
        return def;
    }
    return v->get<int>();
}

bool JsonProps::flag(std::string_view key, bool def) const {
    const auto* v = find(key);
    if (!v) return def;
    if (!v->is_boolean()) {
        bad(key, "true or false");
        return def;
    }
    return v->get<bool>();
}

std::string JsonProps::text(std::string_view key, std::string def) const {
    const auto* v = find(key);
    if (!v) return def;
    if (!v->is_string()) {
        bad(key, "a text");
        return def;
    }
    return v->get<std::string>();
}

Vector2 JsonProps::vec2(std::string_view key, Vector2 def) const {
    const auto* v = find(key);
    if (!v) return def;
    // The size is tested before the elements are indexed; reading past the end of a const array is
    // undefined.
    if (!v->is_array() || v->size() != 2 || !finite((*v)[0]) || !finite((*v)[1])) {
        bad(key, "[x, y]");
        return def;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

std::array<float, 4> JsonProps::vec4(std::string_view key, std::array<float, 4> def) const {
    const auto* v = find(key);
    if (!v) return def;
    if (!v->is_array() || v->size() != 4 || !std::all_of(v->begin(), v->end(), [](const nlohmann::json& x) { return finite(x); })) {
        bad(key, "[a, b, c, d]");
        return def;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
}

Color JsonProps::color(std::string_view key, Color def) const {
    const auto* v = find(key);
    if (!v) return def;
    Color c;
    if (!parseColor(*v, c)) {
        bad(key, "a colour");
        return def;
    }
    return c;
}

// The result depends on the order of `names`: with "left" and "right" listed, "right" gives 1.
// Case matters. An unlisted text and a value that is no text share the error below, which spells
// out the accepted names.
int JsonProps::choice(std::string_view key, std::initializer_list<std::string_view> names, int def) const {
    const auto* v = find(key);
    if (!v) return def;
    if (v->is_string()) {
        int i = 0;
        for (auto n : names) {
            if (n == v->get<std::string>()) return i;
            ++i;
        }
    }
    std::string expected = "one of";
    for (auto n : names) expected += " \"" + std::string(n) + "\"";
    bad(key, expected);
    return def;
}

bool JsonProps::parseColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) return parseColorText(v.get<std::string>(), out);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    // Values are gathered here first, so `out` stays untouched on failure. Three numbers leave
    // alpha at 1.
    float ch[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!finite(v[i])) return false;
        float f = v[i].get<float>();
        // Values out of range fail instead of being clamped, so a colour written as 0 to 255 is
        // reported.
        if (f < 0.0f || f > 1.0f) return false;
        ch[i] = f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool JsonProps::parseColorText(std::string_view t, Color& out) {
    if (t.empty() || t.front() != '#' || (t.size() != 7 && t.size() != 9)) return false;
    float ch[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Pair i starts at 1 + 2i, after the '#'. Seven characters run i from 0 to 2 and keep alpha at
    // 1; nine also fill alpha. "#FF8000" gives 1, 128 / 255 (about 0.502) and 0.
    for (std::size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        int hi = hexDigit(t[1 + i * 2]), lo = hexDigit(t[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

}  // namespace engine
