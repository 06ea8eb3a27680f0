#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/user/UserDataHooks.h"

namespace engine {
class FileStore;
class PreferenceStore;
}  // namespace engine

namespace Trelix6 {

// What the player record is built from; the application sets it before the first
// UserData::Instance().
struct UserDataContext {
    // The save files' folder. Null: the desktop default folders.
    std::shared_ptr<engine::FileStore> Files;
    // The switches' store. Null: a store in the same persistent folder.
    std::shared_ptr<engine::PreferenceStore> Preferences;
    // The device's unique identifier: the player id (MUID) of a new record.
    std::string DeviceUniqueIdentifier;
    // The application version, the first half of GetAppFullVersion.
    std::string ApplicationVersion;
    // Monotonic seconds, for pacing the retries of a failed save write. Empty: the steady
    // clock.
    std::function<double()> MonotonicSeconds;
    UserDataHooks Hooks;
};

}  // namespace Trelix6
