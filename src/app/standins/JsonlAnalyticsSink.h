#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "app/ports/IAnalyticsSink.h"

namespace Trelix6 {

// Analytics written to a file: one JSON line per event, {"event": name, "params": [[name,
// value], ...]} with the parameters in order, and one {"build": label} line at start. The
// dependency check reports "available" from a worker thread.
class JsonlAnalyticsSink : public IAnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonlAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
    ~JsonlAnalyticsSink() override;

    void Initialize(const std::string& buildVersion) override;
    void CheckDependencies(std::function<void(const std::string& status)> done) override;
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;

    const std::filesystem::path& File() const { return file_; }

private:
    void Append(const std::string& line);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::thread check_;
};

}  // namespace Trelix6
