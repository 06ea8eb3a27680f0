#pragma once

#include <string>
#include <utility>

namespace engine {

enum class FileError {
    None = 0,
    NotFound,   // no such file
    BadName,    // the name was refused (empty, "..", backslash, NUL)
    Io,         // the system refused the operation
};

// Outcome of a file operation; file errors are values, never exceptions.
struct FileStatus {
    FileError error = FileError::None;
    std::string message;

    bool ok() const { return error == FileError::None; }
    explicit operator bool() const { return ok(); }

    static FileStatus success() { return {}; }
    static FileStatus failure(FileError e, std::string text) { return {e, std::move(text)}; }
};

template <typename T>
struct FileResult : FileStatus {
    T value{};

    FileResult() = default;
    FileResult(T v) : value(std::move(v)) {}
    FileResult(FileStatus status) : FileStatus(std::move(status)) {}
};

}  // namespace engine
