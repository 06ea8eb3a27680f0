#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Process-wide logger. Error texts are part of the game's behaviour, so tests
// install a capture sink (see LogCapture) and assert on them.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Adds a sink and returns its id; sinks are called in the order added.
    static int addSink(Sink sink);
    static void removeSink(int id);

    // Console echo (stderr) of entries at or above the level; default Warning.
    static void setConsoleLevel(LogLevel level);
    static void setConsoleEnabled(bool enabled);

    // Restores the defaults: no sinks, console on at Warning.
    static void reset();
};

// Collects every entry logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    std::vector<std::string> errors() const;
    bool contains(std::string_view text) const;     // any level, substring match
    int count(std::string_view text) const;         // entries whose text contains it
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int sinkId_;
};

}  // namespace engine
