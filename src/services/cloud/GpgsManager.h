#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/cloud/GameService.h"

namespace Trelix6 {

struct GpgsManagerContext {
    std::shared_ptr<IGameService> Service;
    // The packed player record to save.
    std::function<std::vector<std::uint8_t>()> PackedUserData;
    // The local date and time as text, for the description.
    std::function<std::string()> NowText;
    // Every operation ends by this much real time at the latest.
    float DeadlineSeconds = 30.0f;
};

// The player record's copy in the platform's game service: one saved game "savegame".
// Every operation ends in exactly one of the three callbacks, on the main thread.
class GpgsManager {
public:
    static constexpr const char* kSavedGameName = "savegame";
    static constexpr const char* kDescriptionPrefix = "Saved Game at ";
    static constexpr const char* kNullDescription = "(null)";

    static void Configure(GpgsManagerContext context);
    static void ResetForTests();

    static inline SignInStatus LastSignInStatus = SignInStatus::InternalError;
    static inline std::function<void(std::optional<std::vector<std::uint8_t>>, SavedGame)> OnSaveWorkSuccess;
    static inline std::function<void()> OnSaveWorkFail;
    static inline std::function<void(SavedGame)> OnLoadCheck;

    static void Init();
    static void Login(std::function<void(bool)> onComplete);
    static void SaveGame();
    static void LoadGame();
    static void LoadGame(const SavedGame& game);

private:
    struct Operation;
    static std::shared_ptr<Operation> Begin(const char* name);
};

}  // namespace Trelix6
