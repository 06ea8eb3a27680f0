/*
 * Turns the command line into a running game: options are parsed, the app is built around the
 * executable's folder, a window with sound and frame pacing is attached if wanted and possible,
 * and the app is started and run. Bad options or a failed start return 2, help returns 0, and
 * otherwise the result of Run is the exit code.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/GameApp.h"
#include "app/boot/GameOptions.h"
#include "app/flow/ApplicationManager.h"
#include "engine/base/Log.h"

#ifdef TRELIX_HAS_WINDOW
#include "engine/backend/sdl/FramePacer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#endif

namespace {

// The link gives the real location whatever the working directory or launch name. Where it cannot
// be read, argv[0] is resolved against the working directory instead. The error_code overloads
// report failure without throwing.
std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

#ifdef TRELIX_HAS_WINDOW
// The desktop window, its mixer and its frame pacer, alive for the whole run.
struct DesktopWindow {
    engine::SdlBackend backend;
    std::unique_ptr<engine::SdlAudioDevice> audio;
    engine::FramePacer pacer{static_cast<double>(Trelix6::ApplicationManager::kTargetFrameRate)};
};
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Trelix6::GameOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "trelix: %s\n%s", error.c_str(), Trelix6::GameOptions::kUsage);
        return 2;
    }
    if (options->Help) {
        std::fputs(Trelix6::GameOptions::kUsage, stdout);
        return 0;
    }
#ifdef TRELIX_HAS_WINDOW
    // Declared before the game so it outlives everything the game hands it to.
    std::unique_ptr<DesktopWindow> window;
#endif
    Trelix6::GameApp app(*options, ExecutableDir(argv[0]));
#ifdef TRELIX_HAS_WINDOW
    if (!options->Headless) {
        window = std::make_unique<DesktopWindow>();
        // Opening needs the app's engine, which is why the window is declared before the app but
        // only created after it.
        if (window->backend.open(app.Engine())) {
            window->backend.loadStyles(app.AssetsRoot() / "Sprites" / "styles.json");
            window->audio = std::make_unique<engine::SdlAudioDevice>(app.AssetsRoot());
            window->audio->open();
            // The callbacks keep this raw pointer. It stays valid because the window is reset only
            // in the other branch, where no callbacks are registered.
            DesktopWindow* w = window.get();
            app.UseWindow({&w->backend, w->audio.get(), [w] { return w->pacer.waitForNextFrame(); },
                           [w](const std::filesystem::path& file) { return w->backend.saveScreenshot(file); }});
        } else {
            engine::Log::warning("trelix: no display; running headless");
            window.reset();
        }
    }
#endif
    if (!app.Start(error)) {
        std::fprintf(stderr, "trelix: %s\n", error.c_str());
        return 2;
    }
    return app.Run();
}
