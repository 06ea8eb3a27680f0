#pragma once

#include <stdexcept>
#include <string>

// A content fault found by the build: where it is (file, optionally line) and what is wrong.
// The build stops at the first one and prints it as one line.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what) {}
    ContentError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};
