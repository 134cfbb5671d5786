/*
 * Builds small object graphs, passes them to writeGraph and checks the outcome in three ways.
 * Where the exact layout matters, the bytes are compared with a stream spelled out by hand; where
 * the content matters, readGraph turns them back into a graph. Graphs that break a rule must give
 * an error with a telling reason. Keys in a graph are not the ids in the stream: the writer
 * numbers objects afresh as it meets them, so the expected ids follow that order.
 */
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "tests/nrbf/stream_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::nrbf;
using nrbf_test::Stream;

// The same shape as Stream::classAB writes, an Int32 a and an Object b, so the two must change
// together.
std::shared_ptr<const ClassInfo> nodeInfo() {
    return std::make_shared<const ClassInfo>(
        ClassInfo{"Node",
                  "Lib",
                  {{"a", {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}},
                   {"b", {BinaryType::Object, {}, {}, {}}}},
                  true});
}

// Root 50 → its member b references node 60, whose b holds the string 70; node 80 comes from an array.
TEST(NrbfWriter, WritesBreadthFirstWithFreshIdsAndSharedMetadata) {
    auto info = nodeInfo();
    Graph g;
    g.rootId = 50;
    // The root's b leads to array 90, which holds node 60 and string 70, and node 60 refers to
    // string 70 once more.
    g.objects.emplace(50, ClassObject{info, {std::int32_t{1}, Reference{90}}});
    ArrayObject array;
    array.lengths = {2};
    array.elementType = {BinaryType::Object, {}, {}, {}};
    array.elements = {Reference{60}, Reference{70}};
    g.objects.emplace(90, array);
    g.objects.emplace(60, ClassObject{info, {std::int32_t{2}, Reference{70}}});
    g.objects.emplace(70, StringObject{"s"});

    Stream expected;
    // Root 50 becomes 1, its library 2, array 90 becomes 3, node 60 becomes 4 and string 70
    // becomes 5. The library record comes before the class that names it, though its id is the
    // later one.
    expected.header(1).library(2, "Lib");
    expected.classAB(1, "Node", 2).i32(1).ref(3);
    // Node 60 is just referred to here and written after the array, while the string is written in
    // place.
    expected.rec(RecordType::ArraySingleObject).i32(3).i32(2).ref(4).string(5, "s");
    // A second Node names object 1 as the source of its member names and types, so after its own
    // id and that one only the values follow.
    expected.rec(RecordType::ClassWithId).i32(4).i32(1).i32(2).ref(5);
    expected.end();

    auto bytes = writeGraph(g);
    ASSERT_TRUE(bytes.ok()) << bytes.error().reason;
    EXPECT_EQ(bytes.value(), expected.bytes());
}

// Meeting an object again draws an id as the platform's formatter does, unless it was the last one met.
TEST(NrbfWriter, NumbersIdsAsThePlatformFormatterDoes) {
    TypeInfo str{BinaryType::String, {}, {}, {}};
    auto info = std::make_shared<const ClassInfo>(
        ClassInfo{"Four", "Lib", {{"p", str}, {"q", str}, {"r", str}, {"s", str}, {"t", str}}, true});
    // rootId stays at its default of 1, so the root must be stored under key 1.
    Graph g;
    g.objects.emplace(
        1, ClassObject{info, {Reference{2}, Reference{3}, Reference{2}, Reference{2}, Reference{4}}});
    g.objects.emplace(2, StringObject{"x"});
    g.objects.emplace(3, StringObject{"y"});
    g.objects.emplace(4, StringObject{"z"});
    Stream expected;
    expected.header(1).library(2, "Lib");
    expected.rec(RecordType::ClassWithMembersAndTypes).i32(1).str("Four").i32(5);
    for (const char* m : {"p", "q", "r", "s", "t"}) {
        expected.str(m);
    }
    // String needs no extra type data, so the library id comes straight after the five type bytes.
    for (int i = 0; i < 5; ++i) {
        expected.type(BinaryType::String);
    }
    expected.i32(2);
    // x is 3, y is 4; meeting x again draws 5, meeting it right after that draws nothing; z gets 6.
    expected.string(3, "x").string(4, "y").ref(3).ref(3).string(6, "z").end();
    auto bytes = writeGraph(g);
    ASSERT_TRUE(bytes.ok()) << bytes.error().reason;
    EXPECT_EQ(bytes.value(), expected.bytes());
}

// The counts sit on the borders between encodings: a single null has its own record, 2 to 255 fit
// a one-byte count, and 256 needs the four-byte one.
TEST(NrbfWriter, EncodesNullRunsByLength) {
    struct Case {
        std::size_t nulls;
        Stream encoding;
    };
    std::vector<Case> cases;
    cases.push_back({1, Stream().null()});
    cases.push_back({2, Stream().rec(RecordType::ObjectNullMultiple256).u8(2)});
    cases.push_back({255, Stream().rec(RecordType::ObjectNullMultiple256).u8(255)});
    cases.push_back({256, Stream().rec(RecordType::ObjectNullMultiple).i32(256)});
    for (const auto& c : cases) {
        Graph g;
        ArrayObject array;
        array.lengths = {static_cast<std::int32_t>(c.nulls + 1)};
        array.elements.assign(c.nulls, Null{});
        // A real element ends the run, so the nulls must be written out before it, and the array
        // is one element longer than the run.
        array.elements.push_back(Reference{2});
        g.objects.emplace(1, array);
        g.objects.emplace(2, StringObject{"z"});
        Stream expected;
        expected.header(1)
            .rec(RecordType::ArraySingleObject)
            .i32(1)
            .i32(static_cast<std::int32_t>(c.nulls + 1));
        expected.raw(c.encoding.bytes().data(), c.encoding.size()).string(2, "z").end();
        auto bytes = writeGraph(g);
        ASSERT_TRUE(bytes.ok()) << bytes.error().reason;
        EXPECT_EQ(bytes.value(), expected.bytes()) << c.nulls << " nulls";
    }
}

TEST(NrbfWriter, WritesEqualStringsOnceAndInvalidUtf8ReadsAsReplacement) {
    auto info = std::make_shared<const ClassInfo>(
        ClassInfo{"Pair",
                  "",
                  {{"x", {BinaryType::String, {}, {}, {}}}, {"y", {BinaryType::String, {}, {}, {}}}},
                  true});
    Graph g;
    g.objects.emplace(1, ClassObject{info, {Reference{2}, Reference{3}}});
    // FF can't occur in UTF-8. Both texts hold the same bytes under different keys, so they count
    // as equal when written, and reading turns the bad byte into U+FFFD, which is EF BF BD.
    g.objects.emplace(2, StringObject{"same\xFF"});
    g.objects.emplace(3, StringObject{"same\xFF"});
    auto bytes = writeGraph(g);
    ASSERT_TRUE(bytes.ok()) << bytes.error().reason;
    auto back = readGraph(bytes.value());
    ASSERT_TRUE(back.ok()) << back.error().reason;
    const auto& pair = std::get<ClassObject>(*back.value().find(1));
    EXPECT_EQ(std::get<Reference>(*pair.member("x")), std::get<Reference>(*pair.member("y")));
    EXPECT_EQ(std::get<StringObject>(*back.value().find(2)).text, "same\xEF\xBF\xBD");
}

TEST(NrbfWriter, RoundTripsEveryPrimitiveAndUntypedMembers) {
    // Several of these would be damaged by a wrong width or sign: 200 doesn't fit int8, 60000
    // doesn't fit int16, 4000000000 doesn't fit int32, and the shifted ones need 64 bits.
    std::vector<Value> values = {true,
                                 std::uint8_t{200},
                                 std::int8_t{-5},
                                 std::int16_t{-300},
                                 std::uint16_t{60000},
                                 std::int32_t{-7},
                                 std::uint32_t{4000000000u},
                                 std::int64_t{-1} << 40,
                                 std::uint64_t{1} << 63,
                                 1.5f,
                                 -2.25,
                                 Char{U'\u010D'},
                                 Decimal{"-12.50"},
                                 TimeSpan{123},
                                 DateTime{456},
                                 Null{}};
    // With types, the class record fixes how each value is read; without them the stream has to
    // carry the type beside the value, or reading back could not yield the same alternatives.
    for (bool typed : {true, false}) {
        auto info = std::make_shared<ClassInfo>();
        info->name = "All";
        info->library = "Lib";
        info->hasTypes = typed;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Null has no primitive type, so its member is declared as Object.
            PrimitiveType p = primitiveTypeOf(values[i]);
            TypeInfo t = p == PrimitiveType::None ? TypeInfo{BinaryType::Object, {}, {}, {}}
                                                  : TypeInfo{BinaryType::Primitive, p, {}, {}};
            info->members.push_back({"m" + std::to_string(i), typed ? t : TypeInfo{}});
        }
        Graph g;
        g.objects.emplace(1, ClassObject{info, values});
        auto bytes = writeGraph(g);
        ASSERT_TRUE(bytes.ok()) << bytes.error().reason;
        auto back = readGraph(bytes.value());
        ASSERT_TRUE(back.ok()) << back.error().reason << " at " << back.error().offset;
        const auto& c = std::get<ClassObject>(*back.value().find(1));
        EXPECT_EQ(c.info->hasTypes, typed);
        EXPECT_EQ(c.values, values) << (typed ? "typed" : "untyped");
    }
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    auto info = nodeInfo();
    struct Case {
        const char* name;
        Graph graph;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"no root", Graph{}, "root object id 1 is not in the graph"});
    Graph dangling;
    dangling.objects.emplace(1, ClassObject{info, {std::int32_t{1}, Reference{9}}});
    cases.push_back({"dangling reference", dangling, "reference to object id 9"});
    Graph wrongType;
    // Member a is declared Int32, whose type code is the 8 in the message, and gets a bool; Null
    // suits b, so just one member is wrong.
    wrongType.objects.emplace(1, ClassObject{info, {true, Null{}}});
    cases.push_back({"wrong primitive", wrongType, "does not match primitive type 8"});
    Graph shortValues;
    shortValues.objects.emplace(1, ClassObject{info, {std::int32_t{1}}});
    cases.push_back({"missing value", shortValues, "has 2 members but 1 values"});
    for (const auto& c : cases) {
        auto bytes = writeGraph(c.graph);
        ASSERT_FALSE(bytes.ok()) << c.name;
        EXPECT_NE(bytes.error().reason.find(c.reason), std::string::npos)
            << c.name << ": " << bytes.error().reason;
    }
}

} // namespace
