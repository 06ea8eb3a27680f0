/*
 * Looks up scene objects from a text query and clicks buttons through the same kind of query. The
 * fixture builds a canvas with two rows whose buttons share a name, so a query can end as found,
 * as ambiguous with a list of candidates, or as neither. The table test covers the matching rules,
 * and the others cover the message, objects under destruction and the driver.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ObjectLookup.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace {

// Two stage rows with the same inner names, one unique button and a second scene.
class ObjectLookupTest : public engine::testing::UiScene {
protected:
    // Handed to InfinityModeBtn alone; the row buttons get null and count nowhere.
    int clicks = 0;
    void SetUp() override {
        UiScene::SetUp();
        GameObject& root = canvas("Canvas");
        GameObject& list = box(root, "StageList", 0, 0, 720, 1280);
        for (const char* row : {"Stage[11]", "Stage[12]"}) {
            GameObject& r = box(list, row, 0, 0, 720, 200);
            button(r, "SelectBtn", 0, 0, 100, 100, nullptr);
        }
        button(root, "InfinityModeBtn", 300, 600, 120, 80, &clicks);
        engine.createScene("Other", 2);
        engine.createObject("Lone");
    }
};

TEST_F(ObjectLookupTest, FindsByPathNameOrTail) {
    struct Case {
        const char* query;
        const char* path;  // expected object, or null
        // Candidates are listed only for an ambiguous query; a unique hit is reported through
        // object and leaves the list empty.
        std::size_t matches;
    };
    // A tail of whole path segments can settle a shared name: "SelectBtn" fits both rows,
    // "Stage[12]/SelectBtn" just one.
    const Case cases[] = {
        {"Canvas/StageList/Stage[12]/SelectBtn", "Canvas/StageList/Stage[12]/SelectBtn", 0},
        {"/Canvas/InfinityModeBtn", "Canvas/InfinityModeBtn", 0},
        {"InfinityModeBtn", "Canvas/InfinityModeBtn", 0},
        {"Stage[12]/SelectBtn", "Canvas/StageList/Stage[12]/SelectBtn", 0},
        {"StageList/Stage[11]/SelectBtn", "Canvas/StageList/Stage[11]/SelectBtn", 0},
        {"Lone", "Lone", 0},
        {"SelectBtn", nullptr, 2},
        {"/InfinityModeBtn", nullptr, 0},  // rooted means the full path only
        {"Stage[13]/SelectBtn", nullptr, 0},
        {"Btn", nullptr, 0},  // whole names only
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const ObjectLookup::Result r = ObjectLookup::find(engine, c.query);
        if (c.path) {
            ASSERT_TRUE(r.found());
            EXPECT_EQ(r.object->path(), c.path);
        } else {
            EXPECT_FALSE(r.found());
        }
        EXPECT_EQ(r.matches.size(), c.matches);
    }
}

TEST_F(ObjectLookupTest, AmbiguousNamesListEveryMatch) {
    const ObjectLookup::Result r = ObjectLookup::find(engine, "SelectBtn");
    ASSERT_TRUE(r.ambiguous());
    EXPECT_EQ(r.describe("SelectBtn"),
              "\"SelectBtn\" fits 2 objects: Canvas/StageList/Stage[11]/SelectBtn, Canvas/StageList/Stage[12]/SelectBtn");
}

TEST_F(ObjectLookupTest, ObjectsBeingDestroyedAreNotFound) {
    // No frame is stepped after destroy(), so the lookup must already pass over the row and the
    // buttons below it. That leaves one match and makes the short name unique.
    engine.destroy(*engine.find("Canvas/StageList/Stage[11]"));
    const ObjectLookup::Result r = ObjectLookup::find(engine, "SelectBtn");
    ASSERT_TRUE(r.found());
    EXPECT_EQ(r.object->path(), "Canvas/StageList/Stage[12]/SelectBtn");
}

TEST_F(ObjectLookupTest, DriverClicksByNameAndRefusesAmbiguousOnes) {
    UiDriver ui(engine);
    EXPECT_TRUE(ui.click("InfinityModeBtn").ok());
    EXPECT_EQ(clicks, 1);
    const ClickResult r = ui.click("SelectBtn");
    EXPECT_EQ(r.status, ClickStatus::Ambiguous);
    // The refusal carries the full candidate paths, from which a caller can take a longer query.
    EXPECT_NE(r.detail.find("Canvas/StageList/Stage[12]/SelectBtn"), std::string::npos) << r.detail;
}

}  // namespace
