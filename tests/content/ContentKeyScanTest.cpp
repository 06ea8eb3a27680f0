/*
 * Checks the scan that collects text keys from scenes, templates and C++ sources, and the build's
 * refusal of keys that the localization table lacks. The direct tests run the scan on real folders
 * or on a source string and compare place, kind and key. The parameterized suite puts one fault
 * into a ContentFixture or a small source folder, runs the whole build and expects a single error
 * line and no output. The tests of one process share a temporary folder, so subfolders are cleared
 * before they are used again.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "ContentBuilder.h"
#include "ContentError.h"
#include "ContentFixture.h"
#include "ContentKeyScan.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The test's own folder, removed when the test process ends.
fs::path TempDir(const std::string& name) {
    // The static makes one folder per process, created on the first call. The same name gives the
    // same path in later tests, so leftovers have to be removed by the caller.
    static const trelix::test::TempFolder folder("trelix-keys");
    return folder / name;
}

// status is the build's return value, 0 for success and 1 in the fault cases below. error is all
// the text the build wrote to stderr.
struct BuildRun {
    int status = 0;
    std::string error;
};

BuildRun RunBuild(const fs::path& content, const fs::path& out, const std::string& source) {
    // googletest allows one stderr capture at a time. GetCapturedStderr both returns the text and
    // ends the capture, so the two calls have to stay paired around the build.
    testing::internal::CaptureStderr();
    const int status = RunContentBuild(content.string(), out.string(), source);
    return {status, testing::internal::GetCapturedStderr()};
}

// Keeps the order of the uses and any duplicates.
std::vector<std::string> Keys(const std::vector<ContentKeyUse>& uses) {
    std::vector<std::string> keys;
    for (const auto& u : uses) keys.push_back(u.key);
    return keys;
}

// Gives one line per use, so a failed comparison shows the whole scan result and not just the
// first difference.
std::string Describe(const std::vector<ContentKeyUse>& uses) {
    std::string out;
    for (const auto& u : uses) out += u.where + " | " + u.how + " | " + u.key + "\n";
    return out;
}

}  // namespace

// Calls both scans directly first. A scan that found nothing would let the build below pass
// without having checked a key.
TEST(ContentKeyScan, RealContentAndCodeShowOnlyKeysOfTheTable) {
    const auto scenes = Keys(ContentKeyScan::Scenes(TRELIX_CONTENT_DIR));
    const auto code = Keys(ContentKeyScan::Sources(TRELIX_SOURCE_DIR));
    // The scan sees the real uses: the title card, the main menu caption, the stage title.
    for (const char* key : {"GAME_TITLE", "MAIN_01"}) EXPECT_NE(std::find(scenes.begin(), scenes.end(), key), scenes.end()) << key;
    EXPECT_NE(std::find(code.begin(), code.end(), "PLAY_10"), code.end());

    const fs::path out = TempDir("out");
    fs::remove_all(out);
    const BuildRun run = RunBuild(TRELIX_CONTENT_DIR, out, TRELIX_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.error;
    // Status 0 is not enough: a build that succeeds but prints something to stderr also fails
    // here.
    EXPECT_EQ(run.error, "");
}

// Exactly the literals the two rules name, with their lines; comments, run-time keys, other
// upper-case names and the insides of raw strings and character literals are not keys.
TEST(ContentKeyScan, CodeRulesFindCallArgumentsAndNumberedLiterals) {
    const std::string code =
        "#include \"framework/localization/LocalizeTMText.h\"\n"    // 1
        "// label.ForceKeyChange(\"OLD_KEY\"); \"PLAY_99\"\n"       // 2
        "/* ShowNotifyLocKey(\"GONE\")\n"                           // 3
        "   \"COMMON_99\" */\n"                                     // 4
        "void F(Label& label, const std::string& key) {\n"          // 5
        "    label.ForceKeyChange( \"Caption\" );\n"                // 6
        "    label.ForceKeyChangeWithFormat(\n"                     // 7
        "        \"PLAY_10\", {1'000});\n"                          // 8
        "    label.ForceKeyChange(key);\n"                          // 9
        "    const char q = '\"'; const int n = 1'000;\n"           // 10
        "    const char* env = getenv(\"XDG_DATA_HOME\");\n"        // 11
        "    const char* json = R\"x({\"k\": \"ForceKeyChange(\\\"NOPE\\\")\"})x\";\n"  // 12
        "    static constexpr const char* kTitles[] = {\"\", \"RESULT_01\", \"RESCUE_04\"};\n"  // 13
        "    ShowNotifyLocKey(\"COMMON_40\", white, 2.5f);\n"       // 14
        "    label.ForceKeyChange(won ? \"COMMON_16\" : \"COMMON_17\");\n"  // 15
        "    std::string lang = \"LANG_\" + std::to_string(n);\n"  // 16
        "}\n";
    const auto uses = ContentKeyScan::SourceText(code, "ui/Panel.cpp");
    const std::vector<std::vector<std::string>> expected = {
        {"ui/Panel.cpp:6", "ForceKeyChange key", "Caption"},
        {"ui/Panel.cpp:8", "ForceKeyChangeWithFormat key", "PLAY_10"},
        {"ui/Panel.cpp:13", "text key literal", "RESULT_01"},
        {"ui/Panel.cpp:13", "text key literal", "RESCUE_04"},
        {"ui/Panel.cpp:14", "ShowNotifyLocKey key", "COMMON_40"},
        {"ui/Panel.cpp:15", "text key literal", "COMMON_16"},
        {"ui/Panel.cpp:15", "text key literal", "COMMON_17"},
    };
    // This is an ASSERT because the loop indexes expected with positions taken from uses.
    ASSERT_EQ(uses.size(), expected.size()) << Describe(uses);
    for (std::size_t i = 0; i < uses.size(); ++i) {
        EXPECT_EQ(uses[i].where, expected[i][0]) << Describe(uses);
        EXPECT_EQ(uses[i].how, expected[i][1]);
        EXPECT_EQ(uses[i].key, expected[i][2]);
    }
}

TEST(ContentKeyScan, NumberedKeyForm) {
    for (const char* yes : {"PLAY_10", "ETC_23", "LANG_01", "STARPASS_2"}) EXPECT_TRUE(ContentKeyScan::IsNumberedKey(yes)) << yes;
    // GAME_TITLE is refused here, yet the first test expects it among the scene keys, so the scene
    // scan does not rest on this form. BLK001 fails for want of an underscore, and PLAY_1a because
    // a letter follows the digit.
    for (const char* no : {"GAME_TITLE", "XDG_DATA_HOME", "Jail_01", "ball_001", "BLK001", "PLAY_", "_10", "PLAY_1a", ""})
        EXPECT_FALSE(ContentKeyScan::IsNumberedKey(no)) << no;
}

// One broken input: either an edit to the fixture or a source file to scan.
struct KeyFault {
    const char* name;
    // Null when the fault lies in the source code and the content stays as the fixture made it.
    void (*apply)(ContentFixture&);
    const char* sourceFile;  // written under a source folder passed to the build; nullptr: none
    const char* sourceText;
    const char* expected;    // part of the one error line
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const KeyFault& c, std::ostream* os) { *os << c.name; }

class ContentKeyFaults : public testing::TestWithParam<KeyFault> {};

TEST_P(ContentKeyFaults, FailNamingFileAndKey) {
    const KeyFault& c = GetParam();
    ContentFixture fixture;
    if (c.apply) c.apply(fixture);
    // Stays empty for the content faults, so those builds are given no source folder.
    std::string source;
    if (c.sourceFile) {
        const fs::path src = TempDir("src");
        fs::remove_all(src);
        source = src.string();
        // An empty file name means the folder was removed above and is not made again, so the
        // build receives a path that does not exist.
        if (*c.sourceFile) {
            fs::create_directories((src / c.sourceFile).parent_path());
            std::ofstream(src / c.sourceFile, std::ios::binary) << c.sourceText;
        }
    }
    const fs::path out = TempDir("out");
    // A Data folder left by an earlier test would make the last check fail.
    fs::remove_all(out);
    const BuildRun run = RunBuild(fixture.Write(TempDir("content")), out, source);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error.find(c.expected), std::string::npos) << run.error;
    // One newline means one reported line, so a fault that sets off a second message fails the
    // case.
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    EXPECT_FALSE(fs::exists(out / "Data")) << "a failed build writes nothing";
}

// The case lambdas can use these without a capture because they are at namespace scope. A lambda
// with a capture would not convert to the plain function pointer in KeyFault.
const std::string kMenu = "scenes/Menu.json";
const std::string kTemplate = "templates/Brick/Normal.json";

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentKeyFaults,
    testing::Values(
        KeyFault{"SceneLabelKeyUnknown", [](ContentFixture& f) { f.Replace(kMenu, "COMMON_40", "MAIN_99"); }, nullptr, nullptr,
                 "trelix-data build: scenes/Menu.json:9: MenuCanvas/Caption: LocalizeTMText key \"MAIN_99\" is missing from "
                 "texts/localization.tsv"},
        KeyFault{"TemplateMeshKeyUnknown", [](ContentFixture& f) { f.Replace(kTemplate, "PLAY_10", "Score label"); }, nullptr, nullptr,
                 "templates/Brick/Normal.json:5: Normal/HitPoints: LocalizeTMTextMesh key \"Score label\" is missing"},
        KeyFault{"SceneKeyNotAText", [](ContentFixture& f) { f.Replace(kMenu, "\"COMMON_40\"", "40"); }, nullptr, nullptr,
                 "scenes/Menu.json: MenuCanvas/Caption: the \"key\" of LocalizeTMText must be a text"},
        KeyFault{"SceneMalformed", [](ContentFixture& f) { f.Replace(kMenu, "\"roots\":", "\"roots\""); }, nullptr, nullptr,
                 "scenes/Menu.json: malformed JSON"},
        KeyFault{"CodeForceKeyChange", nullptr, "ui/Panel.cpp", "void F(Label& l) {\n    l.SetActive(true);\n    l.ForceKeyChange(\"NOPE\");\n}\n",
                 "ui/Panel.cpp:3: ForceKeyChange key \"NOPE\" is missing from texts/localization.tsv"},
        KeyFault{"CodeFormatKeyOnItsOwnLine", nullptr, "play/Hud.cpp", "void F(Label& l) {\n    l.ForceKeyChangeWithFormat(\n        \"PLAY_11\", {3});\n}\n",
                 "play/Hud.cpp:3: ForceKeyChangeWithFormat key \"PLAY_11\" is missing"},
        KeyFault{"CodeToastKeyInHeader", nullptr, "menu/Shop.h", "inline void Poor(Panel& p) { p.ShowNotifyLocKey(\"SHOP_99\", 2.5f); }\n",
                 "menu/Shop.h:1: ShowNotifyLocKey key \"SHOP_99\" is missing"},
        KeyFault{"CodeKeyInAnArray", nullptr, "play/Result.cpp",
                 "const char* kTitles[] = {\"\", \"PLAY_10\",\n                         \"RESULT_09\"};\n",
                 "play/Result.cpp:2: text key literal \"RESULT_09\" is missing"},
        KeyFault{"SourceFolderMissing", nullptr, "", nullptr, "/src: is not a source folder"}),
    [](const testing::TestParamInfo<KeyFault>& info) { return std::string(info.param.name); });
