// Text enters the game as valid UTF-8: broken sequences are dropped where typed, pasted or scripted text
// becomes an input event, and the characters around them stay.

#include "engine/core/utf8.h"
#include "engine/input/input.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace utf8_test {

using namespace engine;

namespace {

TEST(Utf8Test, InvalidSequencesAreDroppedAndValidOnesKept) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const Case cases[] = {
        {"ascii", "Jano", "Jano"},
        {"two to four bytes", "\xC5\xA0t\xC3\xBAr \xE2\x80\xA6 \xF0\x9F\x8E\xB2",
         "\xC5\xA0t\xC3\xBAr \xE2\x80\xA6 \xF0\x9F\x8E\xB2"},
        {"the edges of the ranges",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"overlong forms",
         "a\xC0\x80"
         "b\xC1\xBF"
         "c\xE0\x80\x80"
         "d\xE0\x9F\xBF"
         "e\xF0\x80\x80\x80"
         "f\xF0\x8F\xBF\xBF"
         "g",
         "abcdefg"},
        {"surrogates",
         "a\xED\xA0\x80"
         "b\xED\xBF\xBF"
         "c",
         "abc"},
        {"above U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b\xF5\x80\x80\x80"
         "c\xFF\xFE"
         "d",
         "abcd"},
        {"five and six byte forms",
         "\xF8\x88\x80\x80\x80"
         "a\xFC\x84\x80\x80\x80\x80"
         "b",
         "ab"},
        {"stray continuation bytes",
         "\x80"
         "a\xBF",
         "a"},
        {"cut short", "a\xC3", "a"},
        {"cut short inside",
         "a\xE2\x80"
         "b\xF0\x9F\x8E"
         "c",
         "abc"},
        {"a valid start after a broken one", "\xE2\xC3\xA9", "\xC3\xA9"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropInvalidUtf8(c.in), c.out);
        EXPECT_EQ(isValidUtf8(c.in), c.in == c.out);
        EXPECT_TRUE(isValidUtf8(dropInvalidUtf8(c.in)));
    }
}

TEST(Utf8Test, EveryTextEventHoldsValidUtf8) {
    // What a script typed and what a paste brought in, byte for byte.
    EXPECT_EQ(InputEvent::textInput("\xF8\x88\x80\x80\x80"
                                    "abcdefghijklmnopq\xC3")
                  .text,
              "abcdefghijklmnopq");
    EXPECT_EQ(InputEvent::textInput("Ab\xFF\xFE\xC0\x80\xED\xA0\x80Z").text, "AbZ");
}

TEST(Utf8Test, PrefixCountsCharactersAndReadsNoFurther) {
    const std::string s = "\xC4\xBDubo\xC5\xA1";
    EXPECT_EQ(utf8Length(s), 5u);
    EXPECT_EQ(utf8Prefix(s, 2), "\xC4\xBDu");
    EXPECT_EQ(utf8Prefix(s, 9), s);
    EXPECT_EQ(utf8Prefix(s, 0), "");
}

} // namespace

} // namespace utf8_test
