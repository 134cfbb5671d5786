/*
 * Feeds hand-built byte streams to readGraph and checks either the resulting graph or the error's
 * offset and reason. Stream appends records and raw fields in call order, so a test spells out the
 * exact wire layout, including layouts that are invalid. Accepted streams are looked up by object
 * id and followed through Reference values. Refused ones are compared by exact offset, which is
 * counted from the start of the stream: the header takes 17 bytes, so the first record after it
 * starts at 17. The last tests lower the read limits to just around what a small stream needs.
 */
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "tests/nrbf/stream_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::nrbf;
using nrbf_test::Stream;

// The id must be in the graph, since the result of find is dereferenced without a check. An object
// of another kind makes std::get throw, which GoogleTest reports as a failure.
const ClassObject& classOf(const Graph& g, std::int32_t id) {
    return std::get<ClassObject>(*g.find(id));
}
// Takes two steps: the value must hold a Reference, and the object with that id must be a string.
// A string is an object of its own here, not a value stored in the member.
const std::string& textOf(const Graph& g, const Value& v) {
    return std::get<StringObject>(*g.find(std::get<Reference>(v).id)).text;
}

TEST(NrbfReader, AcceptsForwardReferencesLateLibrariesAndStringReferences) {
    // Root 7 refers to object 9 written after it; 9's library is declared after 9 itself;
    // the string 5 is referenced again by 9; ids are arbitrary and negative ids are allowed.
    Stream s;
    s.header(7).library(3, "Some.Other, Version=1.2.3.4");
    s.classAB(7, "Root", 3).i32(42).ref(9);
    s.classAB(9, "Child", -4).i32(-1).string(5, "shared");
    s.library(-4, "Late");
    // Object 11 takes its names and types from object 9 and so carries only values: 8 for `a` and
    // a reference to string 5 for `b`.
    s.rec(RecordType::ClassWithId).i32(11).i32(9).i32(8).ref(5);
    s.end();
    auto g = readGraph(s.bytes());
    // The assertion has to come before value(). The streamed text is evaluated only on failure, so
    // error() is not called on a good result.
    ASSERT_TRUE(g.ok()) << g.error().reason << " at " << g.error().offset;
    const Graph& graph = g.value();
    EXPECT_EQ(graph.rootId, 7);
    const auto& root = classOf(graph, 7);
    EXPECT_EQ(root.info->name, "Root");
    EXPECT_EQ(root.info->library, "Some.Other, Version=1.2.3.4");
    EXPECT_EQ(std::get<std::int32_t>(*root.member("a")), 42);
    EXPECT_EQ(std::get<Reference>(*root.member("b")).id, 9);
    const auto& child = classOf(graph, 9);
    EXPECT_EQ(child.info->library, "Late");
    EXPECT_EQ(textOf(graph, *child.member("b")), "shared");
    const auto& third = classOf(graph, 11);
    // Compares the info handles themselves, not their contents, so an equal copy of the metadata
    // would fail.
    EXPECT_EQ(third.info, child.info); // class-with-id shares the metadata
    EXPECT_EQ(textOf(graph, *third.member("b")), "shared");
}

TEST(NrbfReader, AcceptsMembersWithoutTypesAndObjectsWrittenInPlace) {
    Stream s;
    s.header(1).library(2);
    // ClassWithMembers: every value is a record; the second one is a whole object written in place.
    s.rec(RecordType::ClassWithMembers).i32(1).str("Outer").i32(3).str("n").str("inner").str("f").i32(2);
    s.rec(RecordType::MemberPrimitiveTyped).prim(PrimitiveType::Int32).i32(5);
    // Inner's own member follows at once, so the next record, the Boolean, belongs to `x`. Only
    // after that does reading return to Outer, whose `f` takes the Single. A reader that finished
    // Outer first would mix up the two.
    s.rec(RecordType::SystemClassWithMembers).i32(3).str("Inner").i32(1).str("x");
    s.rec(RecordType::MemberPrimitiveTyped).prim(PrimitiveType::Boolean).u8(1);
    s.rec(RecordType::MemberPrimitiveTyped).prim(PrimitiveType::Single).f32(2.5f);
    s.end();
    auto g = readGraph(s.bytes());
    ASSERT_TRUE(g.ok()) << g.error().reason << " at " << g.error().offset;
    const auto& outer = classOf(g.value(), 1);
    EXPECT_FALSE(outer.info->hasTypes);
    EXPECT_EQ(std::get<std::int32_t>(*outer.member("n")), 5);
    EXPECT_EQ(std::get<float>(*outer.member("f")), 2.5f);
    const auto& inner = classOf(g.value(), std::get<Reference>(*outer.member("inner")).id);
    EXPECT_EQ(inner.info->library, ""); // a system class
    EXPECT_TRUE(std::get<bool>(*inner.member("x")));
}

TEST(NrbfReader, AcceptsEveryNullEncodingInArrays) {
    Stream s;
    s.header(1);
    // The length is the sum of what the records below supply: one null at index 0, a run of two at
    // 1 and 2, the string at 3, and a run of 300 at 4 to 303. The indexes checked later are the
    // edges of these runs.
    s.rec(RecordType::ArraySingleObject).i32(1).i32(300 + 2 + 1 + 1);
    s.null();
    s.rec(RecordType::ObjectNullMultiple256).u8(2);
    s.string(2, "x");
    s.rec(RecordType::ObjectNullMultiple).i32(300);
    s.end();
    auto g = readGraph(s.bytes());
    ASSERT_TRUE(g.ok()) << g.error().reason << " at " << g.error().offset;
    const auto& a = std::get<ArrayObject>(*g.value().find(1));
    ASSERT_EQ(a.elements.size(), 304u);
    EXPECT_EQ(textOf(g.value(), a.elements[3]), "x");
    for (std::size_t i : {0u, 1u, 2u, 4u, 303u}) {
        EXPECT_TRUE(std::holds_alternative<Null>(a.elements[i])) << i;
    }
}

TEST(NrbfReader, ReadsPrimitiveArraysAndBinaryArraysOfClasses) {
    Stream s;
    s.header(1).library(2);
    // The fields are id 1, array kind 0, rank 1, length 2, then the element type with its class
    // name and library id. The elements refer to arrays 3 and 4 although the declared class is T,
    // so the test also relies on the reader not comparing the two.
    s.rec(RecordType::BinaryArray).i32(1).u8(0).i32(1).i32(2).type(BinaryType::Class).str("T").i32(2);
    s.ref(3).ref(4);
    s.rec(RecordType::ArraySinglePrimitive).i32(3).i32(2).prim(PrimitiveType::Int16);
    // Int16 values are little-endian: 01 00 reads as 1 and FF FF as -1.
    s.u8(1).u8(0).u8(0xFF).u8(0xFF);
    s.rec(RecordType::ArraySingleString).i32(4).i32(2).string(5, "a").ref(5);
    s.end();
    auto g = readGraph(s.bytes());
    ASSERT_TRUE(g.ok()) << g.error().reason << " at " << g.error().offset;
    const auto& outer = std::get<ArrayObject>(*g.value().find(1));
    EXPECT_EQ(outer.elementType.className, "T");
    EXPECT_EQ(outer.elementType.library, "Lib");
    const auto& shorts = std::get<ArrayObject>(*g.value().find(3));
    EXPECT_EQ(std::get<std::int16_t>(shorts.elements[0]), 1);
    EXPECT_EQ(std::get<std::int16_t>(shorts.elements[1]), -1);
    const auto& strings = std::get<ArrayObject>(*g.value().find(4));
    EXPECT_EQ(textOf(g.value(), strings.elements[1]), "a");
}

TEST(NrbfReader, ReadsInvalidUtf8AsReplacementCharacters) {
    // In the first pair C3 announces a second byte, but `(` cannot be one, so C3 alone is replaced
    // and `(` survives. The surrogate and the overlong form give one replacement for each byte,
    // three and two. The last pair is valid and must come through unchanged.
    for (auto [raw, read] : std::vector<std::pair<std::string, std::string>>{
             {"a\xC3(", "a\uFFFD("},
             {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
             {"\xC0\xAF", "\uFFFD\uFFFD"},           // an overlong form
             {"ok \xF0\x9F\x8E\xB2", "ok \U0001F3B2"}}) {
        auto g = readGraph(Stream().header().string(1, raw).end().bytes());
        ASSERT_TRUE(g.ok()) << g.error().reason;
        EXPECT_EQ(std::get<StringObject>(*g.value().find(1)).text, read);
    }
}

// Hostile and damaged streams: each is refused with the offset and the reason, without a crash,
// a hang or a large allocation.
struct BadCase {
    const char* name;
    Stream stream;
    std::size_t offset;
    const char* reason;
};

// Each level is an object whose single member is the next object written in place, and the
// innermost member is null. A level takes 13 bytes: type 1, id 4, name 2, member count 4, member
// name 2.
Stream deepNesting(int levels) {
    Stream s;
    s.header(1);
    for (int i = 1; i <= levels; ++i) {
        s.rec(RecordType::SystemClassWithMembers).i32(i).str("N").i32(1).str("n");
    }
    s.null();
    return s.end();
}

// Offsets point at the offending field where one field is at fault, and at the start of the record
// where its total size is refused. For example, an object id sits at 18, one byte after the record
// type at 17.
std::vector<BadCase> badCases() {
    std::vector<BadCase> cases;
    auto add = [&](const char* name, Stream s, std::size_t offset, const char* reason) {
        cases.push_back({name, std::move(s), offset, reason});
    };
    add("empty", Stream(), 0, "unexpected end of data");
    add("no header", Stream().end(), 0, "does not start with a serialization header");
    add("version 2", Stream().rec(RecordType::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0).end(), 0,
        "unsupported format version 2.0");
    // The string record takes 7 bytes (type 1, id 4, length 1, text 1), so the data stops at 17 +
    // 7 = 24, where another record should begin.
    add("no message end", Stream().header().string(1, "x"), 24, "unexpected end of data");
    add("bytes after the end", Stream().header().string(1, "x").end().u8(0), 25,
        "1 bytes after the message end");
    add("unknown record type", Stream().header().u8(99), 17, "unknown record type 99");
    add("remoting record", Stream().header().u8(21), 17, "remoting record type 21");
    add("reference at top level", Stream().header().ref(1).end(), 17, "not allowed at the top level");
    // The length is stored seven bits to a byte, low bits first: FF 7F gives 127 + 127 * 128 =
    // 16383, with nothing after it.
    add("string length beyond the data",
        Stream().header().rec(RecordType::BinaryObjectString).i32(1).u8(0xFF).u8(0x7F), 22,
        "exceeds the 0 bytes that remain");
    // These length bytes carry 35 bits, all set, which is more than a 32-bit length can hold.
    add("string length of six bytes",
        Stream()
            .header()
            .rec(RecordType::BinaryObjectString)
            .i32(1)
            .u8(0xFF)
            .u8(0xFF)
            .u8(0xFF)
            .u8(0xFF)
            .u8(0x7F),
        22, "out of range");
    add("duplicate id", Stream().header().string(1, "a").string(1, "b").end(), 24, "duplicate object id 1");
    add("object id 0", Stream().header().string(0, "a").end(), 18, "object id 0");
    // The library record takes 9 bytes, the class description 22 and the integer 4, so the
    // reference starts at 17 + 35 = 52. A missing target can be known only once the whole stream
    // is read, yet the error still names the place of the reference.
    add("unresolved reference", Stream().header().library(2).classAB(1, "C", 2).i32(0).ref(5).end(), 52,
        "unresolved reference to object id 5");
    // Here the offset is that of the library id inside the class record, not of the record itself.
    // A library may be declared later, so this too can be settled only at the end.
    add("unknown library", Stream().header().classAB(1, "C", 2).i32(0).null().end(), 35,
        "unknown library id 2");
    add("metadata not yet defined", Stream().header().rec(RecordType::ClassWithId).i32(1).i32(3).end(), 22,
        "class metadata id 3 is not defined before its use");
    add("root missing", Stream().header(4).string(1, "a").end(), 0, "root object id 4 is not in the stream");
    add("boolean 2",
        Stream()
            .header()
            .rec(RecordType::SystemClassWithMembersAndTypes)
            .i32(1)
            .str("C")
            .i32(1)
            .str("b")
            .type(BinaryType::Primitive)
            .prim(PrimitiveType::Boolean)
            .u8(2)
            .end(),
        32, "boolean value 2");
    // The count has to be checked against the remaining bytes before space is set aside for that
    // many names.
    add("member count beyond the data",
        Stream().header().rec(RecordType::SystemClassWithMembers).i32(1).str("C").i32(0x7FFFFFFF), 24,
        "member count 2147483647 exceeds");
    add("null run longer than the array",
        Stream()
            .header()
            .rec(RecordType::ArraySingleObject)
            .i32(1)
            .i32(3)
            .rec(RecordType::ObjectNullMultiple256)
            .u8(4)
            .end(),
        26, "null run of 4 exceeds the 3 elements that remain");
    // The run covers the array exactly, so the lengths agree and a few bytes ask for 2147483647
    // elements. Only the limit on values can refuse it.
    add("huge array of nulls",
        Stream()
            .header()
            .rec(RecordType::ArraySingleObject)
            .i32(1)
            .i32(0x7FFFFFFF)
            .rec(RecordType::ObjectNullMultiple)
            .i32(0x7FFFFFFF)
            .end(),
        17, "exceeds the limit");
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits and slip under the limit, so the
    // product needs a wider type.
    add("huge rectangular array",
        Stream()
            .header()
            .rec(RecordType::BinaryArray)
            .i32(1)
            .u8(2)
            .i32(2)
            .i32(0x10000)
            .i32(0x10000)
            .type(BinaryType::Object)
            .end(),
        17, "exceeds the limit");
    // 1000 Int64 values need 8000 bytes, and only the message end follows.
    add("primitive array beyond the data",
        Stream()
            .header()
            .rec(RecordType::ArraySinglePrimitive)
            .i32(1)
            .i32(1000)
            .prim(PrimitiveType::Int64)
            .end(),
        17, "exceeds the bytes that remain");
    add("negative array length", Stream().header().rec(RecordType::ArraySingleObject).i32(1).i32(-1), 22,
        "negative array length -1");
    add("run of nulls as a member",
        Stream()
            .header()
            .rec(RecordType::SystemClassWithMembers)
            .i32(1)
            .str("C")
            .i32(1)
            .str("m")
            .rec(RecordType::ObjectNullMultiple256)
            .u8(2)
            .end(),
        30, "a run of 2 nulls where one value is expected");
    // 65 records of 13 bytes are read before the refusal, so the offset is the start of the 66th.
    add("absurd nesting", deepNesting(200), 17 + 65 * 13, "nested deeper than 64");
    return cases;
}

TEST(NrbfReader, RefusesHostileStreamsWithOffsetAndReason) {
    for (const auto& c : badCases()) {
        auto g = readGraph(c.stream.bytes());
        // Stops the whole test if a stream is accepted, because error() has no meaning for a good
        // result.
        ASSERT_FALSE(g.ok()) << c.name;
        EXPECT_NE(g.error().reason.find(c.reason), std::string::npos) << c.name << ": " << g.error().reason;
        EXPECT_EQ(g.error().offset, c.offset) << c.name << ": " << g.error().reason;
    }
}

TEST(NrbfReader, NestingWithinTheLimitIsRead) {
    auto g = readGraph(deepNesting(60).bytes());
    ASSERT_TRUE(g.ok()) << g.error().reason;
    // Each level adds one object; the closing null adds none.
    EXPECT_EQ(g.value().objects.size(), 60u);
}

} // namespace

namespace {

TEST(NrbfReader, LimitsCountMemberValuesAndMembers) {
    // One class of four Boolean members, then objects that reuse it at five bytes each.
    Stream s;
    s.header(1).rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("B").i32(4);
    for (const char* m : {"a", "b", "c", "d"}) {
        s.str(m);
    }
    for (int i = 0; i < 4; ++i) {
        s.type(BinaryType::Primitive);
    }
    for (int i = 0; i < 4; ++i) {
        s.prim(PrimitiveType::Boolean);
    }
    // These are the values of object 1, which follow its description directly. Objects 2 and 3
    // below reuse that description.
    s.u8(0).u8(1).u8(0).u8(1);
    for (int id = 2; id <= 3; ++id) {
        s.rec(RecordType::ClassWithId).i32(id).i32(1).u8(1).u8(1).u8(1).u8(1);
    }
    s.end();
    ReadOptions options;
    // Three objects with four values each make 12, so 12 is just enough and 11 is one too few.
    options.limits.maxValues = 12;
    EXPECT_TRUE(readGraph(s.bytes(), options).ok());
    options.limits.maxValues = 11;
    auto g = readGraph(s.bytes(), options);
    ASSERT_FALSE(g.ok());
    EXPECT_NE(g.error().reason.find("exceeds the limit of 11 values"), std::string::npos) << g.error().reason;

    // Puts the defaults back first; otherwise the value limit of 11 would still apply and could
    // hide the member check.
    options.limits = {};
    options.limits.maxMembers = 3;
    g = readGraph(s.bytes(), options);
    ASSERT_FALSE(g.ok());
    EXPECT_NE(g.error().reason.find("member count 4 exceeds the limit of 3"), std::string::npos);
}

} // namespace

namespace {

TEST(NrbfReader, ObjectAndDecodedByteBudgetsRefuseWithTheOffsetOfTheRecord) {
    // Empty strings and libraries: six bytes each on the wire, a map entry each in memory.
    for (bool libraries : {false, true}) {
        Stream s;
        s.header(1).string(1, "");
        std::size_t eleventh = 0;
        for (std::int32_t id = 2; id <= 20; ++id) {
            if (id == 11) {
                // Taken before the record is appended, so it is the start of the record with id
                // 11. Ten records of six bytes come before it, which gives 17 + 60 = 77.
                eleventh = s.size();
            }
            libraries ? s.library(id, "") : s.string(id, "");
        }
        s.end();
        ReadOptions options;
        // Ids 1 to 20 make exactly 20 entries, so reaching the limit is still allowed.
        options.limits.maxObjects = 20;
        EXPECT_TRUE(readGraph(s.bytes(), options).ok());
        options.limits.maxObjects = 10;
        auto g = readGraph(s.bytes(), options);
        ASSERT_FALSE(g.ok());
        EXPECT_EQ(g.error().offset, eleventh);
        EXPECT_NE(g.error().reason.find("more than 10 objects and libraries"), std::string::npos)
            << g.error().reason;
    }

    Stream s;
    s.header(1).string(1, std::string(300, 'x')).end();
    ReadOptions options;
    options.limits.maxDecodedBytes = 10000;
    EXPECT_TRUE(readGraph(s.bytes(), options).ok());
    // The 300 characters alone exceed 299. The error points at the length, five bytes into the
    // record after the type and the id, so the refusal is tied to the announced size.
    options.limits.maxDecodedBytes = 299;
    auto g = readGraph(s.bytes(), options);
    ASSERT_FALSE(g.ok());
    EXPECT_EQ(g.error().offset, 17u + 5) << "the string's length";
    EXPECT_NE(g.error().reason.find("decodes to more than the limit of 299 bytes"), std::string::npos)
        << g.error().reason;
}

} // namespace
