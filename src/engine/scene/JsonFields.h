#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace engine {

// Typed reads of component properties in scene and template files. A present field of the
// wrong shape throws std::runtime_error naming the field; the scene loader turns that into
// an error naming the file and the object. A missing field gives the fallback.
class JsonFields {
public:
    static float number(const nlohmann::json& obj, std::string_view key, float fallback);
    static int integer(const nlohmann::json& obj, std::string_view key, int fallback);
    static bool boolean(const nlohmann::json& obj, std::string_view key, bool fallback);
    static std::string string(const nlohmann::json& obj, std::string_view key,
                              std::string fallback = {});
    // [x, y] or [x, y, z]; missing z takes fallback.z.
    static Vector3 vector3(const nlohmann::json& obj, std::string_view key, Vector3 fallback);
    // A bare number s means (s, s, s); otherwise as vector3 (z defaults to 1).
    static Vector3 scale(const nlohmann::json& obj, std::string_view key, Vector3 fallback);
    // [r, g, b] or [r, g, b, a], channels 0..1.
    static Color color(const nlohmann::json& obj, std::string_view key, Color fallback);

    // The same shapes for a value already taken out of its object.
    static Vector3 toVector3(const nlohmann::json& v, std::string_view what, Vector3 fallback);
    static Color toColor(const nlohmann::json& v, std::string_view what);

    // Throws on a key of `obj` that is not listed ("type" is always allowed), so that a
    // misspelt property fails the load instead of being ignored.
    static void checkKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> allowed);
    // A number n means [n, n]; otherwise [min, max].
    static void range(const nlohmann::json& obj, std::string_view key, float& min, float& max);

    // Throws "<what> <problem>".
    [[noreturn]] static void fail(std::string_view what, std::string_view problem);
};

}  // namespace engine
