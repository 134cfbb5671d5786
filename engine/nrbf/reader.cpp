/*
 * Decodes a serialized object stream in one forward pass and turns it into a graph of objects
 * keyed by id. readGraph builds a Reader and calls run, which checks the header, loops over
 * top-level records and finishes with resolve. Nested data is handled by recursion: readObject
 * hands class members and array elements to recordValue, which calls readObject again for an
 * object written in place. Library names and references may point forward, so they are queued with
 * their offsets and settled only after the message end. Counts, values and memory are booked
 * against the limits along the way, and a problem leaves the recursion as a thrown Failure.
 */
#include "engine/nrbf/reader.h"

#include "engine/nrbf/utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace engine::nrbf {

namespace {

// Thrown inside the reader only; readGraph turns it into an Error.
struct Failure {
    Error error;
};

// Accepts codes 1 to 16 with a hole at 4, so 0, 4 and 17 are refused. primitiveType asks this
// before it casts the raw byte to the enum.
bool isKnownPrimitive(std::uint8_t p) {
    return (p >= 1 && p <= 16 && p != 4);
}

// The fewest bytes a primitive of this type takes on the wire.
std::size_t minimumSize(PrimitiveType p) {
    // Decimal counts as 1 because it travels as a length-prefixed string, and an empty one is just
    // its length byte; Char is 1 because UTF-8 takes one to four bytes. fillArray divides by this
    // result, so it must be neither zero nor larger than the real minimum, or valid arrays would
    // be refused. The default covers the eight-byte types.
    switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    default:
        return 8;
    }
}

// Good for one stream only: the position, budgets and tables start fresh with the object, and run
// moves the graph out at the end. The input is held as a view, so the caller's bytes must outlive
// the reader.
class Reader {
public:
    Reader(std::string_view bytes, const ReadOptions& options)
        : data_(bytes), limits_(options.limits), trace_(options.trace), budget_(options.limits.maxValues) {}

    Graph run() {
        std::size_t start = pos_;
        if (u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            fail(start, "stream does not start with a serialization header");
        }
        // Stored unchecked here, since the root object has not been read yet; resolve confirms
        // that it exists.
        graph_.rootId = i32();
        std::int32_t headerId = i32();
        std::int32_t major = i32();
        std::int32_t minor = i32();
        (void)headerId;
        // Noted before the version check, so a trace still shows the header of a stream refused
        // for its version.
        note(start, RecordType::SerializedStreamHeader, graph_.rootId);
        if (major != 1 || minor != 0) {
            fail(start, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        // Only libraries and whole objects may stand at this level. A reference, null or boxed
        // primitive has meaning only as a value inside an object, so it is refused here.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type = u8();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                note(at, RecordType::MessageEnd, 0);
                break;
            }
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                readLibrary(at);
                continue;
            }
            if (!isObjectRecord(type)) {
                fail(at, describeMisplaced(type, "at the top level"));
            }
            readObject(at, static_cast<RecordType>(type), 0);
        }
        if (pos_ != data_.size()) {
            fail(pos_, std::to_string(data_.size() - pos_) + " bytes after the message end");
        }
        // Must come after the loop: a library or object may be declared later than the record that
        // names it.
        resolve();
        // graph_ is a member, so without the move it would be copied.
        return std::move(graph_);
    }

private:
    // A library name to fill in once all libraries are known. The target must keep its address
    // until resolve runs: it lies either in a ClassInfo held by a shared pointer or in an array
    // already stored in the object map.
    struct PendingLibrary {
        std::string* target;
        std::int32_t libraryId;
        std::size_t offset;
    };
    struct PendingReference {
        std::int32_t id;
        std::size_t offset;
    };

    // Being noreturn lets functions such as primitive and readObject end in a call to it without
    // returning a value.
    [[noreturn]] void fail(std::size_t at, std::string reason) {
        throw Failure{Error{at, std::move(reason)}};
    }

    // The records that define an object with an id of its own. Each type listed here needs a case
    // in readObject, which otherwise ends in its failing default.
    static bool isObjectRecord(std::uint8_t t) {
        switch (static_cast<RecordType>(t)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
        }
    }

    // Separates three causes for the error text: a known record in the wrong place, a remoting
    // record, and a byte that is no known record type.
    static std::string describeMisplaced(std::uint8_t t, const char* where) {
        switch (static_cast<RecordType>(t)) {
        case RecordType::SerializedStreamHeader:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple:
        case RecordType::ObjectNullMultiple256:
        case RecordType::MessageEnd:
            return "record type " + std::to_string(t) + " is not allowed " + where;
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            return "remoting record type " + std::to_string(t) + " is not supported";
        default:
            return "unknown record type " + std::to_string(t);
        }
    }

    // Entries follow the order in which records are met, so a container comes before the objects
    // nested in its values.
    void note(std::size_t at, RecordType type, std::int32_t id) {
        if (trace_) {
            trace_->push_back({at, type, id});
        }
    }

    void need(std::size_t n, const char* what) {
        // pos_ never passes the end, so the subtraction cannot wrap; adding n to pos_ instead
        // could overflow.
        if (data_.size() - pos_ < n) {
            fail(pos_, std::string("unexpected end of data in ") + what);
        }
    }
    std::size_t remaining() const { return data_.size() - pos_; }

    template <class T> T fixed(const char* what) {
        need(sizeof(T), what);
        T v;
        // Copied rather than read through a cast pointer, because fields lie at arbitrary,
        // possibly unaligned offsets.
        std::memcpy(&v, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v; // the format is little-endian, as is every machine this runs on
    }
    std::uint8_t u8(const char* what = "a record") { return fixed<std::uint8_t>(what); }
    std::int32_t i32(const char* what = "a record") { return fixed<std::int32_t>(what); }

    std::int32_t count(const char* what) {
        // The position is taken before the read, so the error points at the field itself and not
        // at the byte after it.
        std::size_t at = pos_;
        std::int32_t n = i32(what);
        if (n < 0) {
            fail(at, std::string("negative ") + what + " " + std::to_string(n));
        }
        return n;
    }

    // Refuses only 0; negative ids are valid. Libraries and references use it as well, each with
    // its own wording for the end-of-data error.
    std::int32_t objectId(const char* what = "an object id") {
        std::size_t at = pos_;
        std::int32_t id = i32(what);
        if (id == 0) {
            fail(at, "object id 0");
        }
        return id;
    }

    // A length-prefixed string: a 7-bit variable-length count (at most five bytes) and that many UTF-8 bytes.
    std::string lps(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = u8(what);
            // The fifth byte has room for three bits, which caps the length at 2^31 - 1. The test
            // also refuses a set continuation bit there, so the loop cannot reach a sixth byte.
            if (shift == 28 && b > 0x07) {
                fail(at, std::string("length of ") + what + " is out of range");
            }
            // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 =
            // 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        if (length > remaining()) {
            fail(at, std::string("length ") + std::to_string(length) + " of " + what + " exceeds the " +
                         std::to_string(remaining()) + " bytes that remain");
        }
        // Booked after the check against the remaining bytes and before the string is built, so a
        // false length allocates nothing.
        charge(at, length);
        std::string_view text = data_.substr(pos_, length);
        pos_ += length;
        // Conforming writers never produce invalid UTF-8; a damaged byte in a long text costs one character
        // (U+FFFD, as the platform's own decoder reads it), not the whole stream.
        if (firstInvalidUtf8(text)) {
            // Booked before it is made: each byte that starts no valid sequence becomes three.
            charge(at, repairedUtf8Size(text) - length);
            // The position has already moved by the length on the wire, so a repaired text that
            // grows does not shift the records after it. Three bytes with one bad byte become
            // five: 3 booked first, then 2 more.
            return repairUtf8(text);
        }
        return std::string(text);
    }

    // Turns a type byte into the enum, so that primitive and minimumSize get only codes that
    // passed the check.
    PrimitiveType primitiveType(const char* what) {
        std::size_t at = pos_;
        std::uint8_t p = u8(what);
        if (!isKnownPrimitive(p)) {
            fail(at, "invalid primitive type " + std::to_string(p) + " for " + what);
        }
        return static_cast<PrimitiveType>(p);
    }

    // Reads a bare value with no record byte before it; the type comes from class metadata, an
    // array header or a boxed record.
    Value primitive(PrimitiveType type) {
        std::size_t at = pos_;
        switch (type) {
        case PrimitiveType::Boolean: {
            std::uint8_t b = u8("a boolean");
            // Only 0 and 1 are accepted; another byte is treated as damage rather than as true.
            if (b > 1) {
                fail(at, "boolean value " + std::to_string(b));
            }
            return b == 1;
        }
        case PrimitiveType::Byte:
            return fixed<std::uint8_t>("a byte");
        case PrimitiveType::SByte:
            return fixed<std::int8_t>("a signed byte");
        case PrimitiveType::Int16:
            return fixed<std::int16_t>("an int16");
        case PrimitiveType::UInt16:
            return fixed<std::uint16_t>("a uint16");
        case PrimitiveType::Int32:
            return fixed<std::int32_t>("an int32");
        case PrimitiveType::UInt32:
            return fixed<std::uint32_t>("a uint32");
        case PrimitiveType::Int64:
            return fixed<std::int64_t>("an int64");
        case PrimitiveType::UInt64:
            return fixed<std::uint64_t>("a uint64");
        case PrimitiveType::Single:
            return fixed<float>("a single");
        case PrimitiveType::Double:
            return fixed<double>("a double");
        case PrimitiveType::TimeSpan:
            return TimeSpan{fixed<std::int64_t>("a time span")};
        case PrimitiveType::DateTime:
            return DateTime{fixed<std::uint64_t>("a date")};
        case PrimitiveType::Decimal:
            return Decimal{lps("a decimal")};
        case PrimitiveType::Char: {
            char32_t code = 0;
            // The window is cut to four bytes, the longest UTF-8 form, and to what is left of the
            // data. With nothing left it is empty, decodeUtf8 returns 0 and the read fails below.
            // Unlike in strings, a bad char is refused, not replaced.
            std::size_t length = decodeUtf8(data_.substr(pos_, std::min<std::size_t>(4, remaining())), code);
            if (length == 0) {
                fail(at, "invalid UTF-8 in a char");
            }
            pos_ += length;
            return Char{code};
        }
        default:
            fail(at, "primitive type " + std::to_string(static_cast<int>(type)) + " has no value");
        }
    }

    // Expects the type byte to be consumed already. Libraries have their own id space, so a
    // library and an object may share a number, but both count towards the same entry limit.
    void readLibrary(std::size_t at) {
        std::int32_t id = objectId("a library id");
        countEntry(at);
        std::string name = lps("a library name");
        note(at, RecordType::BinaryLibrary, id);
        if (!libraries_.emplace(id, std::move(name)).second) {
            fail(at, "duplicate library id " + std::to_string(id));
        }
    }

    // Queues a name instead of looking it up, since the library may not have been declared yet. An
    // id of 0 passes here but fails in resolve, because readLibrary refuses to register 0.
    void libraryRef(std::string* target) {
        std::size_t at = pos_;
        std::int32_t id = i32("a library id");
        charge(at, sizeof(PendingLibrary));
        pendingLibraries_.push_back({target, id, at});
    }

    // Reads the type bytes and the additional type information of `count` members or of one element type.
    void readTypes(std::vector<TypeInfo*> targets) {
        // Two passes are needed because the stream holds all type bytes first and the extra
        // information after them, for the entries that have some. For a primitive, an object and a
        // system class that is three type bytes, then one primitive code, then one class name.
        for (TypeInfo* t : targets) {
            std::size_t at = pos_;
            std::uint8_t b = u8("a member type");
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                fail(at, "invalid binary type " + std::to_string(b));
            }
            t->binary = static_cast<BinaryType>(b);
        }
        for (TypeInfo* t : targets) {
            switch (t->binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::size_t at = pos_;
                t->primitive = primitiveType("a member type");
                if (t->primitive == PrimitiveType::Null ||
                    (t->primitive == PrimitiveType::String && t->binary == BinaryType::Primitive)) {
                    fail(at, "primitive type " + std::to_string(static_cast<int>(t->primitive)) +
                                 " cannot type a member");
                }
                break;
            }
            case BinaryType::SystemClass:
                t->className = lps("a class name");
                break;
            case BinaryType::Class:
                t->className = lps("a class name");
                libraryRef(&t->library);
                break;
            default:
                break;
            }
        }
    }

    // Only checks and counts; it does not insert the id. The caller must put its object into the
    // graph before it reads nested records, or a duplicate inside them would go unnoticed.
    void registerId(std::int32_t id, std::size_t at) {
        if (graph_.objects.count(id) != 0) {
            fail(at, "duplicate object id " + std::to_string(id));
        }
        countEntry(at);
    }

    // An object or a library: one entry of a map, with its node and bucket.
    void countEntry(std::size_t at) {
        if (++entries_ > limits_.maxObjects) {
            fail(at,
                 "more than " + std::to_string(limits_.maxObjects) + " objects and libraries in one stream");
        }
        // An estimate of one map node: the stored pair and four pointers for links and bucket.
        charge(at, sizeof(std::pair<const std::int32_t, Object>) + 4 * sizeof(void*));
    }

    // Books memory the graph is about to take; refuses the stream once the total would pass the limit.
    void charge(std::size_t at, std::size_t bytes) {
        // decoded_ never exceeds the limit, so the subtraction cannot wrap, whereas a sum could.
        // With a limit of 100 and 90 booked, 20 more fails because 20 > 10.
        if (bytes > limits_.maxDecodedBytes - decoded_) {
            fail(at, "the stream decodes to more than the limit of " +
                         std::to_string(limits_.maxDecodedBytes) + " bytes");
        }
        decoded_ += bytes;
    }

    // Reads an object record whose type byte is already consumed and returns its id.
    std::int32_t readObject(std::size_t at, RecordType type, std::size_t depth) {
        // Bounds the call stack, since each nested object adds a round of recursion. Top-level
        // objects have depth 0, so a limit of 64 allows depth 64 and refuses 65.
        if (depth > limits_.maxDepth) {
            fail(at, "objects nested deeper than " + std::to_string(limits_.maxDepth));
        }
        switch (type) {
        case RecordType::BinaryObjectString: {
            std::int32_t id = objectId();
            note(at, type, id);
            registerId(id, at);
            std::string text = lps("a string");
            graph_.objects.emplace(id, StringObject{std::move(text)});
            return id;
        }
        case RecordType::ClassWithId: {
            std::int32_t id = objectId();
            std::size_t metaAt = pos_;
            std::int32_t metadataId = i32("a metadata id");
            note(at, type, id);
            registerId(id, at);
            // Finds the class by the id of the earlier record that spelled out its members. This
            // record carries just the two ids and then the values.
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) {
                fail(metaAt,
                     "class metadata id " + std::to_string(metadataId) + " is not defined before its use");
            }
            return readClassValues(id, it->second, depth);
        }
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            bool withTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                             type == RecordType::ClassWithMembersAndTypes;
            bool system = type == RecordType::SystemClassWithMembers ||
                          type == RecordType::SystemClassWithMembersAndTypes;
            std::int32_t id = objectId();
            note(at, type, id);
            registerId(id, at);
            // Shared by each object that reuses this metadata, so the library name that resolve
            // fills in later shows up in all of them.
            auto info = std::make_shared<ClassInfo>();
            info->name = lps("a class name");
            std::size_t countAt = pos_;
            std::int32_t members = count("member count");
            // Every member name takes at least one byte.
            if (static_cast<std::size_t>(members) > remaining()) {
                fail(countAt, "member count " + std::to_string(members) + " exceeds the bytes that remain");
            }
            // A second bound, on top of the remaining bytes: in a large stream a count could pass
            // the first check and still make resize allocate far more than the names take on the
            // wire.
            if (static_cast<std::size_t>(members) > limits_.maxMembers) {
                fail(countAt, "member count " + std::to_string(members) + " exceeds the limit of " +
                                  std::to_string(limits_.maxMembers));
            }
            charge(countAt, sizeof(ClassInfo) + static_cast<std::size_t>(members) * sizeof(MemberInfo));
            info->members.resize(static_cast<std::size_t>(members));
            // The set holds views into the names in info->members, so that vector must not be
            // resized while the set is in use.
            std::unordered_set<std::string_view> names;
            for (auto& m : info->members) {
                std::size_t nameAt = pos_;
                m.name = lps("a member name");
                if (!names.insert(m.name).second) {
                    fail(nameAt, "duplicate member name \"" + m.name + "\" in class \"" + info->name + "\"");
                }
            }
            info->hasTypes = withTypes;
            if (withTypes) {
                // These pointers stay valid because the member vector already has its final size.
                std::vector<TypeInfo*> targets;
                targets.reserve(info->members.size());
                for (auto& m : info->members) {
                    targets.push_back(&m.type);
                }
                readTypes(targets);
            }
            // The library id follows the type information on the wire, so this must stay after
            // readTypes. System classes carry none.
            if (!system) {
                libraryRef(&info->library);
            }
            // Registered before the values are read, so that an object nested in them can already
            // reuse this class by id, as in a linked list whose first node holds the next.
            metadata_.emplace(id, info);
            return readClassValues(id, info, depth);
        }
        case RecordType::BinaryArray:
            return readBinaryArray(at, depth);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            std::int32_t id = objectId();
            std::int32_t length = count("array length");
            note(at, type, id);
            registerId(id, at);
            ArrayObject& array = emplaceArray(id);
            array.lengths = {length};
            // A primitive array names its element type with one more byte after the length; for
            // the other two the record type alone decides it.
            if (type == RecordType::ArraySinglePrimitive) {
                array.elementType.binary = BinaryType::Primitive;
                std::size_t typeAt = pos_;
                array.elementType.primitive = primitiveType("array elements");
                if (array.elementType.primitive == PrimitiveType::Null ||
                    array.elementType.primitive == PrimitiveType::String) {
                    fail(typeAt, "primitive array of type " +
                                     std::to_string(static_cast<int>(array.elementType.primitive)));
                }
            } else {
                array.elementType.binary =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
            return fillArray(id, at, array, static_cast<std::size_t>(length), depth);
        }
        default:
            fail(at, describeMisplaced(static_cast<std::uint8_t>(type), "here"));
        }
    }

    std::int32_t readClassValues(std::int32_t id, const std::shared_ptr<ClassInfo>& info, std::size_t depth) {
        // Checked before the subtraction, so budget_ cannot wrap below zero.
        if (info->members.size() > budget_) {
            fail(pos_, "object of class \"" + info->name + "\" exceeds the limit of " +
                           std::to_string(limits_.maxValues) + " values in one stream");
        }
        budget_ -= info->members.size();
        charge(pos_, info->members.size() * sizeof(Value));
        // Insert first so that the id is taken while the values (which may hold nested objects) are read;
        // map nodes stay where they are when the map grows.
        auto& object = std::get<ClassObject>(graph_.objects.emplace(id, ClassObject{info, {}}).first->second);
        // Values are collected in a local vector and moved in at the end, so the stored object has
        // no values while its nested objects are read.
        std::vector<Value> values;
        values.reserve(info->members.size());
        for (const auto& m : info->members) {
            // With types, primitives are stored bare; without them, each value is a record that
            // announces its own kind. Choosing the wrong branch would misread every byte that
            // follows.
            if (info->hasTypes) {
                values.push_back(typedValue(m.type, depth));
            } else {
                values.push_back(recordValue(depth, "a member value"));
            }
        }
        object.values = std::move(values);
        return id;
    }

    // The declared type decides only how the value is encoded: anything but a primitive, strings
    // included, arrives as a record.
    Value typedValue(const TypeInfo& type, std::size_t depth) {
        if (type.binary == BinaryType::Primitive) {
            return primitive(type.primitive);
        }
        return recordValue(depth, "a member value");
    }

    // A value that is a record of its own: a reference, a null, a boxed primitive or an object written in
    // place. `nullRun` receives the length of a multiple-null record where one is allowed (array elements).
    Value recordValue(std::size_t depth, const char* what, std::size_t* nullRun = nullptr) {
        // Loops because library declarations may stand in front of a value. They are consumed here
        // and the next record is tried, until one yields a value.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t t = u8(what);
            switch (static_cast<RecordType>(t)) {
            case RecordType::BinaryLibrary:
                readLibrary(at);
                continue;
            case RecordType::MemberReference: {
                std::int32_t id = objectId("a reference");
                note(at, RecordType::MemberReference, id);
                charge(at, sizeof(PendingReference));
                // Not looked up yet, as the target may come later; the offset is kept so that
                // resolve can point at this record.
                references_.push_back({id, at});
                return Reference{id};
            }
            case RecordType::ObjectNull:
                note(at, RecordType::ObjectNull, 0);
                if (nullRun) {
                    *nullRun = 1;
                }
                return Null{};
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // The short form holds its count in one byte, the long form in a signed 32-bit
                // integer, which count checks for a negative value.
                std::size_t n = t == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                    ? u8("a null count")
                                    : static_cast<std::size_t>(count("null count"));
                note(at, static_cast<RecordType>(t), 0);
                if (n == 0) {
                    fail(at, "null run of length 0");
                }
                // A class member is a single slot, so a multiple-null record is accepted there
                // only with a count of 1. Arrays pass nullRun and take the whole run.
                if (!nullRun) {
                    if (n != 1) {
                        fail(at, "a run of " + std::to_string(n) + " nulls where one value is expected");
                    }
                    return Null{};
                }
                *nullRun = n;
                return Null{};
            }
            case RecordType::MemberPrimitiveTyped: {
                std::size_t typeAt = pos_;
                PrimitiveType p = primitiveType("a boxed primitive");
                if (p == PrimitiveType::Null || p == PrimitiveType::String) {
                    fail(typeAt, "boxed primitive of type " + std::to_string(static_cast<int>(p)));
                }
                note(at, RecordType::MemberPrimitiveTyped, 0);
                return primitive(p);
            }
            default:
                if (!isObjectRecord(t)) {
                    fail(at, describeMisplaced(t, std::string("in ").append(what).c_str()));
                }
                // An object written in place goes into the same flat map as the others, and the
                // value keeps only its id. Code that walks the graph therefore sees no difference
                // from a reference.
                return Reference{readObject(at, static_cast<RecordType>(t), depth + 1)};
            }
        }
    }

    // Handles the general array record, with shape, rank, lengths, optional lower bounds and
    // element type, in that order on the wire.
    std::int32_t readBinaryArray(std::size_t at, std::size_t depth) {
        std::int32_t id = objectId();
        std::size_t shapeAt = pos_;
        std::uint8_t shape = u8("an array shape");
        if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
            fail(shapeAt, "invalid array shape " + std::to_string(shape));
        }
        std::size_t rankAt = pos_;
        std::int32_t rank = count("array rank");
        note(at, RecordType::BinaryArray, id);
        registerId(id, at);
        // Stored before its element type is read: a pending library name is filled in place later.
        ArrayObject& array = emplaceArray(id);
        array.shape = static_cast<ArrayShape>(shape);
        bool offsets = array.shape == ArrayShape::SingleOffset || array.shape == ArrayShape::JaggedOffset ||
                       array.shape == ArrayShape::RectangularOffset;
        bool single = array.shape == ArrayShape::Single || array.shape == ArrayShape::SingleOffset ||
                      array.shape == ArrayShape::Jagged || array.shape == ArrayShape::JaggedOffset;
        // Single and jagged shapes have exactly one dimension, as a jagged array is an array whose
        // elements are arrays. Rectangular ones may have 1 to 32.
        if (rank < 1 || (single && rank != 1) || rank > 32) {
            fail(rankAt, "invalid array rank " + std::to_string(rank));
        }
        std::size_t total = 1;
        array.lengths.clear();
        for (std::int32_t i = 0; i < rank; ++i) {
            std::int32_t length = count("array length");
            array.lengths.push_back(length);
            // Saturate: any total above the budget is refused below.
            std::size_t cap = limits_.maxValues + 1;
            std::size_t n = static_cast<std::size_t>(length);
            // Tests by division so that the product cannot overflow. Lengths 3 and 4 give 12. With
            // maxValues at 1048576, two lengths of 65536 hit the cap: 65536 > 1048577 / 65536 =
            // 16, so total becomes 1048577. A zero length makes the total 0, even after
            // saturation.
            total = (n != 0 && total > cap / n) ? cap : std::min(total * n, cap);
        }
        // Only the offset shapes carry lower bounds, one for each dimension after all the lengths;
        // they may be negative.
        if (offsets) {
            for (std::int32_t i = 0; i < rank; ++i) {
                array.lowerBounds.push_back(i32("a lower bound"));
            }
        }
        readTypes({&array.elementType});
        return fillArray(id, at, array, total, depth);
    }

    // Call registerId first: emplace keeps an entry that already exists, and std::get would throw
    // if that entry held another kind of object. The returned reference stays valid while nested
    // objects are added.
    ArrayObject& emplaceArray(std::int32_t id) {
        return std::get<ArrayObject>(graph_.objects.emplace(id, ArrayObject{}).first->second);
    }

    std::int32_t fillArray(std::int32_t id, std::size_t at, ArrayObject& stored, std::size_t total,
                           std::size_t depth) {
        if (total > budget_) {
            fail(at, "array of " + std::to_string(total) + " elements exceeds the limit of " +
                         std::to_string(limits_.maxValues) + " values in one stream");
        }
        budget_ -= total;
        // total is within the value budget by now, which keeps this product small under ordinary
        // limits.
        charge(at, total * sizeof(Value));
        std::vector<Value> elements;
        if (stored.elementType.binary == BinaryType::Primitive) {
            PrimitiveType p = stored.elementType.primitive;
            // Dividing avoids overflow in total times size. Ten Int32 elements with 39 bytes left
            // are refused, since 39 / 4 = 9.
            if (total > remaining() / minimumSize(p)) {
                fail(at, "array of " + std::to_string(total) + " elements exceeds the bytes that remain");
            }
            elements.reserve(total);
            for (std::size_t i = 0; i < total; ++i) {
                elements.push_back(primitive(p));
            }
        } else {
            // The bytes left cannot reject a total here, because one null run of a few bytes may
            // stand for many elements. They only cap the first reservation; the vector grows if
            // runs add more.
            elements.reserve(std::min(total, remaining()));
            while (elements.size() < total) {
                std::size_t elementAt = pos_;
                std::size_t run = 1;
                Value v = recordValue(depth, "an array element", &run);
                // Compared with the free slots before anything is inserted: with 3 of 5 elements
                // filled, a run of 3 exceeds the 2 left and fails.
                if (run > total - elements.size()) {
                    fail(elementAt, "null run of " + std::to_string(run) + " exceeds the " +
                                        std::to_string(total - elements.size()) + " elements that remain");
                }
                // A run of 1 may be any kind of value, so v itself is stored. Longer runs are
                // always nulls, and recordValue refuses a run of 0, so each pass adds at least one
                // element.
                if (run == 1) {
                    elements.push_back(std::move(v));
                } else {
                    elements.insert(elements.end(), run, Null{});
                }
            }
        }
        stored.elements = std::move(elements);
        return id;
    }

    // Queues are worked through in stream order, so the first unknown library is reported before
    // any dangling reference, and a missing root comes last.
    void resolve() {
        for (const auto& p : pendingLibraries_) {
            auto it = libraries_.find(p.libraryId);
            if (it == libraries_.end()) {
                fail(p.offset, "unknown library id " + std::to_string(p.libraryId));
            }
            *p.target = it->second;
        }
        for (const auto& r : references_) {
            if (graph_.objects.count(r.id) == 0) {
                fail(r.offset, "unresolved reference to object id " + std::to_string(r.id));
            }
        }
        if (graph_.objects.count(graph_.rootId) == 0) {
            // Offset 0 points at the header, the record that names the root.
            fail(0, "root object id " + std::to_string(graph_.rootId) + " is not in the stream");
        }
    }

    std::string_view data_;
    // Offset of the next unread byte. It moves only after a bounds check, so it stays at or below
    // data_.size().
    std::size_t pos_ = 0;
    ReadLimits limits_;
    std::vector<RecordEntry>* trace_;
    // Values still allowed, counted down by class objects and arrays alike; it starts at
    // maxValues.
    std::size_t budget_;
    std::size_t entries_ = 0;
    // Total booked so far. It only grows, even when temporary storage is released.
    std::size_t decoded_ = 0;
    Graph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record defined the class. Nested records may add entries
    // while a class is being read; references to existing elements survive a rehash.
    std::unordered_map<std::int32_t, std::shared_ptr<ClassInfo>> metadata_;
    std::vector<PendingLibrary> pendingLibraries_;
    std::vector<PendingReference> references_;
};

} // namespace

// Turns failures into return values: a Failure becomes its Error, with the offset it carries. An
// allocation failure has no place in the stream, so it reports offset 0. Other exceptions would
// pass through to the caller.
Result<Graph> readGraph(std::string_view bytes, const ReadOptions& options) {
    try {
        Reader reader(bytes, options);
        return reader.run();
    } catch (const Failure& f) {
        return f.error;
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory"};
    }
}

} // namespace engine::nrbf
