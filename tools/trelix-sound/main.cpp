// trelix-sound: synthesises the game's sound effects and music loop from their parameters.
//   trelix-sound <sounds.json> <assets-dir>
#include <cstdio>
#include <string>

#include "SoundBuild.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: trelix-sound <sounds.json> <assets-dir>\n");
        return 2;
    }
    std::string error;
    if (!trelix::sound::buildSounds(argv[1], argv[2], error)) {
        std::fprintf(stderr, "trelix-sound: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
