/*
 * Turns an object graph into the bytes of one serialized stream. The root is written first, and
 * writing an object gives ids to the objects it refers to and queues the new ones, so a first-in,
 * first-out queue drives the rest until it runs dry. Ids, library records and class records depend
 * on what has been written before, so the calls that draw numbers must run in exactly the order of
 * the output. A problem in the graph is thrown from wherever it is found and becomes an Error at
 * the outer function, and the bytes gathered so far are dropped.
 */
#include "engine/nrbf/writer.h"

#include "engine/nrbf/utf8.h"

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string_view>

namespace engine::nrbf {

namespace {

struct Failure {
    std::string reason;
};

// Good for one run: the id tables are filled as the stream grows and the output is moved out at
// the end. It keeps a reference to the graph and pointers into it, so the graph must stay alive
// and unchanged meanwhile.
class Writer {
public:
    explicit Writer(const Graph& graph) : graph_(graph) {}

    std::string run() {
        if (!graph_.find(graph_.rootId)) {
            throw Failure{"root object id " + std::to_string(graph_.rootId) + " is not in the graph"};
        }
        // Strings make up nearly all of a large stream: room for them up front spares the regrowth copies.
        std::size_t text = 0;
        for (const auto& [id, object] : graph_.objects) {
            if (const auto* str = std::get_if<StringObject>(&object)) {
                text += str->text.size();
            }
        }
        // Only an estimate, so a wrong guess costs time and not correctness. With 12 objects
        // holding 500 bytes of text it reserves 500 + 768 + 1024 = 2292 bytes.
        out_.reserve(text + 64 * graph_.objects.size() + 1024);
        std::int32_t root = canonical(graph_.rootId);
        // The root must be met before anything else: it then draws number 1, which the header
        // below writes as a literal.
        meet(root);
        out_.push_back(static_cast<char>(RecordType::SerializedStreamHeader));
        i32(1);  // root id
        i32(-1); // header id
        i32(1);  // major version
        i32(0);  // minor version
        // The root already has its id, so it is written directly and never queued; a link back to
        // it finds it in ids_ and becomes a plain reference.
        writeObject(root, ids_.at(root));
        while (!queue_.empty()) {
            std::int32_t old = queue_.front();
            queue_.pop_front();
            writeObject(old, ids_.at(old));
        }
        record(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    void record(RecordType t) { out_.push_back(static_cast<char>(t)); }
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Copies the value in the host's byte order. The format is little-endian, so the output is
    // right on little-endian hosts.
    template <class T> void fixed(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_.append(b, sizeof(T));
    }
    void i32(std::int32_t v) { fixed(v); }

    // Writes a length prefix of seven bits per byte, low bits first, with the high bit set while
    // more follow. A length of 300 gives 0xAC 0x02: 300 & 0x7F is 0x2C, marked to continue, and
    // the remaining 2 ends it. An empty text still writes one zero byte, hence the do-while.
    void lps(std::string_view text) {
        if (text.size() > 0x7FFFFFFF) {
            throw Failure{"string of " + std::to_string(text.size()) + " bytes is too long"};
        }
        auto n = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        out_.append(text);
    }

    // Meeting an object, the first time or again. The platform's formatter draws a number from its id
    // counter at every such meeting except when it meets the same object twice in a row, and a new object
    // gets the number drawn; doing the same keeps the ids (and so the bytes) identical to its output.
    struct Met {
        std::int32_t id;
        bool isNew;
    };
    Met meet(std::int32_t old) {
        if (previous_ && *previous_ == old) {
            return {ids_.at(old), false};
        }
        std::int32_t drawn = next_++;
        previous_ = old;
        // emplace leaves an existing entry alone, so a repeated meeting uses up a number but
        // returns the old id. Meeting A, B, A, A, C draws 1, 2, 3, nothing and 4: A stays 1 and C
        // becomes 4.
        auto [it, isNew] = ids_.emplace(old, drawn);
        return {it->second, isNew};
    }

    // String objects with the same text are one string to every reader: all of them stand for the first.
    std::int32_t canonical(std::int32_t old) {
        // An id that is not a string comes back unchanged. For strings, "first" means first in the
        // order of calls here, which is the order of writing.
        const auto* s = std::get_if<StringObject>(graph_.find(old));
        if (!s) {
            return old;
        }
        if (auto it = canonical_.find(old); it != canonical_.end()) {
            return it->second;
        }
        // Texts are compared only with earlier ones of equal length, which spares most comparisons
        // in a graph with many strings.
        auto& same = stringsBySize_[s->text.size()];
        std::int32_t first = old;
        for (auto [text, id] : same) {
            if (*text == s->text) {
                first = id;
                break;
            }
        }
        if (first == old) {
            same.push_back({&s->text, old});
        }
        canonical_.emplace(old, first);
        return first;
    }

    // Appends the library record at once when the name is new, so it must be called before the
    // first byte of the record that needs the id; a later call would land inside that record.
    // Libraries draw from the same counter as objects.
    std::int32_t library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) {
            return it->second;
        }
        std::int32_t id = next_++;
        previous_.reset(); // the formatter met a fresh object of its own here
        libraries_.emplace(name, id);
        record(RecordType::BinaryLibrary);
        i32(id);
        lps(name);
        return id;
    }

    // Writes the library records the additional type information of these types refers to.
    void librariesOf(const TypeInfo& t) {
        if (t.binary == BinaryType::Class) {
            library(t.library);
        }
    }

    // The type details that follow the list of type bytes; types not named here have none.
    // librariesOf must have run for the same type, since the id is looked up and not created here.
    void additionalInfo(const TypeInfo& t) {
        switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            u8(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            lps(t.className);
            break;
        case BinaryType::Class:
            lps(t.className);
            i32(libraries_.at(t.library));
            break;
        default:
            break;
        }
    }

    // Writes the bare value without a type byte, so a reader knows its type only from what was
    // written before. A value of another type would shift everything after it, hence the check.
    void primitive(const Value& v, PrimitiveType expected) {
        if (primitiveTypeOf(v) != expected) {
            throw Failure{"value does not match primitive type " +
                          std::to_string(static_cast<int>(expected))};
        }
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // bool has to be tested before the arithmetic case, which would accept it too.
                if constexpr (std::is_same_v<T, bool>) {
                    u8(x ? 1 : 0);
                } else if constexpr (std::is_arithmetic_v<T>) {
                    fixed(x);
                } else if constexpr (std::is_same_v<T, Char>) {
                    // A character has no length prefix and varies in size: U+00E9 takes the two
                    // bytes C3 A9.
                    appendUtf8(out_, x.code);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    lps(x.text);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    fixed(x.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    fixed(x.raw);
                }
            },
            v);
    }

    // A value written as a record of its own (a member without inline type, an element of an object array).
    void recordValue(const Value& v) {
        if (std::holds_alternative<Null>(v)) {
            record(RecordType::ObjectNull);
            return;
        }
        if (const auto* ref = std::get_if<Reference>(&v)) {
            reference(ref->id);
            return;
        }
        // The slot does not tell the reader the primitive type, so the record carries it.
        record(RecordType::MemberPrimitiveTyped);
        PrimitiveType p = primitiveTypeOf(v);
        u8(static_cast<std::uint8_t>(p));
        primitive(v, p);
    }

    void reference(std::int32_t old) {
        if (!graph_.find(old)) {
            throw Failure{"reference to object id " + std::to_string(old) + " that is not in the graph"};
        }
        // Ids are kept under the canonical string, so the second of two equal strings finds the
        // first one's id and becomes a reference.
        std::int32_t key = canonical(old);
        Met met = meet(key);
        if (const auto* s = std::get_if<StringObject>(graph_.find(key)); s && met.isNew) {
            // A string is written in place where it is first met.
            record(RecordType::BinaryObjectString);
            i32(met.id);
            lps(s->text);
            return;
        }
        if (met.isNew) {
            // Queued at the first meeting only, so it is written once. The reference below may
            // therefore point forward, to an id whose object comes later in the stream.
            queue_.push_back(key);
        }
        record(RecordType::MemberReference);
        i32(met.id);
    }

    void writeObject(std::int32_t old, std::int32_t id) {
        // Not null here: run checks the root and reference checks an id before queueing it.
        const Object& object = *graph_.find(old);
        if (const auto* c = std::get_if<ClassObject>(&object)) {
            writeClass(*c, id);
        } else if (const auto* a = std::get_if<ArrayObject>(&object)) {
            writeArray(*a, id);
        } else {
            // Reached only when the root itself is a string, because reference writes other
            // strings in place.
            const auto& s = std::get<StringObject>(object);
            record(RecordType::BinaryObjectString);
            i32(id);
            lps(s.text);
        }
    }

    void writeClass(const ClassObject& c, std::int32_t id) {
        if (!c.info) {
            throw Failure{"class object without class information"};
        }
        const ClassInfo& info = *c.info;
        // Values are written by position with neither name nor count, so the two lists must match
        // exactly.
        if (c.values.size() != info.members.size()) {
            throw Failure{"class \"" + info.name + "\" has " + std::to_string(info.members.size()) +
                          " members but " + std::to_string(c.values.size()) + " values"};
        }
        bool system = info.library.empty();
        // Zero can mean "not written yet" because ids start at 1.
        std::int32_t metadataId = 0;
        for (const auto& [known, knownId] : classes_) {
            if (known == &info || *known == info) {
                metadataId = knownId;
                break;
            }
        }
        if (metadataId != 0) {
            record(RecordType::ClassWithId);
            i32(id);
            i32(metadataId);
        } else {
            // Libraries go out before the record starts, and after the object has its own id: a
            // root class from a library is object 1 and its library 2.
            std::int32_t libraryId = system ? 0 : library(info.library);
            if (info.hasTypes) {
                for (const auto& m : info.members) {
                    librariesOf(m.type);
                }
            }
            classes_.push_back({&info, id});
            if (info.hasTypes) {
                record(system ? RecordType::SystemClassWithMembersAndTypes
                              : RecordType::ClassWithMembersAndTypes);
            } else {
                record(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            }
            i32(id);
            lps(info.name);
            i32(static_cast<std::int32_t>(info.members.size()));
            for (const auto& m : info.members) {
                lps(m.name);
            }
            if (info.hasTypes) {
                // The format wants the type bytes of all members first and their details after, so
                // the two loops cannot be merged.
                for (const auto& m : info.members) {
                    u8(static_cast<std::uint8_t>(m.type.binary));
                }
                for (const auto& m : info.members) {
                    additionalInfo(m.type);
                }
            }
            if (!system) {
                i32(libraryId);
            }
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const TypeInfo& t = info.members[i].type;
            if (info.hasTypes && t.binary == BinaryType::Primitive) {
                primitive(c.values[i], t.primitive);
            } else {
                recordValue(c.values[i]);
            }
        }
    }

    void writeArray(const ArrayObject& a, std::int32_t id) {
        std::size_t total = 1;
        for (std::int32_t n : a.lengths) {
            if (n < 0) {
                throw Failure{"negative array length"};
            }
            total *= static_cast<std::size_t>(n);
        }
        // The elements are one flat list, so lengths 2 and 3 need exactly 6. A length of 0 is
        // valid with no elements.
        if (a.lengths.empty() || total != a.elements.size()) {
            throw Failure{"array lengths do not match its " + std::to_string(a.elements.size()) +
                          " elements"};
        }
        // The short array records have no room for a shape, a rank or lower bounds, so other
        // arrays take the general record.
        bool simple = a.shape == ArrayShape::Single && a.lengths.size() == 1;
        const TypeInfo& t = a.elementType;
        if (simple && t.binary == BinaryType::Object) {
            record(RecordType::ArraySingleObject);
            i32(id);
            i32(a.lengths[0]);
        } else if (simple && t.binary == BinaryType::String) {
            record(RecordType::ArraySingleString);
            i32(id);
            i32(a.lengths[0]);
        } else if (simple && t.binary == BinaryType::Primitive) {
            record(RecordType::ArraySinglePrimitive);
            i32(id);
            i32(a.lengths[0]);
            u8(static_cast<std::uint8_t>(t.primitive));
        } else {
            librariesOf(t);
            record(RecordType::BinaryArray);
            i32(id);
            u8(static_cast<std::uint8_t>(a.shape));
            i32(static_cast<std::int32_t>(a.lengths.size()));
            for (std::int32_t n : a.lengths) {
                i32(n);
            }
            for (std::int32_t b : a.lowerBounds) {
                i32(b);
            }
            u8(static_cast<std::uint8_t>(t.binary));
            additionalInfo(t);
        }
        // Primitive elements are packed without records, so a null cannot occur among them;
        // primitive rejects it.
        if (t.binary == BinaryType::Primitive) {
            for (const Value& v : a.elements) {
                primitive(v, t.primitive);
            }
            return;
        }
        for (std::size_t i = 0; i < a.elements.size();) {
            if (!std::holds_alternative<Null>(a.elements[i])) {
                recordValue(a.elements[i]);
                ++i;
                continue;
            }
            // Counts the nulls from i onwards, then skips them together: for null, null, null, x
            // the run is 3 and i moves to x. In an array of several dimensions a run may cross
            // rows.
            std::size_t run = 1;
            while (i + run < a.elements.size() && std::holds_alternative<Null>(a.elements[i + run])) {
                ++run;
            }
            if (run == 1) {
                record(RecordType::ObjectNull);
            } else if (run < 256) {
                record(RecordType::ObjectNullMultiple256);
                u8(static_cast<std::uint8_t>(run));
            } else {
                record(RecordType::ObjectNullMultiple);
                i32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    const Graph& graph_;
    std::string out_;
    // The next number to draw, shared by objects and libraries.
    std::int32_t next_ = 1;
    std::map<std::int32_t, std::int32_t> ids_; // caller's id → stream id
    std::optional<std::int32_t> previous_;     // the object met last
    std::map<std::int32_t, std::int32_t> canonical_;
    std::deque<std::int32_t> queue_;
    std::map<std::string, std::int32_t> libraries_;
    // Each class written in full, with the id of the object that carried it; later objects of the
    // class name that id.
    std::vector<std::pair<const ClassInfo*, std::int32_t>> classes_;
    // Text length → the distinct strings of that length, as pointers into the graph.
    std::map<std::size_t, std::vector<std::pair<const std::string*, std::int32_t>>> stringsBySize_;
};

} // namespace

Result<std::string> writeGraph(const Graph& graph) {
    try {
        Writer writer(graph);
        return writer.run();
    } catch (const Failure& f) {
        return Error{0, f.reason};
    } catch (const std::out_of_range&) {
        return Error{0, "a class member refers to a library that is not written"};
    }
}

} // namespace engine::nrbf
