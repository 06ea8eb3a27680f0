/*
 * Checks how GameOptions::Parse turns editor arguments into a mode, a stage and a server address,
 * and which argument lists it refuses with an error text.
 */
#include <gtest/gtest.h>

#include "app/boot/GameOptions.h"

namespace {

using Trelix6::GameModeType;
using Trelix6::GameOptions;

TEST(EditorOptionsTest, EditorStartsChooseTheirModeAndStage) {
    std::string error;
    auto stage = GameOptions::Parse({"--editor-url", "http://127.0.0.1:9000", "--editor-stage", "12"}, error);
    ASSERT_TRUE(stage) << error;
    EXPECT_EQ(stage->EditorURL, "http://127.0.0.1:9000");
    // No --mode is given here: an editor stage implies Normal, just as --editor-rescue below
    // implies Rescue.
    EXPECT_EQ(stage->Mode, GameModeType::Normal);
    EXPECT_EQ(stage->Stage, 12);
    EXPECT_TRUE(stage->UsesEditorServer());

    auto rescue = GameOptions::Parse({"--editor-rescue"}, error);
    ASSERT_TRUE(rescue) << error;
    EXPECT_EQ(rescue->Mode, GameModeType::Rescue);
    EXPECT_TRUE(rescue->EditorURL.empty());
    EXPECT_TRUE(rescue->UsesEditorServer()) << "without an address the loads fail with their error";

    auto scene = GameOptions::Parse({"--headless", "--scene", "BallMoveTest"}, error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->Scene, "BallMoveTest");
    EXPECT_FALSE(scene->UsesEditorServer());
    // Mode stays unset when no option chooses one.
    EXPECT_FALSE(scene->Mode);
}

TEST(EditorOptionsTest, ConflictingOrMalformedEditorStartsAreRefused) {
    // Stage 0, a stage that is no number and an option without its value all fail, and so do pairs
    // that both choose a mode or stage.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--editor-stage", "0"}, {"--editor-stage", "x"}, {"--editor-stage"},
          {"--editor-stage", "2", "--editor-rescue"}, {"--editor-stage", "2", "--stage", "3"},
          {"--editor-rescue", "--mode", "infinity"}, {"--editor-url"}}) {
        std::string error;
        EXPECT_FALSE(GameOptions::Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
