/*
 * Writes one save file and remembers whether the last try failed, so that callers who ask
 * CanTryNow first pause between retries, while Write itself tries at once whenever it is called.
 */
#include "data/user/SaveFileWriter.h"

#include <utility>

#include "engine/base/FileStore.h"
#include "engine/base/Log.h"

namespace Trelix6 {

SaveFileWriter::SaveFileWriter(std::string fileName, std::function<double()> monotonicSeconds)
    : fileName_(std::move(fileName)), clock_(std::move(monotonicSeconds)) {}

// After a failure at clock 10.0, a call at 10.5 gives false and one at 11.0 gives true.
bool SaveFileWriter::CanTryNow() const { return !failing_ || clock_() - lastFailureAt_ >= kRetrySeconds; }

bool SaveFileWriter::Write(const engine::FileStore& files, std::span<const std::uint8_t> bytes) {
    const engine::FileStatus status = files.write(engine::FileFolder::Persistent, fileName_, bytes);
    if (status.ok()) {
        if (failing_)
            engine::Log::info("UserData: " + fileName_ + " written after " + std::to_string(failedTries_) +
                              " failed tries");
        failing_ = false;
        failedTries_ = 0;
        return true;
    }
    // Tested before failing_ is set below; the other way round even the first failure would go
    // unlogged.
    if (!failing_)
        engine::Log::error("UserData: cannot write " + fileName_ + ": " + status.message +
                           "; trying again every second");
    failing_ = true;
    ++failedTries_;
    lastFailureAt_ = clock_();
    return false;
}

}  // namespace Trelix6
