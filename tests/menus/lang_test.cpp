#include "menus/lang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "menus/nastavenia.h"

namespace {

const std::vector<std::string> jazyky(std::begin(nastavenia::list), std::end(nastavenia::list));

// The tests read the resources of the source tree, wherever they run from.
class ShippedResources : public testing::Environment {
public:
    void SetUp() override { engine::Resources::setRoots({TAMBREL_TEST_RESOURCES_DIR}); }
    void TearDown() override { engine::Resources::setRoots({}); }
};
testing::Environment* const shippedResources = testing::AddGlobalTestEnvironment(new ShippedResources);

TEST(LangTest, LanguageListNamesTheFourLanguages) {
    EXPECT_EQ(jazyky, (std::vector<std::string>{"Slovensky", "English", "Česky", "Deutch"}));
}

std::vector<std::string> errors(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
        if (line.level == engine::LogLevel::Error) {
            out.push_back(line.text);
        }
    }
    return out;
}

TEST(LangTest, ShippedResourceHoldsEveryKeyInEveryLanguage) {
    for (const std::string& jazyk : jazyky) {
        SCOPED_TRACE(jazyk);
        engine::LogCapture log;
        Lang lang(jazyk);
        EXPECT_EQ(log.errorCount(), 0);
        EXPECT_EQ(lang.Strings.size(), Lang::keys().size() + Lang::addedKeys().size());
        for (std::string_view key : Lang::keys()) {
            EXPECT_FALSE(lang.getString(std::string(key)).empty()) << key;
        }
        for (std::string_view key : Lang::addedKeys()) {
            EXPECT_FALSE(lang.getString(std::string(key)).empty()) << key;
        }
    }
    Lang english("English");
    EXPECT_EQ(english.getString("tlHod"), "Throw");
    // Log lines are followed directly by the dice list, so their texts keep the separating space.
    EXPECT_EQ(english.getString("LogHodene").back(), ' ');
    Lang cesky("Česky");
    EXPECT_EQ(cesky.getString("tlZavri"), "Zavřít");
    EXPECT_EQ(cesky.getString("urlPravidla"), "web/rules-cs.html");
}

TEST(LangTest, ShippedLinksLeadToShippedPages) {
    for (const std::string& jazyk : jazyky) {
        Lang lang(jazyk);
        for (const char* key : {"urlPravidla", "urlPolitikaFree"}) {
            std::string page = lang.getString(key);
            EXPECT_TRUE(engine::Resources::resolve(page, engine::ResourceKind::Any)) << jazyk << " " << key;
        }
    }
}

TEST(LangTest, MissingLanguageAndMissingKeyLogOneLineEach) {
    engine::LogCapture log;
    Lang lang("Klingon");
    EXPECT_TRUE(lang.Strings.empty());
    EXPECT_EQ(lang.getString("tlHod"), "");
    EXPECT_EQ(lang.getString("tlHod"), "");
    EXPECT_EQ(errors(log), (std::vector<std::string>{"The specified language does not exist: Klingon",
                                                      "The specified string does not exist: tlHod",
                                                      "The specified string does not exist: tlHod"}));
}

TEST(LangTest, ReadsEntriesByTheirNameAttribute) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<anything>
  <English><s name="a">First</s><other name="b"/><s name="c">x<b>y</b><![CDATA[<z>]]></s></English>
  <English><s name="a">Second</s></English>
  <Česky><s name="a">Zavřít</s></Česky>
</anything>)";
    engine::LogCapture log;
    Lang lang;
    lang.setLanguageFrom(xml, "English");
    EXPECT_EQ(lang.getString("a"), "First"); // the first of two same-named languages counts
    EXPECT_EQ(lang.getString("b"), "");      // an entry without text is no error
    EXPECT_EQ(lang.getString("c"), "xy<z>"); // all the text inside, joined
    EXPECT_EQ(log.errorCount(), 0);
    lang.setLanguageFrom(xml, "Česky"); // each load starts from an empty table
    EXPECT_EQ(lang.Strings.size(), 1u);
    EXPECT_EQ(lang.getString("a"), "Zavřít");
}

TEST(LangTest, FollowsTheDeclaredEncoding) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><Deutch><s name=\"tlHod\">W\xfc"
                            "rfeln</s></Deutch></r>";
    Lang lang;
    lang.setLanguageFrom(xml, "Deutch");
    EXPECT_EQ(lang.getString("tlHod"), "Würfeln");
}

TEST(LangTest, BadResourceLeavesAnEmptyTableAndOneErrorLine) {
    struct Case {
        const char* name;
        const char* xml;
        const char* says; // part of the one error line
    };
    const Case cases[] = {
        {"not well-formed", "<r><English><s name=\"a\">A</s></English>", "is not well-formed"},
        {"empty", "", "is not well-formed"},
        {"key twice", "<r><English><s name=\"a\">A</s><s name=\"a\">B</s></English></r>", "the key \"a\" twice"},
        {"comment", "<r><English><s name=\"a\">A</s><!-- x --></English></r>", "a comment"},
        {"loose text", "<r><English>oops<s name=\"a\">A</s></English></r>", "loose text"},
        {"no name", "<r><English><s name=\"a\">A</s><s>B</s></English></r>", "without a \"name\" attribute"},
        {"processing instruction", "<r><English><?x y?></English></r>", "a processing instruction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lang lang;
        lang.Strings["stale"] = "left from before";
        engine::LogCapture log;
        lang.setLanguageFrom(c.xml, "English");
        EXPECT_TRUE(lang.Strings.empty());
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(errors(log)[0].find(c.says), std::string::npos) << errors(log)[0];
    }
    // A fault inside another language does not touch this one.
    Lang lang;
    engine::LogCapture log;
    lang.setLanguageFrom("<r><English><s name=\"a\">A</s></English><Deutch><s name=\"a\"/><s name=\"a\"/></Deutch></r>",
                         "English");
    EXPECT_EQ(lang.getString("a"), "A");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(LangTest, MissingResourceLeavesAnEmptyTable) {
    std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "tambrel-lang-missing";
    std::filesystem::create_directories(empty);
    engine::Resources::setRoots({empty.string()});
    engine::LogCapture log;
    Lang lang("English");
    engine::Resources::setRoots({TAMBREL_TEST_RESOURCES_DIR});
    EXPECT_TRUE(lang.Strings.empty());
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(errors(log)[0].find("\"lang\""), std::string::npos) << errors(log)[0];
}

TEST(LangTest, CheckNamesEveryFault) {
    std::string entries;
    for (std::string_view key : Lang::keys()) {
        entries += "<s name=\"" + std::string(key) + "\">t</s>";
    }
    for (std::string_view key : Lang::addedKeys()) {
        entries += "<s name=\"" + std::string(key) + "\">t</s>";
    }
    const std::string sound = "<r><Slovensky>" + entries + "</Slovensky><English>" + entries + "</English><Česky>" +
                              entries + "</Česky><Deutch>" + entries + "</Deutch></r>";
    std::vector<std::string> notes;
    EXPECT_TRUE(checkLangResource(sound, jazyky, &notes).empty());
    EXPECT_TRUE(notes.empty());

    std::string broken = sound;
    broken.replace(broken.find("<s name=\"Nie\">t</s>"), 19, "<s name=\"Ano\">t</s><s name=\"extra\"/>");
    broken.replace(broken.find("<Deutch>"), 8, "<Deutsch>");
    broken.replace(broken.find("</Deutch>"), 9, "</Deutsch>");
    std::vector<std::string> faults = checkLangResource(broken, jazyky, &notes);
    EXPECT_EQ(faults, (std::vector<std::string>{"\"Slovensky\" holds the key \"Ano\" twice (line 1)",
                                                 "\"Slovensky\" lacks the key \"Nie\"",
                                                 "the language \"Deutch\" is missing"}));
    EXPECT_EQ(notes.size(), 1u); // the unknown key "extra"

    EXPECT_EQ(checkLangResource("<r><English>", jazyky).size(), 1u);
}

} // namespace

namespace {

// The first 74 keys keep their texts in every language: a fingerprint of every (language, key, text) of
// them, taken when the added keys came in. A change of one of those texts must be deliberate, with this
// figure updated beside it.
TEST(LangTest, TheFirst74KeysKeepTheirTexts) {
    std::uint64_t h = 14695981039346656037ull; // FNV-1a over language, key and text, each ended by a zero
    auto mix = [&h](std::string_view s) {
        for (char c : s) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        h = (h ^ 0u) * 1099511628211ull;
    };
    for (const std::string& jazyk : jazyky) {
        Lang lang(jazyk);
        for (std::string_view key : Lang::keys()) {
            mix(jazyk);
            mix(key);
            mix(lang.getString(std::string(key)));
        }
    }
    EXPECT_EQ(h, 17353482038746177563ull) << h;
}

} // namespace
