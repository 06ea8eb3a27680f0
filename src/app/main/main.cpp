#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/boot/GameApp.h"
#include "app/boot/GameOptions.h"

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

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
    Trelix6::GameApp app(*options, ExecutableDir(argv[0]));
    if (!app.Start(error)) {
        std::fprintf(stderr, "trelix: %s\n", error.c_str());
        return 2;
    }
    return app.Run();
}
