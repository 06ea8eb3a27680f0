#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Trelix6 {

// One line of a scripted run.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Down, Move, Up, Back, Pause, Resume, ExpectActive, ExpectInactive,
                      ExpectText, ExpectState, Screenshot, Quit, Aim };

    // Longest `wait` and `frames`: a day of play at 70 frames a second.
    static constexpr double kMaxWaitSeconds = 86400.0;
    static constexpr double kMaxFrames = 86400.0 * 70.0;

    Kind kind = Kind::Frames;
    int line = 0;
    std::string source;  // the line as written
    std::string path;    // widget path, expected text or state, screenshot file
    std::string text;
    double number = 0.0;  // seconds or frames; aim: degrees from straight up, right positive
    float x = 0.0f, y = 0.0f;  // down, move, up: pixels of a 720 x 1280 screenshot, y down

    // Parses a script; blank lines and "#" comments are skipped. On a malformed line returns
    // nullopt with `error` naming the line.
    static std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);
};

}  // namespace Trelix6
