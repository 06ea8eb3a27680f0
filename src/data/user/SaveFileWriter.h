#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace engine {
class FileStore;
}

namespace Trelix6 {

// Writes one save file atomically. After a failed write the next try waits
// kRetrySeconds; the failure is logged once until a write succeeds again.
class SaveFileWriter {
public:
    static constexpr double kRetrySeconds = 1.0;

    SaveFileWriter(std::string fileName, std::function<double()> monotonicSeconds);

    const std::string& FileName() const { return fileName_; }
    // False while a failed write is waiting out its retry time.
    bool CanTryNow() const;
    // Writes the bytes; false (the caller keeps its dirty flag) when the write failed.
    bool Write(const engine::FileStore& files, std::span<const std::uint8_t> bytes);
    bool IsFailing() const { return failing_; }

private:
    std::string fileName_;
    std::function<double()> clock_;
    bool failing_ = false;
    int failedTries_ = 0;
    double lastFailureAt_ = 0.0;
};

}  // namespace Trelix6
