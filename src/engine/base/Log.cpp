/*
 * Passes each log line to stderr, if the console settings let it through, and to the registered
 * sinks. The settings and sinks are one shared state behind a mutex. write copies the sinks under
 * the lock and calls them after releasing it, so a sink may itself log or change the sink list.
 * LogCapture is such a sink, gathering lines in a list with its own lock.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Warning;
};

LogState& state() {
    // Built on first use, so logging also works while other static objects are being set up.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(state().mutex);
        // The level limits only the console; sinks receive every level.
        echo = state().console && level >= state().consoleLevel;
        // A line nobody takes costs nothing (no copy of the text).
        if (!echo && state().sinks.empty()) return;
        for (auto& [id, sink] : state().sinks) sinks.push_back(sink);
    }
    LogEntry entry{level, std::string(text)};
    if (echo) std::fprintf(stderr, "[%s] %s\n", levelName(level), entry.text.c_str());
    for (auto& sink : sinks) sink(entry);
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    // Ids are not reused, even after reset, so a stale id cannot remove a newer sink.
    int id = state().nextId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    auto& sinks = state().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            // The erase has made the iterator invalid, so the loop must end here.
            return;
        }
    }
}

void Log::setConsoleLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

void Log::setConsoleEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().console = enabled;
}

void Log::reset() {
    std::lock_guard lock(state().mutex);
    // This also disconnects live LogCaptures; their later removeSink finds nothing and does no
    // harm.
    state().sinks.clear();
    state().console = true;
    state().consoleLevel = LogLevel::Warning;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must outlive any log call still running
    // on another thread.
    sinkId_ = Log::addSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::errors() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
