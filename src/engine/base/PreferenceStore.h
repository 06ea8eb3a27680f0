#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/FileStore.h"

namespace engine {

// The key-value preference store (sound switches, language, daily ad flags): ints, floats
// and strings, kept as one JSON file in the persistent folder. Changes are written
// atomically by save(), or by pump() once they are kSaveDelaySeconds old. A file that
// cannot be read starts an empty store; the file is kept aside as "<name>.bad".
class PreferenceStore {
public:
    static constexpr const char* kDefaultFileName = "/prefs.json";
    static constexpr double kSaveDelaySeconds = 0.5;
    using MonotonicSeconds = std::function<double()>;

    explicit PreferenceStore(FileStore files, std::string fileName = kDefaultFileName,
                             MonotonicSeconds clock = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A getter answers `fallback` when the key is missing or holds another type.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    void setInt(std::string_view key, std::int32_t value);
    // Non-finite values have no JSON form and are refused with a logged error.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes pending changes now; false when the write failed (they stay pending).
    bool save();
    // Once per frame: writes changes that have waited kSaveDelaySeconds.
    void pump();
    bool isDirty() const { return dirty_; }

    // Re-reads the file, dropping unsaved changes.
    void reload();

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void markChanged();
    std::string serialize() const;
    void setValue(std::string_view key, Value value);

    FileStore files_;
    std::string fileName_;
    MonotonicSeconds clock_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool retryBlocked_ = false;
    double firstChangeAt_ = 0.0;
};

}  // namespace engine
