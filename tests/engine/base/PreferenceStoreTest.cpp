/*
 * Tests a typed key-value store that keeps its values in a JSON file. A store loads the file when
 * it is constructed, holds changes in memory, and writes them on save, on a pump after a delay, or
 * on destruction. Most tests therefore open a second store to see what really reached the disk.
 * The rest plant damaged files, or block the folder, and check what is kept, set aside and logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/PreferenceStore.h"

using engine::FileFolder;
using engine::FileStore;
using engine::LogCapture;
using engine::PreferenceStore;
using engine::StorageFolders;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    TempDir temp;
    FileStore files{StorageFolders::underDataDir(temp.path())};
    // The store reads this through the lambda in open, so a test moves time forward by assigning
    // to it and never has to sleep.
    double now = 100.0;

    // Each call builds a fresh store that reads the file anew, sharing nothing in memory with
    // earlier ones.
    std::unique_ptr<PreferenceStore> open() {
        return std::make_unique<PreferenceStore>(files, PreferenceStore::kDefaultFileName,
                                                 [this] { return now; });
    }
    std::filesystem::path file() const { return temp.path() / "data" / "prefs.json"; }
};

}  // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveARoundTripThroughTheFile) {
    {
        auto prefs = open();
        prefs->setInt("IsBGM", 0);
        prefs->setInt("Big", INT32_MIN);
        prefs->setFloat("Volume", 0.1f);
        prefs->setString("LASTLANGUAGE", "ko");
        // Digits stored as a string must stay a string; this number would not fit in a 32-bit
        // integer.
        prefs->setString("NormalLastChanceAdsToday", "638448068960000000");
        ASSERT_TRUE(prefs->save());
        EXPECT_FALSE(prefs->isDirty());
    }
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("IsBGM", 1), 0);
    EXPECT_EQ(prefs->getInt("Big"), INT32_MIN);
    EXPECT_EQ(prefs->getFloat("Volume"), 0.1f);  // bit-exact
    EXPECT_EQ(prefs->getString("LASTLANGUAGE"), "ko");
    EXPECT_EQ(prefs->getString("NormalLastChanceAdsToday"), "638448068960000000");
    // Loading values does not count as changing them.
    EXPECT_FALSE(prefs->isDirty());
}

TEST_F(PreferenceStoreTest, GettersFallBackForMissingKeysAndOtherTypes) {
    auto prefs = open();
    prefs->setInt("IsSFX", 1);
    prefs->setString("Name", "x");
    EXPECT_EQ(prefs->getInt("IsAlarm", 1), 1);
    // There is no conversion between types: the key holds the integer 1, yet asking for a float
    // gives the fallback 2.5 and not 1.0.
    EXPECT_EQ(prefs->getFloat("IsSFX", 2.5f), 2.5f);
    EXPECT_EQ(prefs->getString("IsSFX", "none"), "none");
    EXPECT_EQ(prefs->getInt("Name", 7), 7);
    EXPECT_TRUE(prefs->hasKey("IsSFX"));
    prefs->setString("IsSFX", "now text");  // a key holds one type at a time
    EXPECT_EQ(prefs->getInt("IsSFX", -1), -1);

    prefs->deleteKey("IsSFX");
    EXPECT_FALSE(prefs->hasKey("IsSFX"));
    prefs->deleteAll();
    EXPECT_FALSE(prefs->hasKey("Name"));
    ASSERT_TRUE(prefs->save());
    EXPECT_FALSE(open()->hasKey("Name"));
}

TEST_F(PreferenceStoreTest, ChangesAreWrittenAfterAShortDelayOrOnDestruction) {
    auto prefs = open();
    prefs->setInt("IsRating", 1);
    now += PreferenceStore::kSaveDelaySeconds / 2;
    prefs->setInt("IsAlarm", 0);
    prefs->pump();
    EXPECT_FALSE(std::filesystem::exists(file()));
    // With a delay of D, the first change is at 100, the second at 100 + D/2, and this brings the
    // clock to 100 + D. Had the second change restarted the delay, the pump below would still
    // write nothing.
    now += PreferenceStore::kSaveDelaySeconds / 2;
    prefs->pump();  // the delay counts from the first unsaved change
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_FALSE(prefs->isDirty());

    prefs->setInt("IsAlarm", 0);  // same value: nothing to write
    EXPECT_FALSE(prefs->isDirty());
    prefs->setInt("MainMenuFreeGold", 1);
    // Destroying the store writes the pending change without any pump or save.
    prefs.reset();
    EXPECT_EQ(open()->getInt("MainMenuFreeGold"), 1);
}

TEST_F(PreferenceStoreTest, CorruptFileStartsEmptyAndIsKeptAside) {
    TempDir::writeFile(file(), "{\"int\": {\"IsBGM\": 0");
    // Has to exist before the store is opened, because the file is read and the error logged
    // during construction.
    LogCapture capture;
    auto prefs = open();
    EXPECT_FALSE(prefs->hasKey("IsBGM"));
    EXPECT_EQ(capture.errors().size(), 1u);
    EXPECT_TRUE(capture.contains("corrupt"));
    EXPECT_EQ(TempDir::readFile(temp.path() / "data" / "prefs.json.bad"), "{\"int\": {\"IsBGM\": 0");
    // The damaged file was moved, not copied, so the next save starts from a free name and the old
    // bytes stay available for inspection.
    EXPECT_FALSE(std::filesystem::exists(file()));

    prefs->setInt("IsBGM", 1);
    ASSERT_TRUE(prefs->save());
    EXPECT_EQ(open()->getInt("IsBGM"), 1);
}

TEST_F(PreferenceStoreTest, WellFormedFileWithBadEntriesKeepsTheGoodOnes) {
    TempDir::writeFile(file(), R"({"int": {"ok": 5, "text": "x", "huge": 9999999999},
                                   "float": {"f": 1.5, "g": null},
                                   "string": {"s": "v", "n": 3}, "unknown": [1]})");
    LogCapture capture;
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("ok"), 5);
    EXPECT_EQ(prefs->getFloat("f"), 1.5f);
    EXPECT_EQ(prefs->getString("s"), "v");
    for (const char* skipped : {"text", "huge", "g", "n"}) EXPECT_FALSE(prefs->hasKey(skipped));
    // The four are "text" and "n" with the wrong type, "g" with null, and "huge", which is beyond
    // the 32-bit range. The unknown section adds none.
    EXPECT_EQ(capture.count("skipped"), 4);
    EXPECT_TRUE(capture.errors().empty());

    TempDir::writeFile(file(), "[1, 2]");
    // An array is valid JSON but not the expected object, so the file is set aside like a corrupt
    // one. Reloading also drops the values held in memory.
    prefs->reload();
    EXPECT_FALSE(prefs->hasKey("ok"));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "prefs.json.bad"));
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheChangesAndNonFiniteFloatsAreRefused) {
    TempDir::writeFile(temp.path() / "data", "a file where the folder should be");
    LogCapture capture;
    auto prefs = open();
    // The refused NaN leaves no key behind, so later reads use their fallback.
    prefs->setFloat("Volume", std::nanf(""));
    EXPECT_FALSE(prefs->hasKey("Volume"));
    prefs->setInt("IsBGM", 0);
    EXPECT_FALSE(prefs->save());
    // After a failed save the change stays readable and still counts as unsaved, so a later save
    // can try again.
    EXPECT_TRUE(prefs->isDirty());
    EXPECT_EQ(prefs->getInt("IsBGM", 1), 0);
    // Taken after the save has logged its failure, so the check below sees only what the pump
    // adds.
    const auto errorsAfterSave = capture.errors().size();
    now += 10;
    prefs->pump();  // no retry storm: waits for the next change or save
    EXPECT_EQ(capture.errors().size(), errorsAfterSave);
}

TEST_F(PreferenceStoreTest, DeepOrHugeFilesAreSetAsideWithoutParsingThemWhole) {
    struct Case {
        const char* what;
        std::string text;
    };
    // One input is deep and the other long: 100000 nested brackets, and a string of 2 x 1048576 =
    // 2097152 characters.
    const Case cases[] = {
        {"nested brackets", std::string(100000, '[') + std::string(100000, ']')},
        {"over a megabyte", "{\"string\": {\"s\": \"" + std::string(2u << 20, 'x') + "\"}}"},
    };
    for (const Case& c : cases) {
        TempDir::writeFile(file(), c.text);
        LogCapture capture;
        auto prefs = open();
        EXPECT_TRUE(capture.contains("too large or too deeply nested")) << c.what;
        EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "prefs.json.bad")) << c.what;
        // Removed so that the next case's check cannot pass on the file left by this one.
        std::filesystem::remove(temp.path() / "data" / "prefs.json.bad");
    }
    // Brackets inside a string are text, not nesting.
    TempDir::writeFile(file(), R"({"string": {"s": "[[[[[[[[[[[[[[[[[[[["}})");
    EXPECT_EQ(open()->getString("s"), "[[[[[[[[[[[[[[[[[[[[");
}

TEST_F(PreferenceStoreTest, AFloatTooLargeForAFloatIsRefusedOnReading) {
    // The largest float is about 3.4e38. Both 1e39 and -1e300 fit in a double but not in a float,
    // so they are skipped and not clamped or turned into infinity, while 3.0e38 still fits.
    TempDir::writeFile(file(), R"({"float": {"big": 1e39, "small": -1e300, "ok": 3.0e38}})");
    LogCapture capture;
    auto prefs = open();
    EXPECT_FALSE(prefs->hasKey("big"));
    EXPECT_FALSE(prefs->hasKey("small"));
    EXPECT_FLOAT_EQ(prefs->getFloat("ok"), 3.0e38f);
    EXPECT_EQ(capture.count("skipped"), 2);
}
