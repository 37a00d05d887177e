/*
 * Checks how a key becomes text in the current language and how labels follow a language change.
 * Each test starts with a four-row language table that SetUp loads, and switches language through
 * SettingsMgr::SetCurLang. A lookup takes the cell for that language, or the key when there is
 * none, and then fills in arguments if it was given some. LangProxy builds on this: it keeps a key
 * with its arguments and writes the text again when the LangChange message arrives, so its tests
 * watch both the Text element and the number of listeners.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/config/D2TableMgr.h"
#include "game/config/LangProxy.h"
#include "game/config/RefLanguage.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::text::Arg;
using game::RefLanguage;
using game::SettingsMgr;

// These are the numbers SetCurLang takes. English has no column in the table below, so its text is
// the key itself.
constexpr int kEnglish = 10;
constexpr int kGerman = 15;
constexpr int kKorean = 23;
constexpr int kChinese = 40;

// Key, CN, DE, ..., KO, ... : a row lists (column, text) pairs; the rest stay empty.
std::string languageTable() {
    const std::vector<std::string> columns = {"Key", "CN", "DE", "ES", "FR", "ID", "IT",   "JA",
                                              "KO",  "PT", "RU", "TH", "TR", "VI", "ZH_TW"};
    struct Row {
        std::string key;
        std::vector<std::pair<std::string, std::string>> cells;
    };
    // The doubled backslash puts a backslash and the letter n into the cell. A real line break
    // there would cut the table row in two. The last row's Korean cell has a {2} that its key
    // lacks, for the stray placeholder test.
    const std::vector<Row> rows = {
        {"Hello", {{"CN", "你好"}, {"DE", "Hallo"}, {"ZH_TW", "妳好"}}},  // no KO
        {"Two\\nLines", {{"DE", "Zwei\\nZeilen"}, {"KO", "두\\n줄"}}},
        {"Lv {0}", {{"CN", "等级 {0}"}, {"DE", "Stufe {0}"}}},
        {"{0} and {1}", {{"DE", "{1} und {0}"}, {"KO", "{0} {1} {2}"}}},
    };
    std::string text = "# language\n";
    for (size_t i = 0; i < columns.size(); ++i) text += (i ? "\t" : "") + columns[i];
    text += "\n";
    for (auto& r : rows) {
        std::string line = r.key;
        // Column 0 is the key, already in the line, so the walk starts at 1. Every column adds its
        // tab even without a text, which keeps later cells under their own header: Hello has
        // nothing between DE and ZH_TW, yet its last text still lands in ZH_TW.
        for (size_t i = 1; i < columns.size(); ++i) {
            line += "\t";
            for (auto& [col, cell] : r.cells)
                if (col == columns[i]) line += cell;
        }
        text += line + "\n";
    }
    return text;
}

class LanguageGame : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first, before the table is loaded and the fixture's log is cleared.
        GameFixture::SetUp();
        game::D2TableMgr::LoadByTable(RefLanguage::cacheMap(),
                                      game::D2TableMgr::LoadTableByText("language", languageTable(), 2, 3));
        ASSERT_EQ(RefLanguage::cacheMap().size(), 4u);
        // Drops the messages of the load itself, since several tests require an empty log at their
        // end.
        logs.clear();
    }
};

class ConfigLanguage : public LanguageGame {};

TEST_F(ConfigLanguage, GetValueFallsBackToTheKey) {
    struct Case {
        int lang;
        const char* key;
        const char* expected;
    };
    // Language 41 reads the ZH_TW column. In the last three cases the backslash and n come out as
    // a real line break, whether the text is a cell or, for English, the key.
    const std::vector<Case> cases = {
        {kEnglish, "Not in the table", "Not in the table"},
        {kKorean, "Not in the table", "Not in the table"},
        {kChinese, "Not in the table", "Not in the table"},
        {kEnglish, "", ""},
        {kChinese, "", ""},
        {kEnglish, "Hello", "Hello"},
        {kChinese, "Hello", "你好"},
        {kGerman, "Hello", "Hallo"},
        {41, "Hello", "妳好"},
        {kKorean, "Hello", "Hello"},  // empty cell
        {99, "Hello", "Hello"},       // a language without a column reads the key
        {kEnglish, "Two\\nLines", "Two\nLines"},
        {kGerman, "Two\\nLines", "Zwei\nZeilen"},
        {kKorean, "Two\\nLines", "두\n줄"},
    };
    for (auto& c : cases) {
        SettingsMgr::SetCurLang(c.lang);
        EXPECT_EQ(RefLanguage::GetValue(c.key), c.expected) << c.lang << " " << c.key;
    }
    // Falling back to the key is normal and silent, for an unknown key as well as for an empty
    // cell or a language without a column.
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(ConfigLanguage, GetValueParamFormatsOnlyWithArguments) {
    SettingsMgr::SetCurLang(kEnglish);
    // With no arguments the text is returned unformatted, so {0} stays and nothing is logged. Both
    // ways of passing none, an empty list and an empty span, must behave alike.
    EXPECT_EQ(RefLanguage::GetValueParam("Lv {0}", {}), "Lv {0}");
    EXPECT_EQ(RefLanguage::GetValueParam("Lv {0}", std::span<const Arg>()), "Lv {0}");
    EXPECT_EQ(RefLanguage::GetValueParam("Lv {0}", {int64_t{7}}), "Lv 7");
    SettingsMgr::SetCurLang(kChinese);
    EXPECT_EQ(RefLanguage::GetValueParam("Lv {0}", {int64_t{7}}), "等级 7");
    SettingsMgr::SetCurLang(kGerman);
    // Placeholders count from the argument list, not from their place in the text. The German cell
    // is {1} und {0}, so 2.5 comes out ahead of Gold.
    const std::vector<Arg> args = {std::string("Gold"), 2.5};
    EXPECT_EQ(RefLanguage::GetValueParam("{0} and {1}", args), "2.5 und Gold");
    // An absent key is formatted too.
    EXPECT_EQ(RefLanguage::GetValueParam("Earn {0} cash", {std::string("1.00K")}), "Earn 1.00K cash");
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(ConfigLanguage, PlaceholderWithoutArgumentStaysAndIsLoggedOncePerKey) {
    SettingsMgr::SetCurLang(kEnglish);
    // Argument 0 is filled in although argument 1 is missing. The second call has the same gap
    // under the same key, so the count stays at 1.
    EXPECT_EQ(RefLanguage::GetValueParam("{0} and {1}", {std::string("x")}), "x and {1}");
    EXPECT_EQ(RefLanguage::GetValueParam("{0} and {1}", {std::string("y")}), "y and {1}");
    EXPECT_EQ(logs.count("error RefLanguage.GetValueParam"), 1);
    // A translation with a stray placeholder: the arguments the code passes still show.
    SettingsMgr::SetCurLang(kKorean);
    EXPECT_EQ(RefLanguage::GetValueParam("{0} and {1}", {std::string("a"), std::string("b")}), "a b {2}");
    EXPECT_EQ(logs.count("error RefLanguage.GetValueParam"), 1);  // the same key
    // An unclosed brace leaves the text as it was and is logged as well. This is a new key, so the
    // count rises to 2.
    EXPECT_EQ(RefLanguage::GetValueParam("Broken {", {int64_t{1}}), "Broken {");
    EXPECT_EQ(logs.count("error RefLanguage.GetValueParam"), 2);
}

class ConfigLangProxy : public LanguageGame {
protected:
    // A text element showing `design` at design time, with a proxy on it.
    engine::ui::Text* label(const std::string& design, game::LangProxy** proxy) {
        auto* obj = scene().createObject("Label");
        auto* text = obj->add<engine::ui::Text>();
        // The text has to be set before the proxy is added. On an active element, adding the proxy
        // runs its creation step at once, and that step takes the text as its key.
        text->text = design;
        *proxy = obj->add<game::LangProxy>();
        return text;
    }
    size_t listeners() const { return game::Send::Instance().ListenerCount(game::SendType::LangChange); }
};

TEST_F(ConfigLangProxy, DesignTimeTextIsTheKeyAndFollowsLanguageChanges) {
    SettingsMgr::SetCurLang(kGerman);
    game::LangProxy* proxy = nullptr;
    // The proxy must remember Hello before it overwrites the element's text. Had it looked up the
    // shown text again, the change to Chinese would search for Hallo, which is not a key.
    auto* text = label("Hello", &proxy);
    EXPECT_TRUE(proxy->hasInit);
    EXPECT_EQ(proxy->baseKey, "Hello");
    EXPECT_EQ(text->text, "Hallo");
    SettingsMgr::SetCurLang(kChinese);
    EXPECT_EQ(text->text, "你好");
    SettingsMgr::SetCurLang(kEnglish);
    EXPECT_EQ(text->text, "Hello");
}

TEST_F(ConfigLangProxy, SetDataKeepsItsArgumentsAcrossLanguageChanges) {
    SettingsMgr::SetCurLang(kEnglish);
    game::LangProxy* proxy = nullptr;
    auto* text = label("", &proxy);
    EXPECT_EQ(text->text, "");
    // The 12 is given once and has to survive two language changes, so the proxy keeps the
    // arguments and formats the new translation with them.
    proxy->SetData("Lv {0}", {int64_t{12}});
    EXPECT_EQ(text->text, "Lv 12");
    SettingsMgr::SetCurLang(kChinese);
    EXPECT_EQ(text->text, "等级 12");
    SettingsMgr::SetCurLang(kGerman);
    EXPECT_EQ(text->text, "Stufe 12");
    // SetData must not register a second time. Creation already added the one listener.
    EXPECT_EQ(listeners(), 1u);
}

TEST_F(ConfigLangProxy, SetDataBeforeCreationInitialisesFirst) {
    // A proxy on an inactive element has not run its creation step yet.
    auto* obj = scene().createObject("Hidden");
    obj->setActive(false);
    auto* text = obj->add<engine::ui::Text>();
    text->text = "Hello";
    auto* proxy = obj->add<game::LangProxy>();
    EXPECT_FALSE(proxy->hasInit);
    SettingsMgr::SetCurLang(kGerman);
    // SetData has to initialise the proxy before it stores the new key. Otherwise the later
    // creation step would take Hello from the element and replace Stufe 3.
    proxy->SetData("Lv {0}", {int64_t{3}});
    EXPECT_TRUE(proxy->hasInit);
    EXPECT_EQ(text->text, "Stufe 3");
    // Activation runs the creation step that was held back. It must find the proxy initialised,
    // keep its text and not add a second listener.
    obj->setActive(true);
    EXPECT_EQ(text->text, "Stufe 3");
    EXPECT_EQ(listeners(), 1u);
}

TEST_F(ConfigLangProxy, TemplateKeyWinsOverTheDesignTimeText) {
    std::string error;
    auto tpl = engine::Template::parse(
        R"({"name": "Label", "components": [
              {"type": "Text", "fields": {"text": "placeholder"}},
              {"type": "LangProxy", "fields": {"baseKey": "Hello"}}]})",
        "Label", &error);
    // A failed parse leaves nothing to instantiate, so the test stops here and prints the parser's
    // message.
    ASSERT_TRUE(tpl) << error;
    SettingsMgr::SetCurLang(kGerman);
    auto* obj = engine::instantiate(scene(), tpl, nullptr);
    ASSERT_NE(obj, nullptr);
    auto* text = obj->get<engine::ui::Text>();
    ASSERT_NE(obj->get<game::LangProxy>(), nullptr);
    // If the design text had been taken as the key, the label would read placeholder, since that
    // word is not in the table.
    EXPECT_EQ(text->text, "Hallo");
}

TEST_F(ConfigLangProxy, DestroyedProxyNoLongerListens) {
    SettingsMgr::SetCurLang(kEnglish);
    game::LangProxy* gone = nullptr;
    game::LangProxy* kept = nullptr;
    label("Hello", &gone);
    auto* keptText = label("Hello", &kept);
    EXPECT_EQ(listeners(), 2u);
    // The listener is dropped at once, while the element itself is freed in the next frame. The
    // language change comes after that frame, so a listener left behind would be called on a freed
    // proxy. The pointer gone must not be used from here on.
    scene().destroy(gone->object());
    EXPECT_EQ(listeners(), 1u);
    frames(1);  // frees the destroyed element
    SettingsMgr::SetCurLang(kGerman);
    EXPECT_EQ(keptText->text, "Hallo");
}

}  // namespace
