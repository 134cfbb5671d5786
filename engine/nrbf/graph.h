#pragma once
// The object graph of one MS-NRBF stream, as plain values: what the reader produces and the writer consumes.
// It knows nothing about any game type; callers map classes and members by name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The numbering of the published format (RecordTypeEnumeration).
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// BinaryTypeEnumeration: how a member or an array element is typed.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// PrimitiveTypeEnumeration. 0 stands for "not a primitive" and is never on the wire.
enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// BinaryArrayTypeEnumeration.
enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The type of one member or of an array's elements. `primitive` is set for Primitive and PrimitiveArray,
// `className` for SystemClass and Class, `library` (a display name) for Class only.
struct TypeInfo {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;
    std::string library;

    bool operator==(const TypeInfo&) const = default;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;

    bool operator==(const MemberInfo&) const = default;
};

// The metadata of a class, shared by every object of it. An empty library means a system class.
// Without types (the "ClassWithMembers" records) every member value is a record of its own.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<MemberInfo> members;
    bool hasTypes = true;

    bool operator==(const ClassInfo&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};
// A reference to another object of the graph by its id.
struct Reference {
    std::int32_t id = 0;
    bool operator==(const Reference&) const = default;
};
// The primitives that have no exact C++ twin keep their own small types.
struct Char {
    char32_t code = 0;
    bool operator==(const Char&) const = default;
};
struct Decimal {
    std::string text; // as written in the stream, e.g. "-12.50"
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
    std::uint64_t raw = 0; // ticks and kind bits, as stored
    bool operator==(const DateTime&) const = default;
};

// A member value or an array element: null, a reference, or a primitive.
using Value = std::variant<Null, Reference, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                           std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, Char,
                           Decimal, TimeSpan, DateTime>;

// The primitive type a value carries, or None for Null and Reference.
PrimitiveType primitiveTypeOf(const Value& value);

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values; // one per member of info, in the same order

    // The value of the member with this name, or nullptr.
    const Value* member(std::string_view name) const;
};

struct ArrayObject {
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths{0};
    std::vector<std::int32_t> lowerBounds; // only for the *Offset shapes
    TypeInfo elementType;
    std::vector<Value> elements; // row-major, the product of lengths
};

struct StringObject {
    std::string text; // UTF-8
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

struct Graph {
    std::int32_t rootId = 1;
    std::unordered_map<std::int32_t, Object> objects;

    const Object* find(std::int32_t id) const;
};

// Where a stream cannot be read or a graph cannot be written: the byte offset and what is wrong.
struct Error {
    std::size_t offset = 0;
    std::string reason;
};

// A value or the error that prevented it. Nothing in this library throws to its callers.
template <class T> class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

} // namespace engine::nrbf
