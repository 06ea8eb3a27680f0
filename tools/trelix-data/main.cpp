#include <iostream>
#include <string>

#include "ContentBuilder.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "build") return RunContentBuild(argv[2], argv[3]);
    std::cerr << "usage: trelix-data encode|decode|build ...\n";
    return 1;
}
