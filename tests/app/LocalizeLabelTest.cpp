/*
 * Runs the localized labels against a small table of texts and fonts and checks what they show. A
 * label asks the shared source for the current language, its text and its font, and falls back to
 * other languages where an entry is missing or empty. The table's fields are plain data, so a test
 * changes them and then causes a refresh, for instance by activation, a key change or
 * LocalizeChanged. The last tests check the keyword mapping and the placeholder formatter without
 * an engine.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "framework/localization/CompositeFormat.h"
#include "framework/localization/LocalizationKeywordMapper.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/localization/LocalizeTMTextMesh.h"

using namespace Net::Orvane::Localization;
using Lang = SystemLanguage;

namespace {

// Texts and fonts the test writes down; "pending" holds the labels' font wait.
class TableSource : public ILocalizationSource {
public:
    Lang current = Lang::Korean;
    // While above 0, labels hold back their font but already show their text.
    int pending = 0;
    std::map<std::pair<std::string, Lang>, std::string> texts;
    std::map<Lang, LabelFont> fonts;

    Lang CurrentLanguage() override { return current; }
    std::optional<std::string> Text(std::string_view key, Lang l) override {
        auto it = texts.find({std::string(key), l});
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<LabelFont> FontOf(Lang l) override {
        auto it = fonts.find(l);
        if (it == fonts.end()) return std::nullopt;
        return it->second;
    }
    // Reverse lookup for a label with an empty key: from the font it wears to a language, the
    // first in map order if several share it.
    std::optional<Lang> LanguageOfFont(std::string_view id) override {
        for (const auto& [l, f] : fonts)
            if (f.FontId == id) return l;
        return std::nullopt;
    }
    int PendingLoads() override { return pending; }
};

LabelFont Font(const std::string& name) {
    LabelFont f;
    f.FontId = name;
    // Fills the first six slots; Font("GodoB") names slot 3 "GodoB Shadow3".
    for (int i = 0; i < 6; ++i) f.MaterialIds[static_cast<std::size_t>(i)] = name + " Shadow" + std::to_string(i);
    return f;
}

class LocalizeLabelTest : public ::testing::Test {
protected:
    engine::HeadlessBackend backend;
    engine::Engine engine;
    std::shared_ptr<TableSource> source = std::make_shared<TableSource>();

    void SetUp() override {
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        source->texts[{"PLAY_10", Lang::English}] = "Stage {0}";
        // Present but empty, unlike a missing entry; labels treat it as untranslated and take the
        // English text.
        source->texts[{"PLAY_10", Lang::Korean}] = "";
        source->texts[{"GAME_TITLE", Lang::English}] = "Trelix";
        source->texts[{"GAME_TITLE", Lang::Korean}] = "트렐릭스";
        source->fonts[Lang::English] = Font("Titillium-Bold");
        source->fonts[Lang::Korean] = Font("GodoB");
        source->fonts[Lang::Arabic] = Font("NotoSans-Medium");
        LocalizeLabel::SetSource(source);
    }
    void TearDown() override { LocalizeLabel::ResetForTests(); }

    // A canvas label, created hidden so its key is set before the first refresh.
    LocalizeTMText& label(const std::string& key, bool show = true, int fontIndex = 0) {
        engine::GameObject& go = engine.createObject("Label");
        go.setActive(false);
        go.addComponent<engine::Text>();
        auto& l = go.addComponent<LocalizeTMText>();
        l.Key = key;
        l.TMFontIndex = fontIndex;
        go.setActive(show);
        return l;
    }
};

}  // namespace

TEST_F(LocalizeLabelTest, ShowsTheCurrentLanguageWithItsFontAndMaterial) {
    auto& l = label("GAME_TITLE");
    EXPECT_EQ(l.TextInst()->text(), "트렐릭스");
    EXPECT_EQ(l.TextInst()->fontId(), "GodoB");
    EXPECT_EQ(l.TextInst()->materialId(), "GodoB Shadow0");
}

TEST_F(LocalizeLabelTest, AnEmptyTranslationShowsTheEnglishTextFormatted) {
    auto& l = label("PLAY_10");
    // The Korean text is empty, so "Stage {0}" comes from English and 12 fills it, while the font
    // stays that of the current language, Korean.
    l.ForceKeyChangeWithFormat("PLAY_10", {std::int64_t{12}});
    EXPECT_EQ(l.TextInst()->text(), "Stage 12");
    EXPECT_EQ(l.TextInst()->fontId(), "GodoB");
    // The arguments go with a plain key change.
    l.ForceKeyChange("GAME_TITLE");
    EXPECT_EQ(l.TextInst()->text(), "트렐릭스");
    EXPECT_TRUE(l.ParamValues().empty());
}

TEST_F(LocalizeLabelTest, AnUnknownKeyOrABadFormatShowsNothingInTheCurrentFont) {
    auto& l = label("NO_SUCH_KEY");
    EXPECT_EQ(l.TextInst()->text(), "");
    EXPECT_EQ(l.TextInst()->fontId(), "GodoB");
    l.ForceKeyChangeWithFormat("PLAY_10", {});  // "{0}" without an argument
    EXPECT_EQ(l.TextInst()->text(), "Stage {0}") << "no arguments: the text as it stands";
    // Arguments without a placeholder are ignored: "x" fills {0} and "y" goes unused.
    l.ForceKeyChangeWithFormat("PLAY_10", {std::string("x"), std::string("y")});
    EXPECT_EQ(l.TextInst()->text(), "Stage x");
    // An unclosed brace makes formatting fail, and the label then goes blank rather than showing
    // the raw text.
    source->texts[{"PLAY_10", Lang::English}] = "Stage {1";
    l.ForceKeyChangeWithFormat("PLAY_10", {std::int64_t{1}});
    EXPECT_EQ(l.TextInst()->text(), "");
}

TEST_F(LocalizeLabelTest, AForcedLanguageWithoutAFontTakesTheCurrentLanguagesFont) {
    auto& l = label("GAME_TITLE", false);
    l.IsForceLanguage = true;
    l.ForceLanguage = Lang::Thai;  // no Thai text and no Thai font here
    l.gameObject().setActive(true);
    // Text and font fall back separately: the text goes from Thai to English, though Korean has
    // one, while the font goes from Thai to Korean.
    EXPECT_EQ(l.TextInst()->text(), "Trelix");
    EXPECT_EQ(l.TextInst()->fontId(), "GodoB");
    source->fonts.erase(Lang::Korean);
    l.Refresh();
    EXPECT_EQ(l.TextInst()->fontId(), "Titillium-Bold") << "then English";
}

TEST_F(LocalizeLabelTest, ArabicTurnsCanvasLabelsRightToLeftEvenWhenForcedToEnglish) {
    source->current = Lang::Arabic;
    auto& canvas = label("GAME_TITLE", false);
    // ForceLanguage keeps its default, which is English, as the Titillium-Bold font below shows.
    // The reading direction follows the current language instead.
    canvas.IsForceLanguage = true;
    canvas.gameObject().setActive(true);
    EXPECT_TRUE(canvas.TextInst()->rightToLeft());
    EXPECT_EQ(canvas.TextInst()->fontId(), "Titillium-Bold");

    engine::GameObject& go = engine.createObject("World");
    go.addComponent<engine::WorldText>();
    auto& mesh = go.addComponent<LocalizeTMTextMesh>();
    // This label is not forced: Arabic has no text for the key, so it shows the English text in
    // the Arabic font.
    mesh.ForceKeyChange("GAME_TITLE");
    EXPECT_EQ(mesh.TextInst()->text(), "Trelix");
    EXPECT_EQ(mesh.TextInst()->fontId(), "NotoSans-Medium");

    source->current = Lang::English;
    // Setting current tells no label; LocalizeChanged makes the existing ones read it again.
    LocalizeTMText::LocalizeChanged();
    EXPECT_FALSE(canvas.TextInst()->rightToLeft());
}

TEST_F(LocalizeLabelTest, FontsWaitForPendingLoadsAndHiddenLabelsRefreshWhenShown) {
    source->pending = 2;
    auto& l = label("GAME_TITLE");
    EXPECT_EQ(l.TextInst()->text(), "트렐릭스") << "the text shows at once";
    EXPECT_EQ(l.TextInst()->fontId(), "");
    engine.step(0.02f);
    EXPECT_EQ(l.TextInst()->fontId(), "");
    source->pending = 0;
    engine.step(0.02f);
    EXPECT_EQ(l.TextInst()->fontId(), "GodoB");

    l.gameObject().setActive(false);
    l.ForceKeyChange("PLAY_10");
    EXPECT_EQ(l.TextInst()->text(), "트렐릭스") << "a hidden label only stores the key";
    l.gameObject().setActive(true);
    // The Korean entry is empty and no arguments were given, so the English text appears with its
    // placeholder.
    EXPECT_EQ(l.TextInst()->text(), "Stage {0}");
}

TEST_F(LocalizeLabelTest, AnEmptyKeyKeepsTheTextAndTakesTheMaterialOfItsFontsLanguage) {
    // The current language is Korean, but the label wears the English font, so slot 3 comes from
    // the English materials; otherwise font and material would not match.
    auto& l = label("", false, 3);
    l.TextInst()->setText("99");
    l.TextInst()->setFontId("Titillium-Bold");
    l.gameObject().setActive(true);
    EXPECT_EQ(l.TextInst()->text(), "99");
    EXPECT_EQ(l.TextInst()->materialId(), "Titillium-Bold Shadow3");
}

// German texts sit under the enum value Dutch, so a lookup by Lang::German finds nothing.
TEST(LocalizationKeywordMapperTest, GermanIsStoredUnderNineBothWays) {
    EXPECT_EQ(Trelix6::LocalizationKeywordMapper::LanguageOf("de"), Lang::Dutch);
    EXPECT_EQ(Trelix6::LocalizationKeywordMapper::KeywordOf(Lang::Dutch), "de");
    EXPECT_EQ(Trelix6::LocalizationKeywordMapper::KeywordOf(Lang::German), std::nullopt);
    EXPECT_EQ(Trelix6::LocalizationKeywordMapper::LanguageByKeyword().size(), 17u);
    EXPECT_EQ(Trelix6::LocalizationKeywordMapper::LanguageOf("hi-IN"), Lang::Hindi);
}

TEST(CompositeFormatTest, PlaceholdersAndSpecifiers) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        std::optional<std::string> want;
    };
    // D02 pads to two digits and #,##0 groups by thousands; doubled braces stand for one. An index
    // past the arguments, an unknown specifier, an unclosed brace or a lone closing brace gives no
    // result at all.
    const std::vector<Case> cases = {
        {"{0:D02}:{1:D02}:{2:D02}", {std::int64_t{3}, std::int64_t{7}, std::int64_t{45}}, "03:07:45"},
        {"+{0:#,##0}", {std::int64_t{1234567}}, "+1,234,567"},
        {"{1} {0} {{x}}", {std::string("a"), std::string("b")}, "b a {x}"},
        {"{2}", {std::int64_t{1}}, std::nullopt},
        {"{0:Q}", {std::int64_t{1}}, std::nullopt},
        {"{0", {std::int64_t{1}}, std::nullopt},
        {"x}", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.want) << c.format;
}
