#include "ContentBuilder.h"

#include <iostream>

int RunContentBuild(const std::string&, const std::string&) {
    std::cerr << "build: not available\n";
    return 1;
}
