#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

namespace engine {

// Typed reads of a component's or style's JSON properties. A missing property gives the
// default quietly; a malformed one logs an error naming the owner and gives the default.
// Vectors are [x, y]; colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
class JsonProps {
public:
    JsonProps(const nlohmann::json& props, std::string owner) : j_(props), owner_(std::move(owner)) {}

    bool has(std::string_view key) const;
    float number(std::string_view key, float def) const;
    int integer(std::string_view key, int def) const;
    bool flag(std::string_view key, bool def) const;
    std::string text(std::string_view key, std::string def) const;
    Vector2 vec2(std::string_view key, Vector2 def) const;
    // Four numbers, e.g. padding [left, right, top, bottom].
    std::array<float, 4> vec4(std::string_view key, std::array<float, 4> def) const;
    Color color(std::string_view key, Color def) const;
    // The index of the property's text among `names`.
    int choice(std::string_view key, std::initializer_list<std::string_view> names, int def) const;

    static bool parseColor(const nlohmann::json& v, Color& out);
    static bool parseColorText(std::string_view text, Color& out);

private:
    const nlohmann::json* find(std::string_view key) const;
    void bad(std::string_view key, std::string_view expected) const;

    const nlohmann::json& j_;
    std::string owner_;
};

}  // namespace engine
