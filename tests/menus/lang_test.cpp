#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "menus/lang.h"
#include "menus/nastavenia.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> jazyky(std::begin(nastavenia::list), std::end(nastavenia::list));

// The tests read the resources of the source tree, wherever they run from.
class ShippedResources : public testing::Environment {
    const engine::ResourceRootsScope roots_{{TAMBREL_TEST_RESOURCES_DIR}};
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

// A language the resource lacks is one error line; its labels show the built-in English texts instead of
// nothing, and lookups say nothing more. A key that even the built-in texts lack shows its own name.
TEST(LangTest, AMissingLanguageIsOneLineAndShowsTheBuiltInEnglish) {
    engine::LogCapture log;
    Lang lang("Klingon");
    EXPECT_TRUE(lang.Strings.empty());
    EXPECT_EQ(lang.getString("tlHod"), "Throw");
    EXPECT_EQ(lang.getString("tlHod"), "Throw");
    EXPECT_EQ(lang.getString("noSuchKey"), "noSuchKey");
    EXPECT_EQ(errors(log), (std::vector<std::string>{"The specified language does not exist: Klingon"}));
}

// In a sound table a key it lacks is still a fault of every lookup, and shows the built-in English text.
TEST(LangTest, AKeyMissingFromASoundTableLogsEachLookup) {
    engine::LogCapture log;
    Lang lang;
    lang.setLanguageFrom("<r><English><s name=\"a\">A</s></English></r>", "English");
    EXPECT_EQ(lang.getString("tlHod"), "Throw");
    EXPECT_EQ(lang.getString("tlHod"), "Throw");
    EXPECT_EQ(errors(log), (std::vector<std::string>{"The specified string does not exist: tlHod",
                                                     "The specified string does not exist: tlHod"}));
}

// The built-in texts are the shipped English ones, for every key the screens look up.
TEST(LangTest, TheBuiltInTextsAreTheShippedEnglish) {
    Lang english("English");
    std::vector<std::string_view> all(Lang::keys().begin(), Lang::keys().end());
    all.insert(all.end(), Lang::addedKeys().begin(), Lang::addedKeys().end());
    for (std::string_view key : all) {
        const std::string* builtin = Lang::builtinText(key);
        ASSERT_NE(builtin, nullptr) << key;
        EXPECT_EQ(*builtin, english.getString(std::string(key))) << key;
    }
}

// A resource folder holding `xml` as the language resource, for as long as the test runs.
class OwnResource {
public:
    explicit OwnResource(const std::string& name, const std::string* xml)
        : folder_(std::filesystem::path(testing::TempDir()) / ("tambrel-lang-" + name)),
          roots_({folder_.string()}) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (xml) {
            std::ofstream(folder_ / "lang.xml", std::ios::binary) << *xml;
        }
    }
    std::string file() const { return (folder_ / "lang.xml").string(); }

private:
    std::filesystem::path folder_;
    engine::ResourceRootsScope roots_;
};

std::string shippedResource() {
    std::ifstream in(std::string(TAMBREL_TEST_RESOURCES_DIR) + "/lang.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every screen start of a run loads the resource again; a broken or missing one is one error line in the
// whole run, naming the file and the problem, and every label shows its built-in English text.
TEST(LangTest, ABrokenOrMissingResourceIsOneLineARunAndTheScreensShowEnglish) {
    const std::string cut = shippedResource().substr(0, 5000);
    const std::string* resources[] = {&cut, nullptr};
    for (const std::string* xml : resources) {
        SCOPED_TRACE(xml ? "cut short" : "missing");
        OwnResource own(xml ? "cut" : "none", xml);
        engine::LogCapture log;
        for (int screen = 0; screen < 6; ++screen) {
            Lang lang(jazyky[static_cast<std::size_t>(screen % 4)]);
            for (std::string_view key : Lang::keys()) {
                EXPECT_EQ(lang.getString(std::string(key)), *Lang::builtinText(key)) << key;
            }
        }
        ASSERT_EQ(errors(log).size(), 1u) << testing::PrintToString(errors(log));
        const std::string line = errors(log)[0];
        if (xml) {
            EXPECT_NE(line.find(own.file()), std::string::npos) << line;
            EXPECT_NE(line.find("is not well-formed"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find("\"lang\""), std::string::npos) << line;
        }
    }
}

// A key missing in one language is reported at the first load of the run, whichever language it shows;
// that language then shows the key's English text without further lines.
TEST(LangTest, AKeyMissingInOneLanguageIsReportedAtTheFirstLoad) {
    std::string xml = shippedResource();
    const std::string sk = "<string name=\"Nie\">";
    const std::size_t at = xml.find(sk);
    ASSERT_NE(at, std::string::npos);
    xml.erase(at, xml.find("</string>", at) + 9 - at);
    OwnResource own("no-nie", &xml);
    engine::LogCapture log;
    Lang english("English");
    EXPECT_EQ(english.getString("Nie"), *Lang::builtinText("Nie"));
    ASSERT_EQ(errors(log).size(), 1u) << testing::PrintToString(errors(log));
    EXPECT_NE(errors(log)[0].find(own.file()), std::string::npos) << errors(log)[0];
    EXPECT_NE(errors(log)[0].find("\"Slovensky\" lacks the key \"Nie\""), std::string::npos)
        << errors(log)[0];
    Lang slovensky("Slovensky");
    EXPECT_EQ(slovensky.getString("Nie"), *Lang::builtinText("Nie"));
    EXPECT_EQ(slovensky.getString("Ano"), "Áno");
    EXPECT_EQ(errors(log).size(), 1u) << testing::PrintToString(errors(log));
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
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><Deutch><s name=\"tlHod\">W\xfc"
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
        {"key twice", "<r><English><s name=\"a\">A</s><s name=\"a\">B</s></English></r>",
         "the key \"a\" twice"},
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
    lang.setLanguageFrom(
        "<r><English><s name=\"a\">A</s></English><Deutch><s name=\"a\"/><s name=\"a\"/></Deutch></r>",
        "English");
    EXPECT_EQ(lang.getString("a"), "A");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(LangTest, MissingResourceLeavesAnEmptyTable) {
    std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "tambrel-lang-missing";
    std::filesystem::create_directories(empty);
    const engine::ResourceRootsScope roots({empty.string()});
    engine::LogCapture log;
    Lang lang("English");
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
    const std::string sound = "<r><Slovensky>" + entries + "</Slovensky><English>" + entries +
                              "</English><Česky>" + entries + "</Česky><Deutch>" + entries + "</Deutch></r>";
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

// One line of the golden file: the key and its text in quotes, with backslash escapes for what would break
// the line or hide at its end.
std::string goldenLine(std::string_view key, const std::string* text) {
    if (text == nullptr) {
        return std::string(key) + " is missing";
    }
    std::string line = std::string(key) + " = \"";
    for (char c : *text) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '"':
            line += "\\\"";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            line += c;
        }
    }
    return line + "\"";
}

// The texts of every key in every language, as the game loads them from the shipped resource.
std::vector<std::string> currentTexts() {
    std::vector<std::string_view> keys(Lang::keys().begin(), Lang::keys().end());
    keys.insert(keys.end(), Lang::addedKeys().begin(), Lang::addedKeys().end());
    std::vector<std::string> lines;
    for (const std::string& jazyk : jazyky) {
        Lang lang(jazyk);
        lines.push_back("[" + jazyk + "]");
        for (std::string_view key : keys) {
            auto it = lang.Strings.find(std::string(key));
            lines.push_back(goldenLine(key, it == lang.Strings.end() ? nullptr : &it->second));
        }
    }
    return lines;
}

// The lines that differ between `expected` and `actual`, after a longest common subsequence: "-" for a line
// only the golden file has (with its line number there), "+" for one only the resource gives, each after
// the language it is in.
std::string lineDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                     const std::vector<std::size_t>& fileLines) {
    const std::size_t n = expected.size(), m = actual.size();
    std::vector<std::vector<std::uint16_t>> common(n + 1, std::vector<std::uint16_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                                    : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string out, language;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            language = expected[i][0] == '[' ? expected[i] + " " : language;
            ++i, ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            out += "- line " + std::to_string(fileLines[i]) + ": " + language + expected[i] + "\n";
            ++i;
        } else {
            out += "+ " + language + actual[j++] + "\n";
        }
    }
    return out;
}

// Every key's text in every language stays as the golden file tests/menus/golden/lang_texts.txt has it: a
// change of a text must be deliberate, and shows here as the lines that changed. After a deliberate change
// the file is written again by running this test with TAMBREL_UPDATE_GOLDEN=1 in the environment.
TEST(LangTest, EveryKeysTextsAreTheGoldenOnes) {
    const std::vector<std::string> actual = currentTexts();
    const char* golden = TAMBREL_LANG_GOLDEN;
    if (const char* update = std::getenv("TAMBREL_UPDATE_GOLDEN"); update && *update && *update != '0') {
        std::ofstream out(golden, std::ios::binary);
        out << "# The texts of every language key, as the game loads them from resources/lang.xml. Written "
               "by\n"
               "# TAMBREL_UPDATE_GOLDEN=1 ctest --preset debug -R LangTest.EveryKeysTextsAreTheGoldenOnes\n";
        for (const std::string& line : actual) {
            out << line << "\n";
        }
        ASSERT_TRUE(out.flush()) << "cannot write " << golden;
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << golden;
    std::vector<std::string> expected;
    std::vector<std::size_t> fileLines;
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line[0] != '#') {
            expected.push_back(line);
            fileLines.push_back(number);
        }
    }
    EXPECT_TRUE(expected == actual) << "the texts differ from " << golden << ":\n"
                                    << lineDiff(expected, actual, fileLines);
}

} // namespace
