/*
 * Checks the command line and content folder, binds the server, then serves until SIGINT or
 * SIGTERM. The exit code is 2 for bad input, 1 when binding or serving fails, and 0 otherwise.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "EditorServer.h"
#include "EditorServerOptions.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = EditorServerOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "trelix-editor-server: %s\n%s", error.c_str(), EditorServerOptions::kUsage);
        return 2;
    }
    if (options->Help) {
        std::fputs(EditorServerOptions::kUsage, stdout);
        return 0;
    }
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined gives false here rather than an
    // exception.
    if (!std::filesystem::is_directory(std::filesystem::path(options->ContentDir) / "maps", ec)) {
        std::fprintf(stderr, "trelix-editor-server: %s has no maps folder\n", options->ContentDir.c_str());
        return 2;
    }
    EditorServer server{EditorContent(options->ContentDir)};
    const int port = server.Bind(options->Host, options->Port);
    if (port < 0) {
        std::fprintf(stderr, "trelix-editor-server: cannot listen on %s:%d\n", options->Host.c_str(), options->Port);
        return 1;
    }
    std::printf("trelix-editor-server: listening on http://%s:%d\n", options->Host.c_str(), port);
    // A piped stdout is buffered, so without the flush a program waiting for this line might not
    // see it.
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The handler only raises the flag; this watcher stops the server outside it.
    std::thread watcher([&server] {
        while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    const bool served = server.Run();
    // Run can also return without a signal. Raising the flag here lets the watcher leave its loop;
    // otherwise join would wait forever.
    stopRequested = true;
    watcher.join();
    return served ? 0 : 1;
}
