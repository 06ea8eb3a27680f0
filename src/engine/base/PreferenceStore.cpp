/*
 * Keeps typed values in one map, filled from a JSON document and written back whole. The
 * constructor and reload() fill the map, and the getters consult only the map. Changes go through
 * markChanged(), which starts the save delay; pump() saves once the delay has passed, and the
 * destructor tries to save whatever is still dirty.
 */
#include "engine/base/PreferenceStore.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kInts = "int";
constexpr const char* kFloats = "float";
constexpr const char* kStrings = "string";
constexpr int kFormatVersion = 1;

// A steady clock does not jump when the system time is changed. Only differences between readings
// are used, so its starting point does not matter.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Unsigned is tested first because is_number_integer() is also true for unsigned values, and a
// huge one would wrap when read as int64. For example, 3000000000 is parsed as unsigned, exceeds
// 2147483647 and is refused.
bool fitsInt32(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!v.is_number_integer()) return false;
    auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

// The file holds three flat sections; deeper nesting or a larger file is not ours, and
// parsing it whole would cost far more memory than its size.
constexpr std::size_t kMaxFileBytes = 1u << 20;
constexpr int kMaxDepth = 8;

// The deepest nesting of arrays and objects, counted without parsing; strings are skipped.
bool nestsWithin(const std::string& text, int limit) {
    // With a limit of 2, {"a":[1]} reaches depth 2 and passes, while {"a":[[1]]} fails at the
    // third opening bracket. Unbalanced text is not detected here; the parser does that.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is consumed whatever it is, so an escaped quote does
            // not end the string and brackets after it are still ignored.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The range is checked as a double, before narrowing: 1e39 is a valid double but exceeds the
// largest float. Whole numbers are accepted too, so 3 in the float section loads as 3.0f.
bool fitsFloat(const json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

PreferenceStore::PreferenceStore(FileStore files, std::string fileName, MonotonicSeconds clock)
    : files_(std::move(files)), fileName_(std::move(fileName)), clock_(std::move(clock)) {
    if (!clock_) clock_ = steadySeconds;
    reload();
}

PreferenceStore::~PreferenceStore() {
    if (dirty_) save();
}

// Flags are cleared before reading, so each early return below leaves an empty store with nothing
// pending.
void PreferenceStore::reload() {
    values_.clear();
    dirty_ = false;
    retryBlocked_ = false;
    auto text = files_.readText(FileFolder::Persistent, fileName_);
    if (!text) {
        // A missing file is the normal state before the first save, so it is not reported.
        if (text.error != FileError::NotFound) Log::error("Preferences not read: " + text.message);
        return;
    }
    // The size test comes first, so an oversized text is not scanned for nesting either.
    const bool fits = text.value.size() <= kMaxFileBytes && nestsWithin(text.value, kMaxDepth);
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches.
    json doc = fits ? json::parse(text.value, nullptr, false) : json();
    if (!fits || doc.is_discarded() || !doc.is_object()) {
        const std::string aside = fileName_ + ".bad";
        Log::error("Preference file " + fileName_ + (fits ? " is corrupt" : " is too large or too deeply nested") +
                   "; starting empty, kept as " + aside);
        // Moving the file away keeps the next save from overwriting it. If the move fails, the
        // store still continues empty.
        auto moved = files_.rename(FileFolder::Persistent, fileName_, aside);
        if (!moved) Log::error("Preference file not set aside: " + moved.message);
        return;
    }
    // Loads one section entry by entry. A missing section is silently accepted, and one bad entry
    // costs only itself, not its neighbours.
    auto section = [&](const char* name, auto accept) {
        auto it = doc.find(name);
        if (it == doc.end()) return;
        if (!it->is_object()) {
            Log::warning(std::string("Preference section \"") + name + "\" is not an object");
            return;
        }
        for (auto& [key, v] : it->items())
            if (!accept(key, v))
                Log::warning("Preference \"" + key + "\" skipped: bad " + name + " value");
    };
    section(kInts, [&](const std::string& key, const json& v) {
        if (!fitsInt32(v)) return false;
        values_[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
        return true;
    });
    section(kFloats, [&](const std::string& key, const json& v) {
        if (!fitsFloat(v)) return false;
        values_[key] = v.get<float>();
        return true;
    });
    // All sections fill the same map, so a key that appears in several takes its value from the
    // last one read: a string beats a float, and a float beats an int.
    section(kStrings, [&](const std::string& key, const json& v) {
        if (!v.is_string()) return false;
        values_[key] = v.get<std::string>();
        return true;
    });
}

// Sections are created even when empty, so the document has the same shape for any content.
// Widening a float to double is exact, so the stored value reads back as the same float.
std::string PreferenceStore::serialize() const {
    json doc = {{"version", kFormatVersion},
                {kInts, json::object()},
                {kFloats, json::object()},
                {kStrings, json::object()}};
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<std::int32_t>(&value)) doc[kInts][key] = *i;
        else if (auto* f = std::get_if<float>(&value)) doc[kFloats][key] = static_cast<double>(*f);
        else doc[kStrings][key] = std::get<std::string>(value);
    }
    // Replacement characters keep invalid UTF-8 in a stored string from aborting the save.
    return doc.dump(1, '\t', false, json::error_handler_t::replace);
}

// Types are not converted: a key stored as the float 2.0 answers the fallback here.
std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// Writing an equal value leaves the store clean and causes no save. The comparison includes the
// type, so replacing the int 1 with the float 1.0 counts as a change and the key then holds a
// float.
void PreferenceStore::setValue(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    markChanged();
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) { setValue(key, value); }

void PreferenceStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::error("Preference \"" + std::string(key) + "\" not set: the value is not finite");
        return;
    }
    setValue(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    setValue(key, std::string(value));
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markChanged();
}

// Marks a change even when the map was already empty, so a save follows either way.
void PreferenceStore::deleteAll() {
    values_.clear();
    markChanged();
}

// The delay runs from the first unsaved change, not the latest, so steady changes cannot postpone
// the save forever. Changes at 10.0 and 10.4 are both written by the first pump() at or after
// 10.5.
void PreferenceStore::markChanged() {
    if (!dirty_) firstChangeAt_ = clock_();
    dirty_ = true;
    retryBlocked_ = false;
}

// A clean store reports success without touching the file. dirty_ is cleared only after the write
// succeeded, so a failure loses nothing held in memory.
bool PreferenceStore::save() {
    if (!dirty_) return true;
    auto written = files_.writeText(FileFolder::Persistent, fileName_, serialize());
    if (!written) {
        Log::error("Preferences not saved: " + written.message);
        // Keep the changes, but wait for the next change or an explicit save to try again.
        retryBlocked_ = true;
        return false;
    }
    dirty_ = false;
    return true;
}

// After a failed save the block stops a retry, and a logged error, on every frame. The next change
// lifts it but keeps the old firstChangeAt_, so the retry does not wait a fresh delay.
void PreferenceStore::pump() {
    if (!dirty_ || retryBlocked_) return;
    if (clock_() - firstChangeAt_ >= kSaveDelaySeconds) save();
}

}  // namespace engine
