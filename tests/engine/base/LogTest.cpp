/*
 * Checks that a log capture holds just the entries logged during its lifetime.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"

using engine::Log;
using engine::LogCapture;

TEST(Log, CaptureSeesEntriesOnlyWhileAlive) {
    Log::setConsoleEnabled(false);
    Log::error("before");
    {
        LogCapture capture;
        Log::error("while (null == lastPopup)");
        Log::info("note");
        // The info entry can be counted but is not among the errors.
        EXPECT_EQ(capture.errors(), std::vector<std::string>{"while (null == lastPopup)"});
        EXPECT_EQ(capture.count("note"), 1);
        EXPECT_FALSE(capture.contains("before"));
    }
    // A new capture starts empty, without the first one's entries.
    LogCapture later;
    Log::error("after");
    EXPECT_EQ(later.entries().size(), 1u);
    Log::reset();
}
