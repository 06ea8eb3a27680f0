/*
 * Loads the built font assets through DataManager and checks which fonts and materials the
 * languages end up with. SetUp starts the data manager, whose font hook issues the load requests;
 * these stay open until loadAll steps the engine, which pumps the resource store. The tests can
 * therefore look at the entries both before and after their fonts arrive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/boot/DataManagerFonts.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/ResourceStore.h"
#include "framework/loader/ResourceAsyncLoader.h"
#include "support/BuiltAssets.h"

using namespace Trelix6;
using Lang = Net::Orvane::Localization::SystemLanguage;
using Net::Orvane::Halcyx::ResourceAsyncLoader;

namespace {

class LanguageFontsTest : public ::testing::Test {
protected:
    engine::HeadlessBackend backend;
    engine::Engine engine;
    std::shared_ptr<engine::ResourceStore> store;
    // Stays -1 if the font hook never ran, which no count of requests could equal.
    int requests = -1;

    void SetUp() override {
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        // Both singletons may hold state from an earlier test, so they are cleared before
        // Configure.
        ResourceAsyncLoader::ResetForTests();
        DataManager::ResetForTests();
        store = std::make_shared<engine::ResourceStore>(trelix::test::BuiltAssets());
        // The hook holds its own reference to the store, so the store lives as long as the hook.
        engine.addHook(engine::Engine::Phase::Routines, [s = store] { s->pump(); });
        DataManagerContext context;
        context.Resources = store;
        context.InitFonts = [this](DataManager& m) { requests = DataManagerFonts::InitFonts(m); };
        DataManager::Configure(context);
        DataManager::Initialize();
    }
    void TearDown() override {
        DataManager::ResetForTests();
        UserData::ResetForTests();
        ResourceAsyncLoader::ResetForTests();
    }
    void loadAll() {
        // At most 200 steps, so a request that stays open fails the check below instead of keeping
        // the loop going.
        for (int i = 0; i < 200 && ResourceAsyncLoader::Instance().AsyncCount() > 0; ++i) {
            store->waitForReads();
            engine.step(0.02f);
        }
        ASSERT_EQ(ResourceAsyncLoader::Instance().AsyncCount(), 0);
    }
};

}  // namespace

TEST_F(LanguageFontsTest, EveryLanguageIssuesItsOwnSevenRequests) {
    // 17 languages with one font and six materials each: 17 * 7 = 119. Languages that share a font
    // still ask for it separately.
    EXPECT_EQ(requests, 119);
    EXPECT_EQ(ResourceAsyncLoader::Instance().AsyncCount(), 119);
    // Entries exist at once; their fonts arrive with the loads.
    DataManager& m = DataManager::Instance();
    ASSERT_EQ(m.LanguageFontMaterialsDict.size(), 17u);
    EXPECT_EQ((*m.LanguageFontMaterialsDict.find(Lang::Korean))->FontAsset, nullptr);
}

TEST_F(LanguageFontsTest, AfterTheLoadsEveryLanguageHasItsFontAndSixMaterials) {
    loadAll();
    DataManager& m = DataManager::Instance();
    ASSERT_EQ(m.LanguageFontMaterialsDict.size(), 17u);
    for (const auto& [language, entry] : m.LanguageFontMaterialsDict) {
        ASSERT_NE(entry->FontAsset, nullptr) << static_cast<int>(language);
        // Ten slots, of which 0 to 5 are filled and 6 to 9 stay null.
        for (int slot = 0; slot < 10; ++slot)
            EXPECT_EQ(entry->Materials[static_cast<std::size_t>(slot)] != nullptr, slot < 6)
                << static_cast<int>(language) << " slot " << slot;
    }
    EXPECT_EQ(m.TMFontLanguagesDict.size(), 7u);
    const auto& spanish = *m.LanguageFontMaterialsDict.find(Lang::Spanish);
    const auto& arabic = *m.LanguageFontMaterialsDict.find(Lang::Arabic);
    EXPECT_EQ(spanish->FontAsset->path, "Fonts & Materials/NotoSans-Medium");
    EXPECT_EQ(spanish->FontAsset->path, arabic->FontAsset->path);
    EXPECT_EQ(spanish->Materials[2]->path, arabic->Materials[2]->path);
    EXPECT_EQ(spanish->Materials[2]->path, "Fonts & Materials/NotoSans-Medium Shadow3");
    EXPECT_NE(m.LanguageFontMaterialsDict.find(Lang::Dutch), nullptr) << "German texts use value 9";
    // find gives null for a missing language, so the lookups that dereference its result need one
    // that is present.
    EXPECT_EQ(m.LanguageFontMaterialsDict.find(Lang::German), nullptr);
}

TEST_F(LanguageFontsTest, FontRecordsNameAnInstalledFontFile) {
    loadAll();
    const auto& entry = *DataManager::Instance().LanguageFontMaterialsDict.find(Lang::Japanese);
    ASSERT_TRUE(entry->FontAsset->json.is_object());
    const std::string file = entry->FontAsset->json.value("file", "");
    EXPECT_EQ(file, "NotoSansCJKjp-Medium.ttc");
    EXPECT_TRUE(store->locate("Fonts & Materials/" + file, engine::ResourceKind::Bytes).has_value());
}
