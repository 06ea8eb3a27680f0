#pragma once

#include <filesystem>

#include "services/cloud/GameService.h"

namespace Trelix6 {

// The desktop's game service: the saved games live in a folder ("cloud/" of the data
// folder), each as "<name>.bin" with its description in "<name>.json". Opening a game
// never saved succeeds with an empty description, as the phone's service does. Faults can
// be switched on to try the game's handling of them.
class FileGameService : public IGameService {
public:
    struct Faults {
        bool signInRefused = false;
        bool openFails = false;
        bool commitFails = false;
        bool readFails = false;
        bool nullDescription = false;  // the description reads "(null)"
        bool noAnswer = false;         // nothing ever answers
    };

    // `enabled` false is "--cloud off": nobody can sign in.
    FileGameService(std::filesystem::path folder, bool enabled);

    Faults& faults() { return faults_; }

    void SetDebugLog(bool) override {}
    void Activate() override {}
    void Authenticate(std::function<void(SignInStatus)> done) override;
    bool IsAuthenticated() override { return signedIn_; }
    void SignIn(std::function<void(bool)> done) override;
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenDone done) override;
    void CommitUpdate(const SavedGame& game, const std::string& description, std::vector<std::uint8_t> data,
                      OpenDone done) override;
    void ReadBinaryData(const SavedGame& game, ReadDone done) override;

private:
    std::filesystem::path fileOf(const std::string& name, const char* extension) const;
    static bool PlainName(const std::string& name);

    std::filesystem::path folder_;
    bool enabled_;
    bool signedIn_ = false;
    Faults faults_;
};

}  // namespace Trelix6
