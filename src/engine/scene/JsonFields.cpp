/*
 * Reads typed values out of JSON objects and throws with the quoted key when a value has the wrong
 * shape. The keyed readers look a value up through one helper, check its type and only then
 * convert it, so the JSON library's own type errors do not surface. The vector and colour readers
 * pass the found value on to the converters that callers can also use directly.
 */
#include "engine/scene/JsonFields.h"

#include <stdexcept>

namespace engine {
namespace {

// Null for a missing key and also when `obj` is not an object, so both lead to the fallback. A key
// holding JSON null counts as present and fails the caller's type check. The pointer refers into
// `obj` and lasts no longer than it does.
const nlohmann::json* field(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string quoteKey(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

void JsonFields::fail(std::string_view what, std::string_view problem) {
    throw std::runtime_error(std::string(what) + " " + std::string(problem));
}

float JsonFields::number(const nlohmann::json& obj, std::string_view key, float fallback) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) fail(quoteKey(key), "must be a number");
    return v->get<float>();
}

int JsonFields::integer(const nlohmann::json& obj, std::string_view key, int fallback) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return fallback;
    // A number written with a fraction is refused, even 3.0.
    if (!v->is_number_integer()) fail(quoteKey(key), "must be an integer");
    return v->get<int>();
}

bool JsonFields::boolean(const nlohmann::json& obj, std::string_view key, bool fallback) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(quoteKey(key), "must be true or false");
    return v->get<bool>();
}

std::string JsonFields::string(const nlohmann::json& obj, std::string_view key, std::string fallback) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) fail(quoteKey(key), "must be a string");
    return v->get<std::string>();
}

Vector3 JsonFields::toVector3(const nlohmann::json& v, std::string_view what, Vector3 fallback) {
    bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
    // Starts only if the size fits and stops at the first element that is not a number, so the
    // reads below stay within the array.
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) fail(what, "must be [x, y] or [x, y, z]");
    // With fallback (0, 0, 5), [1, 2] gives (1, 2, 5) and [1, 2, 3] gives (1, 2, 3).
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : fallback.z};
}

Color JsonFields::toColor(const nlohmann::json& v, std::string_view what) {
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) fail(what, "must be [r, g, b] or [r, g, b, a]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

Vector3 JsonFields::vector3(const nlohmann::json& obj, std::string_view key, Vector3 fallback) {
    const nlohmann::json* v = field(obj, key);
    return v ? toVector3(*v, quoteKey(key), fallback) : fallback;
}

Vector3 JsonFields::scale(const nlohmann::json& obj, std::string_view key, Vector3 fallback) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return fallback;
    if (v->is_number()) {
        float s = v->get<float>();
        return {s, s, s};
    }
    // The caller's fallback serves only a missing key: [2, 3] gives (2, 3, 1) whatever fallback.z
    // is.
    return toVector3(*v, quoteKey(key), {1.0f, 1.0f, 1.0f});
}

Color JsonFields::color(const nlohmann::json& obj, std::string_view key, Color fallback) {
    const nlohmann::json* v = field(obj, key);
    return v ? toColor(*v, quoteKey(key)) : fallback;
}

void JsonFields::checkKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> allowed) {
    if (!obj.is_object()) fail("properties", "must be a JSON object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (it.key() == "type") continue;
        bool known = false;
        for (std::string_view a : allowed) known = known || a == it.key();
        if (!known) fail("unknown property", quoteKey(it.key()));
    }
}

// Leaves `min` and `max` untouched when the key is missing, so callers set their defaults
// beforehand. The shape is checked before either is written, so a throw leaves them unchanged too.
void JsonFields::range(const nlohmann::json& obj, std::string_view key, float& min, float& max) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return;
    if (v->is_number()) {
        min = max = v->get<float>();
        return;
    }
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        fail(quoteKey(key), "must be a number or [min, max]");
    min = (*v)[0].get<float>();
    max = (*v)[1].get<float>();
}

}  // namespace engine
