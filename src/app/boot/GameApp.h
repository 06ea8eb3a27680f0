#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/GameOptions.h"
#include "app/boot/ScriptCommand.h"
#include "app/ports/AppServices.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/FileStore.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/base/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
class HttpClient;
}
namespace Net::Orvane::Service {
class DesktopAdSdk;
}
namespace engine {
class FixedClockSource;
}

namespace Trelix6 {

class GamePlayServices;
struct PlayScreenPorts;

// The whole game in one process: the engine and its backend, the folders, clock and
// random seed, the assets, the component registry and scene loader, the outside services
// (stand-ins where none exist yet), the data manager's and player record's wiring, and the
// title scene. Run() plays the main loop (or the script) and answers the exit status.
class GameApp {
public:
    static constexpr const char* kApplicationIdentifier = "com.trelix.game";
    static constexpr const char* kApplicationVersion = "1.0.0";
    static constexpr const char* kDeviceIdFile = "/device-id";

    // A window the executable opened: its backend, its sound output, its real frame time
    // and its screenshots.
    struct Window {
        engine::Backend* backend = nullptr;
        engine::AudioDevice* audio = nullptr;
        std::function<double()> waitForNextFrame;
        std::function<bool(const std::filesystem::path&)> screenshot;
    };

    explicit GameApp(GameOptions options, std::filesystem::path executableDir = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Before Start: draw into a window instead of running headless.
    void UseWindow(Window window);
    // The assets folder Start() will use.
    std::filesystem::path AssetsRoot() const;

    // Sets everything up and loads the title scene; false (with `error`) when it cannot start.
    // A script is read first, so a bad one leaves the data folder untouched.
    bool Start(std::string& error);
    // 0 done, 1 a script expectation failed, 2 a bad option found once the tables were read.
    int Run();
    // One frame with the fixed headless frame time; false once --frames is reached.
    bool StepFrame();

    engine::Engine& Engine() { return engine_; }
    const AppServices& Services() const { return services_; }
    const engine::FileStore& Files() const { return *files_; }
    long long FramesRun() const { return frames_; }

private:
    bool SetUpFolders(std::string& error);
    std::string DeviceIdentifier();
    void ConfigureServices();
    // The outside services over the HTTP client and the desktop's platform stand-ins.
    void ConfigureOutsideServices();
    void ConfigureData();
    void ResetSingletons();
    bool ReadScript(std::string& error);
    int BadOptionExit() const;
    // A command-line rescue start rotates the ladder as entering the main menu would.
    void ApplyRescueRotation();
    int RunScript();
    // --scene: a ball-movement prototype scene in place of the title.
    bool OpenPrototypeScene(std::string& error);
    // --stage / --mode: once start-up has left the title, asks for that play (once).
    void RequestCommandLinePlay();

    GameOptions options_;
    std::filesystem::path executableDir_;
    // Before the engine, so it outlives the play controller that calls it.
    std::unique_ptr<GamePlayServices> playServices_;
    engine::Engine engine_;
    engine::HeadlessBackend headless_;
    engine::RecordingAudioDevice audio_;
    std::shared_ptr<engine::FileStore> files_;
    std::shared_ptr<engine::ResourceStore> resources_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::SceneLoader> loader_;
    AppServices services_;
    std::shared_ptr<engine::HttpClient> http_;
    std::shared_ptr<Net::Orvane::Service::DesktopAdSdk> adSdk_;
    // No window: frames run as fast as they can and everything timed follows the frames.
    bool Headless() const;
    void FollowFrameTime(const std::shared_ptr<engine::FixedClockSource>& clock);
    Window window_;
    std::shared_ptr<PlayScreenPorts> playScreenPorts_;
    std::vector<ScriptCommand> script_;
    bool playRequested_ = false;
    std::string badOption_;  // a --stage outside the stage table
    long long frames_ = 0;
};

}  // namespace Trelix6
