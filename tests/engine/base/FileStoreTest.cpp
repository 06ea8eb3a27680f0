/*
 * Exercises the file store against real folders inside a temporary directory. Tests write through
 * the store and then look at the disk directly, so they can tell what the store reports from what
 * is really there. Failures come back as error values in results, and the tests check which error
 * each case gives. The last test checks only how the storage folders are computed and touches no
 * files.
 */
#include <gtest/gtest.h>

#include <map>

#include "TempDir.h"
#include "engine/base/FileStore.h"

using engine::FileError;
using engine::FileFolder;
using engine::FileStore;
using engine::NameOrigin;
using engine::StorageFolders;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Lists the raw folder, including temporaries that the store's own list leaves out. Directory
// iteration has no fixed order, so the names are sorted to make comparisons stable.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileStoreTest : public ::testing::Test {
protected:
    // Must stay declared before files, whose initializer uses its path; members are built in
    // declaration order.
    TempDir temp;
    FileStore files{StorageFolders::underDataDir(temp.path())};
};

}  // namespace

TEST_F(FileStoreTest, WritesAndReadsWholeFilesInBothFolders) {
    ASSERT_TRUE(files.write(FileFolder::Persistent, "/upd", bytesOf("first")));
    ASSERT_TRUE(files.writeText(FileFolder::Persistent, "/upd", "second"));
    ASSERT_TRUE(files.writeText(FileFolder::Cache, "/ovgm.bin", "list"));
    EXPECT_EQ(TempDir::readFile(temp.path() / "data" / "upd"), "second");
    EXPECT_EQ(files.read(FileFolder::Persistent, "/upd").value, bytesOf("second"));
    EXPECT_EQ(files.readText(FileFolder::Cache, "/ovgm.bin").value, "list");
    // The raw listing shows one file after two writes to the same name: the second replaced the
    // first and left no temporary behind.
    EXPECT_EQ(filesIn(temp.path() / "data"), std::vector<std::string>{"upd"});

    // A missing file is an error, while an existing file of zero bytes is a success with an empty
    // value. Callers can tell the two apart only through the error, not through the value.
    auto missing = files.read(FileFolder::Persistent, "/lod");
    EXPECT_EQ(missing.error, FileError::NotFound);
    EXPECT_TRUE(files.writeText(FileFolder::Persistent, "/empty", ""));
    auto empty = files.read(FileFolder::Persistent, "/empty");
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value.empty());
}

TEST_F(FileStoreTest, AnInterruptedWriteLeavesTheOldFileAndIsCleanedUp) {
    ASSERT_TRUE(files.writeText(FileFolder::Persistent, "/upd", "old save"));
    // Makes the write stop after the temporary is filled and before it is renamed over the target,
    // as if the program had died there. The flag stays on until it is cleared.
    files.setInterruptBeforeRename(true);
    auto status = files.writeText(FileFolder::Persistent, "/upd", "new save, never renamed");
    EXPECT_EQ(status.error, FileError::Io);
    files.setInterruptBeforeRename(false);

    // The stray temporary is on disk, holding the new bytes, but nobody sees it.
    auto onDisk = filesIn(temp.path() / "data");
    // Fatal on purpose, as the next check indexes the list. The names are sorted, and the
    // temporary is expected to come before "upd".
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_TRUE(FileStore::isTemporaryName(onDisk[0]));
    EXPECT_EQ(files.readText(FileFolder::Persistent, "/upd").value, "old save");
    EXPECT_EQ(files.list(FileFolder::Persistent).value, std::vector<std::string>{"upd"});

    // Preparing deletes the stray temporary but keeps the finished file. It also creates the cache
    // folder, which nothing in this test had written to.
    ASSERT_TRUE(files.prepare());
    EXPECT_EQ(filesIn(temp.path() / "data"), std::vector<std::string>{"upd"});
    EXPECT_TRUE(fs::is_directory(temp.path() / "cache"));
}

TEST_F(FileStoreTest, OutsideNamesMayNotLeaveTheFolder) {
    struct Case { const char* name; NameOrigin origin; bool accepted; };
    // A leading slash is optional, and doubled slashes are accepted. Parent steps and backslashes
    // are refused for outside names, and a name that is empty or only a slash is refused because
    // it names no file.
    const Case cases[] = {
        {"/upd", NameOrigin::Game, true},
        {"upd", NameOrigin::Game, true},
        {"//a/b.png", NameOrigin::Outside, true},
        {"/0cc175b9c0f1b6a831c399e269772661", NameOrigin::Outside, true},
        {"/../escape", NameOrigin::Outside, false},
        {"a/../../escape", NameOrigin::Outside, false},
        {"..", NameOrigin::Outside, false},
        {"a\\b", NameOrigin::Outside, false},
        {"", NameOrigin::Game, false},
        {"/", NameOrigin::Outside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto resolved = files.resolve(FileFolder::Cache, c.name, c.origin);
        EXPECT_EQ(resolved.ok(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(resolved.error, FileError::BadName);
            // Writing must refuse the name with the same error as resolving, so a caller that
            // skips resolve gets the same protection.
            EXPECT_EQ(files.writeText(FileFolder::Cache, c.name, "x", c.origin).error, FileError::BadName);
        }
    }
    // The explicit length of 3 keeps the zero byte in the name. Built from a plain C string, the
    // view would end at "a", which is a good name.
    EXPECT_FALSE(files.resolve(FileFolder::Cache, std::string_view("a\0b", 3), NameOrigin::Game).ok());
    EXPECT_EQ(files.resolve(FileFolder::Persistent, "/upd").value, temp.path() / "data" / "upd");
    // From the cache folder, "/../escape" would land here, so a file at this path would mean that
    // a refused write still reached the disk.
    EXPECT_FALSE(fs::exists(temp.path() / "escape"));
}

TEST_F(FileStoreTest, RemoveRenameCopyExistsAndList) {
    ASSERT_TRUE(files.writeText(FileFolder::Cache, "/a", "A"));
    ASSERT_TRUE(files.writeText(FileFolder::Cache, "/b", "B"));
    // No folder "sub" exists yet; the write has to create it.
    ASSERT_TRUE(files.writeText(FileFolder::Cache, "/sub/c", "C"));

    EXPECT_TRUE(files.copy(FileFolder::Cache, "/a", "/a2"));
    EXPECT_TRUE(files.rename(FileFolder::Cache, "/b", "/a"));  // replaces a
    EXPECT_EQ(files.readText(FileFolder::Cache, "/a").value, "B");
    EXPECT_EQ(files.readText(FileFolder::Cache, "/a2").value, "A");
    EXPECT_FALSE(files.exists(FileFolder::Cache, "/b"));
    EXPECT_FALSE(files.exists(FileFolder::Cache, "/sub"));  // a folder is no file
    // The subfolder is left out of its parent's listing, and names come back without the leading
    // slash used for writing.
    EXPECT_EQ(files.list(FileFolder::Cache).value, (std::vector<std::string>{"a", "a2"}));
    // Names are relative to the folder being listed, hence "c" and not "sub/c".
    EXPECT_EQ(files.list(FileFolder::Cache, "/sub").value, std::vector<std::string>{"c"});

    EXPECT_TRUE(files.remove(FileFolder::Cache, "/a2"));
    EXPECT_EQ(files.remove(FileFolder::Cache, "/a2").error, FileError::NotFound);
    EXPECT_EQ(files.rename(FileFolder::Cache, "/nothing", "/x").error, FileError::NotFound);
    EXPECT_EQ(files.copy(FileFolder::Cache, "/nothing", "/x").error, FileError::NotFound);
    // Nothing was written to the persistent folder in this test, so the folder itself is missing.
    // That is reported as NotFound, not as an empty list.
    EXPECT_EQ(files.list(FileFolder::Persistent).error, FileError::NotFound);
}

TEST_F(FileStoreTest, WriteFailureIsAResult) {
    // The persistent "folder" is a plain file, so nothing can be created inside it.
    TempDir::writeFile(temp.path() / "data", "not a folder");
    auto status = files.writeText(FileFolder::Persistent, "/upd", "x");
    EXPECT_EQ(status.error, FileError::Io);
    EXPECT_FALSE(status.message.empty());
    // Reading below a plain file gives Io, not NotFound, so a broken folder is not mistaken for a
    // file that was never saved.
    EXPECT_EQ(files.read(FileFolder::Persistent, "/upd").error, FileError::Io);
}

TEST(StorageFolders, DesktopDefaults) {
    struct Case { std::map<std::string, std::string> env; const char* persistent; const char* cache; };
    // With only HOME set, the usual subfolders under it are used. An absolute XDG path replaces
    // them, each variable for its own folder. A relative or empty XDG value counts as unset, so
    // the third case ends up with the same paths as the first.
    const Case cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/trelix", "/home/p/.cache/trelix"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}},
         "/x/data/trelix", "/x/cache/trelix"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative"}, {"XDG_CACHE_HOME", ""}},
         "/home/p/.local/share/trelix", "/home/p/.cache/trelix"},
    };
    for (const auto& c : cases) {
        // The lookup is passed in, so the test never depends on the real environment. It returns
        // null for an unset variable, as getenv does, which keeps unset distinct from empty.
        auto folders = StorageFolders::desktopDefaults([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(folders.persistent, fs::path(c.persistent));
        EXPECT_EQ(folders.cache, fs::path(c.cache));
    }
    auto dataDir = StorageFolders::underDataDir("/tmp/run1");
    EXPECT_EQ(dataDir.persistent, fs::path("/tmp/run1/data"));
    EXPECT_EQ(dataDir.cache, fs::path("/tmp/run1/cache"));
}
