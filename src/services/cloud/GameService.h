#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Trelix6 {

enum class SignInStatus { Success, InternalError, Canceled };
enum class SavedGameRequestStatus { Success, TimeoutError, AuthenticationError, BadInputError, InternalError };

const char* SignInStatusName(SignInStatus status);
const char* SavedGameRequestStatusName(SavedGameRequestStatus status);

// A saved game as the service describes it.
struct SavedGameMetadata {
    std::string Filename;
    std::string Description;
};
using SavedGame = std::shared_ptr<const SavedGameMetadata>;

// The platform's game service. Answers may come on any thread, or late.
class IGameService {
public:
    using OpenDone = std::function<void(SavedGameRequestStatus, SavedGame)>;
    using ReadDone = std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)>;

    virtual ~IGameService() = default;
    virtual void SetDebugLog(bool on) = 0;
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
    virtual bool IsAuthenticated() = 0;
    virtual void SignIn(std::function<void(bool)> done) = 0;
    // Opens by name, from the cache or the network, conflicts resolved by the unmerged version.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenDone done) = 0;
    virtual void CommitUpdate(const SavedGame& game, const std::string& description,
                              std::vector<std::uint8_t> data, OpenDone done) = 0;
    virtual void ReadBinaryData(const SavedGame& game, ReadDone done) = 0;
};

}  // namespace Trelix6
