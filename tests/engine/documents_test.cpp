// The engine's views of JSON and XML documents, on what the game's files rely on: the bytes a document is
// written back with, and the parser's own rules for reading a value as a type.

#include "engine/core/xml.h"
#include "engine/platform/json.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace documents_test {

using engine::json::Keys;
using engine::json::Value;

TEST(JsonDocument, TextIsSortedAtEveryLevelUnlessTheOrderIsAsked) {
    Value inner = Value::object();
    inner.set("z", 1);
    inner.set("a", std::vector<long long>{1, 2});
    Value outer = Value::object();
    outer.set("version", 1);
    outer.set("all", std::move(inner));
    outer.set("b", -2.5);
    EXPECT_EQ(outer.dump(), R"({"all":{"a":[1,2],"z":1},"b":-2.5,"version":1})");
    EXPECT_EQ(outer.dump(-1, Keys::AsWritten), R"({"version":1,"all":{"z":1,"a":[1,2]},"b":-2.5})");
    EXPECT_EQ(outer.dump(1, Keys::AsWritten),
              "{\n \"version\": 1,\n \"all\": {\n  \"z\": 1,\n  \"a\": [\n   1,\n"
              "   2\n  ]\n },\n \"b\": -2.5\n}");

    // A document read and written back keeps every member, numbers of every kind and text as they were,
    // with its keys sorted; a member set again keeps one place.
    Value read =
        Value::parse(R"({"x":{"q":true,"p":null},"big":18446744073709551615,"n":-7,"f":0.1,"s":"é\n"})");
    read.set("n", 8);
    EXPECT_EQ(read.dump(), R"({"big":18446744073709551615,"f":0.1,"n":8,"s":"é\n","x":{"p":null,"q":true}})");
    read.erase("x");
    read.erase("absent");
    EXPECT_EQ(read.dump(-1, Keys::AsWritten), R"({"big":18446744073709551615,"n":8,"f":0.1,"s":"é\n"})");

    // Equality is by value: members in another order, and 1 against 1.0.
    EXPECT_EQ(Value::parse(R"({"a":1,"b":[2]})"), Value::parse(R"({"b":[2],"a":1.0})"));
    EXPECT_FALSE(Value::parse("true") == Value(1));
}

TEST(JsonDocument, ReadingFollowsTheParsersRules) {
    EXPECT_TRUE(Value::parse("{\"a\":").isDiscarded());
    EXPECT_TRUE(Value::parse("").isDiscarded());
    const Value v = Value::parse(R"({"t":true,"f":2.9,"u":7,"s":"x","l":[1,"a"],"o":{"k":3},"z":null})");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.at("t").get<int>(), 1) << "a boolean reads as a number";
    EXPECT_EQ(v.at("f").get<int>(), 2) << "a fraction truncates";
    EXPECT_TRUE(v.at("u").isInteger());
    EXPECT_FALSE(v.at("f").isInteger());
    EXPECT_THROW(v.at("u").get<bool>(), engine::json::Error);
    EXPECT_THROW(v.at("s").get<int>(), engine::json::Error);
    EXPECT_THROW(v.at("l").get<std::vector<int>>(), engine::json::Error);
    EXPECT_THROW(v.at("missing"), engine::json::Error);
    EXPECT_THROW(v.at("s").at("k"), engine::json::Error);
    EXPECT_THROW(v.at("l").at(2), engine::json::Error);
    EXPECT_FALSE(v.find("missing"));
    EXPECT_FALSE(v.at("s").contains("s")) << "a string has no members";
    EXPECT_EQ(v.at("o").find("k")->get<long long>(), 3);

    // A loop visits an array's elements, an object's values, nothing of null and a scalar itself.
    EXPECT_EQ(v.at("l").elements().size(), 2u);
    ASSERT_EQ(v.at("o").elements().size(), 1u);
    EXPECT_EQ(v.at("o").elements()[0].get<int>(), 3);
    EXPECT_TRUE(v.at("z").elements().empty());
    EXPECT_EQ(v.at("s").elements().size(), 1u);

    // A moved-from value is null and takes new members.
    Value a = Value::object();
    a.set("k", "v");
    Value b = std::move(a);
    EXPECT_EQ(b.dump(), R"({"k":"v"})");
    EXPECT_TRUE(a.isNull()); // NOLINT(bugprone-use-after-move): what a moved-from value shows is the point
    a.push(1);
    EXPECT_EQ(a.dump(), "[1]");
    EXPECT_THROW(a.set("k", 1), engine::json::Error) << "an array takes no members";
}

TEST(XmlDocument, NodesAsTheParserSeesThem) {
    using engine::xml::Document;
    using engine::xml::Keep;
    using engine::xml::NodeKind;
    const std::string text =
        "<r>\n<en><s name=\"a\">x<b>y</b><![CDATA[z]]></s><!-- c --><?p q?><s/></en><en/></r>";
    const Document all = Document::parse(text, Keep::CommentsAndInstructions);
    ASSERT_TRUE(all.error().empty());
    const engine::xml::Node en = all.root().firstChild();
    EXPECT_EQ(en.name(), "en");
    EXPECT_EQ(en.offset(), static_cast<std::ptrdiff_t>(text.find("<en>") + 1));
    std::vector<NodeKind> kinds;
    for (const engine::xml::Node& n : en.children()) {
        kinds.push_back(n.kind());
    }
    EXPECT_EQ(kinds, (std::vector<NodeKind>{NodeKind::Element, NodeKind::Comment, NodeKind::Instruction,
                                            NodeKind::Element}));
    const engine::xml::Node s = en.children()[0];
    EXPECT_EQ(s.attribute("name"), "a");
    EXPECT_FALSE(en.children()[3].attribute("name"));
    EXPECT_EQ(s.children()[2].kind(), NodeKind::CData);
    EXPECT_EQ(s.children()[2].value(), "z");
    EXPECT_TRUE(en.nextSibling("en"));
    EXPECT_FALSE(en.nextSibling("en").nextSibling("en"));

    EXPECT_EQ(Document::parse(text).root().firstChild().children().size(), 2u) << "comments dropped";

    const Document broken = Document::parse("<r><a></r>");
    EXPECT_FALSE(broken.error().empty());
    EXPECT_GE(broken.errorOffset(), 0);
    EXPECT_FALSE(Document::parse("").root());
}

} // namespace documents_test
