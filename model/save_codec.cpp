// The save file's graph: a state to the classes and members it is written with, and back by name.
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "model/save_file.h"

#include <charconv>
#include <memory>
#include <unordered_map>

namespace model {

namespace nrbf = engine::nrbf;

namespace {

// The two empty fields are the class name and the library, which classType() fills in; a primitive
// is described by its kind alone.
nrbf::TypeInfo primitiveType(nrbf::PrimitiveType p) {
    return {nrbf::BinaryType::Primitive, p, {}, {}};
}
nrbf::TypeInfo stringType() {
    return {nrbf::BinaryType::String, nrbf::PrimitiveType::None, {}, {}};
}
// The library is the same for all the classes here, so only the name varies. It serves for members
// that hold an object, for "Hrac[]" as the type of an array member, and for the element type that
// toGraph() gives the array itself.
nrbf::TypeInfo classType(const char* name) {
    return {nrbf::BinaryType::Class, nrbf::PrimitiveType::None, name, libraryName};
}

using P = nrbf::PrimitiveType;

// The order of this list is binding for toGraph(), which passes the values by position: its fifth
// value, the roster reference, lands on "hraci" because that is the fifth entry here. Reading back
// goes by name, so there the order does not matter. A member added here needs a value at the same
// place in toGraph() and a line in Mapper::run(). The static is built on the first call and shared
// by later ones.
const std::shared_ptr<const nrbf::ClassInfo>& stavHryInfo() {
    static const auto info = std::make_shared<const nrbf::ClassInfo>(
        nrbf::ClassInfo{"stavHry",
                        libraryName,
                        {
                            {"povolenyBankrot", primitiveType(P::Boolean)},
                            {"bodovaHranica", primitiveType(P::Int32)},
                            {"prehravatZvuky", primitiveType(P::Boolean)},
                            {"rychlostAutomatuSec", primitiveType(P::Single)},
                            {"hraci", classType("jHraci")},
                            {"cisloKola", primitiveType(P::Int32)},
                            {"koniecHry", primitiveType(P::Boolean)},
                            {"indexJazyka", primitiveType(P::Int32)},
                            {"logAutomatu", stringType()},
                            {"pomTexty", primitiveType(P::Boolean)},
                            {"Grafika", primitiveType(P::Single)},
                            {"nalogovany", primitiveType(P::Boolean)},
                        },
                        true});
    return info;
}

// This "hraci" is the array of players, while the member of the same name in stavHry is the roster
// object that owns the array. The values in toGraph() follow this order too, so the array
// reference must stay third.
const std::shared_ptr<const nrbf::ClassInfo>& jHraciInfo() {
    static const auto info =
        std::make_shared<const nrbf::ClassInfo>(nrbf::ClassInfo{"jHraci",
                                                                libraryName,
                                                                {
                                                                    {"pocHracov", primitiveType(P::Int32)},
                                                                    {"aktualHrac", primitiveType(P::Int32)},
                                                                    {"hraci", classType("Hrac[]")},
                                                                    {"mojIndex", primitiveType(P::Int32)},
                                                                },
                                                                true});
    return info;
}

// One description is shared by the object of each filled slot. "typHraca" comes last here and in
// the values of toGraph(), although player() reads it early because the constructor of Hrac takes
// it.
const std::shared_ptr<const nrbf::ClassInfo>& hracInfo() {
    static const auto info = std::make_shared<const nrbf::ClassInfo>(
        nrbf::ClassInfo{"Hrac",
                        libraryName,
                        {
                            {"meno", stringType()},
                            {"body", primitiveType(P::Int32)},
                            {"maxPlatnyHod", primitiveType(P::Int32)},
                            {"maxNeplatnyHod", primitiveType(P::Int32)},
                            {"pocHodov", primitiveType(P::Int32)},
                            {"pocNulovychHodov", primitiveType(P::Int32)},
                            {"pocBankrotov", primitiveType(P::Int32)},
                            {"typHraca", primitiveType(P::Int32)},
                        },
                        true});
    return info;
}

// Ids of the graph that toGraph builds; the writer numbers the stream afresh.
constexpr std::int32_t stateId = 1;
constexpr std::int32_t rosterId = 2;
constexpr std::int32_t arrayId = 3;
constexpr std::int32_t logId = 4;
// Slot i takes id 100 + i for the player and 200 + i for the name, so slot 3 uses 103 and 203. The
// ranges stay apart from each other and from ids 1 to 4 as long as there are no more than 100
// slots.
constexpr std::int32_t firstPlayerId = 100;
constexpr std::int32_t firstNameId = 200;

// --- Mapping a read graph back -------------------------------------------------------------------------

struct MapFailure {
    // The object to blame. decodeState() looks this id up in the trace of a second read to turn it
    // into an offset.
    std::int32_t objectId = 0;
    // An empty reason means that the mapping succeeded, so a real failure must carry a text.
    std::string reason;
};

// Names what a value really holds, for the "holds X, not Y" messages. The default branch takes
// what has no primitive type: a null is named as such, and the rest, references included, is
// called an object.
const char* describe(const nrbf::Value& v) {
    switch (nrbf::primitiveTypeOf(v)) {
    case P::Boolean:
        return "a Boolean";
    case P::Byte:
        return "a Byte";
    case P::Char:
        return "a Char";
    case P::Decimal:
        return "a Decimal";
    case P::Double:
        return "a Double";
    case P::Int16:
        return "an Int16";
    case P::Int32:
        return "an Int32";
    case P::Int64:
        return "an Int64";
    case P::SByte:
        return "an SByte";
    case P::Single:
        return "a Single";
    case P::TimeSpan:
        return "a TimeSpan";
    case P::DateTime:
        return "a DateTime";
    case P::UInt16:
        return "a UInt16";
    case P::UInt32:
        return "a UInt32";
    case P::UInt64:
        return "a UInt64";
    default:
        return std::holds_alternative<nrbf::Null>(v) ? "null" : "an object";
    }
}

// The general template has no body, so get() can be used only for the three member types
// specialized below. A member of a new primitive type needs its own specialization.
template <class T> const char* nameOf();
template <> const char* nameOf<bool>() {
    return "a Boolean";
}
template <> const char* nameOf<std::int32_t>() {
    return "an Int32";
}
template <> const char* nameOf<float>() {
    return "a Single";
}

class Mapper {
public:
    // With `owned`, the graph is the mapper's to take from: a string used by one member only is moved
    // into the state rather than copied (the log can run to megabytes).
    explicit Mapper(const nrbf::Graph& g, nrbf::Graph* owned = nullptr) : g_(g), owned_(owned) {
        // Without a graph to take from, text() copies each string and the counts are not needed.
        if (!owned_) {
            return;
        }
        // Counts how many class members refer to each object; a new id starts at 0. If the log and
        // one name both refer to string 7, its count is 2 and text() copies it for both.
        // References in array elements are not counted, since text() reads strings through class
        // members only.
        for (const auto& [id, object] : g_.objects) {
            if (const auto* c = std::get_if<nrbf::ClassObject>(&object)) {
                for (const auto& v : c->values) {
                    if (const auto* ref = std::get_if<nrbf::Reference>(&v)) {
                        ++uses_[ref->id];
                    }
                }
            }
        }
    }

    stavHry run() {
        const nrbf::ClassObject& root = classAt(g_.rootId, "stavHry", "the root object");
        // This must come before the reads below: get(), text() and referenced() dereference the
        // result of member() without a test and rely on each name being there.
        expectMembers(root, g_.rootId, *stavHryInfo());
        stavHry s;
        s.povolenyBankrot = get<bool>(root, g_.rootId, "povolenyBankrot");
        s.bodovaHranica = get<std::int32_t>(root, g_.rootId, "bodovaHranica");
        s.prehravatZvuky = get<bool>(root, g_.rootId, "prehravatZvuky");
        s.rychlostAutomatuSec = get<float>(root, g_.rootId, "rychlostAutomatuSec");
        s.hraci = roster(root);
        s.cisloKola = get<std::int32_t>(root, g_.rootId, "cisloKola");
        s.koniecHry = get<bool>(root, g_.rootId, "koniecHry");
        s.indexJazyka = get<std::int32_t>(root, g_.rootId, "indexJazyka");
        s.logAutomatu = text(root, g_.rootId, "logAutomatu");
        s.pomTexty = get<bool>(root, g_.rootId, "pomTexty");
        s.Grafika = get<float>(root, g_.rootId, "Grafika");
        s.nalogovany = get<bool>(root, g_.rootId, "nalogovany");
        // The reads above check only types and structure; ranges and the agreement between members
        // can be judged only once the whole state is put together. A problem found here is charged
        // to the root object, even when its text names a player's member.
        if (auto problem = checkState(s)) {
            throw MapFailure{g_.rootId, *problem};
        }
        return s;
    }

private:
    // Being noreturn, it lets functions that return a value or a reference end in a call to it.
    // The exception never leaves this file's mapping code, because mapFailure() catches it and
    // returns it as a value.
    [[noreturn]] static void fail(std::int32_t id, std::string reason) {
        throw MapFailure{id, std::move(reason)};
    }

    // An id with no object and an id of a string or an array both leave c null and give the first
    // message; an object of another class gives the second. The library is not compared. The
    // returned reference points into the graph and is valid only as long as the graph is.
    const nrbf::ClassObject& classAt(std::int32_t id, const char* className, const std::string& what) {
        const nrbf::Object* o = g_.find(id);
        const auto* c = o ? std::get_if<nrbf::ClassObject>(o) : nullptr;
        if (!c) {
            fail(id, what + " is not an object of class \"" + className + "\"");
        }
        if (c->info->name != className) {
            fail(id, what + " is of class \"" + c->info->name + "\", not \"" + className + "\"");
        }
        return *c;
    }

    // The members must be exactly the class's own, in any order.
    static void expectMembers(const nrbf::ClassObject& c, std::int32_t id, const nrbf::ClassInfo& expected) {
        // Extra members are looked for before absent ones, so a misspelt name is reported as the
        // unknown one: "bod" in place of "body" gives an unknown member "bod", not a missing
        // "body".
        for (const auto& m : c.info->members) {
            bool known = false;
            for (const auto& e : expected.members) {
                known = known || e.name == m.name;
            }
            if (!known) {
                fail(id, "class \"" + expected.name + "\" has an unknown member \"" + m.name + "\"");
            }
        }
        for (const auto& e : expected.members) {
            if (!c.member(e.name)) {
                fail(id, "class \"" + expected.name + "\" lacks the member \"" + e.name + "\"");
            }
        }
    }

    // The type must match exactly and nothing is converted: an Int16 of 5 in "body" is refused,
    // although it would fit an Int32. The member must exist, which expectMembers() has checked by
    // then.
    template <class T> static T get(const nrbf::ClassObject& c, std::int32_t id, const char* name) {
        const nrbf::Value& v = *c.member(name);
        if (const T* x = std::get_if<T>(&v)) {
            return *x;
        }
        fail(id, std::string("member \"") + name + "\" of class \"" + c.info->name + "\" holds " +
                     describe(v) + ", not " + nameOf<T>());
    }

    // A string member; a null string reads as empty.
    std::string text(const nrbf::ClassObject& c, std::int32_t id, const char* name) {
        const nrbf::Value& v = *c.member(name);
        if (std::holds_alternative<nrbf::Null>(v)) {
            return {};
        }
        if (const auto* ref = std::get_if<nrbf::Reference>(&v)) {
            // An id that is not in the graph makes find() return null, and get_if on a null
            // pointer gives null as well, so a dangling reference ends in the failure below like
            // any other non-string.
            if (const auto* s = std::get_if<nrbf::StringObject>(g_.find(ref->id))) {
                if (owned_ && uses_[ref->id] == 1) {
                    return std::move(std::get<nrbf::StringObject>(owned_->objects.at(ref->id)).text);
                }
                return s->text;
            }
        }
        fail(id, std::string("member \"") + name + "\" of class \"" + c.info->name + "\" is not a string");
    }

    // Hands back the id without looking it up; the caller finds the object and checks its kind.
    // Unlike in text(), a null is a failure here, because a state cannot do without its roster or
    // its array.
    std::int32_t referenced(const nrbf::ClassObject& c, std::int32_t id, const char* name) {
        const nrbf::Value& v = *c.member(name);
        if (const auto* ref = std::get_if<nrbf::Reference>(&v)) {
            return ref->id;
        }
        fail(id, std::string("member \"") + name + "\" of class \"" + c.info->name + "\" holds " +
                     describe(v) + ", not an object");
    }

    // Copies pocHracov and the slots independently of each other. Whether they agree is left to
    // checkState(), which run() calls at the end.
    jHraci roster(const nrbf::ClassObject& root) {
        std::int32_t id = referenced(root, g_.rootId, "hraci");
        const nrbf::ClassObject& c = classAt(id, "jHraci", "member \"hraci\" of class \"stavHry\"");
        expectMembers(c, id, *jHraciInfo());
        jHraci r;
        r.pocHracov = get<std::int32_t>(c, id, "pocHracov");
        r.aktualHrac = get<std::int32_t>(c, id, "aktualHrac");
        r.mojIndex = get<std::int32_t>(c, id, "mojIndex");

        std::int32_t arrayRef = referenced(c, id, "hraci");
        const auto* array = std::get_if<nrbf::ArrayObject>(g_.find(arrayRef));
        // Both one-dimensional shapes are accepted, and slots are taken by their position among
        // the elements; a lower bound is not consulted.
        if (!array || array->lengths.size() != 1 ||
            (array->shape != nrbf::ArrayShape::Single && array->shape != nrbf::ArrayShape::SingleOffset)) {
            fail(arrayRef, "member \"hraci\" of class \"jHraci\" is not a one-dimensional array");
        }
        // The loop below uses the position in this array as the index into r.hraci, so the lengths
        // have to match before it starts. A shorter array is refused too, even if it holds all the
        // players.
        if (array->elements.size() != static_cast<std::size_t>(jHraci::maxPocHracov)) {
            fail(arrayRef, "the player array has " + std::to_string(array->elements.size()) + " slots, not " +
                               std::to_string(jHraci::maxPocHracov));
        }
        for (std::size_t i = 0; i < array->elements.size(); ++i) {
            const nrbf::Value& e = array->elements[i];
            // Nothing is assigned for a null slot. Gaps are not refused here: checkState() later
            // demands that the filled slots are exactly the first pocHracov.
            if (std::holds_alternative<nrbf::Null>(e)) {
                continue;
            }
            const auto* ref = std::get_if<nrbf::Reference>(&e);
            if (!ref) {
                fail(arrayRef, "slot " + std::to_string(i) + " of the player array holds " + describe(e));
            }
            r.hraci[i] = player(ref->id, i);
        }
        return r;
    }

    // The slot number serves only the error text. The name and type go through the constructor,
    // and the other six members are set one by one afterwards.
    Hrac player(std::int32_t id, std::size_t slot) {
        const nrbf::ClassObject& c =
            classAt(id, "Hrac", "slot " + std::to_string(slot) + " of the player array");
        expectMembers(c, id, *hracInfo());
        Hrac h(text(c, id, "meno"), get<std::int32_t>(c, id, "typHraca"));
        h.body = get<std::int32_t>(c, id, "body");
        h.maxPlatnyHod = get<std::int32_t>(c, id, "maxPlatnyHod");
        h.maxNeplatnyHod = get<std::int32_t>(c, id, "maxNeplatnyHod");
        h.pocHodov = get<std::int32_t>(c, id, "pocHodov");
        h.pocNulovychHodov = get<std::int32_t>(c, id, "pocNulovychHodov");
        h.pocBankrotov = get<std::int32_t>(c, id, "pocBankrotov");
        return h;
    }

    const nrbf::Graph& g_;
    // When set, it must point to the same graph as g_: text() finds a string through the const
    // reference and moves it out through this pointer.
    nrbf::Graph* owned_;
    // Stays empty when owned_ is null; text() tests owned_ first and then never looks in here.
    std::unordered_map<std::int32_t, int> uses_;
};

// Turns the mapper's exception into a return value, with an empty reason for success. `out` is
// assigned only after run() has finished, so a failure leaves it as it was, while a graph passed
// as `owned` may already have lost some strings. Exceptions of other types pass through.
MapFailure mapFailure(const nrbf::Graph& graph, stavHry& out, nrbf::Graph* owned = nullptr) {
    try {
        out = Mapper(graph, owned).run();
        return {0, {}};
    } catch (const MapFailure& f) {
        return f;
    }
}

// A float for an error line: "nan" and "inf" as such, anything else as the shortest text that reads back.
std::string describeFloat(float f) {
    // The shortest text of a float needs at most a sign, nine digits, a point and four characters
    // of exponent, 15 in all, so the buffer is ample. to_chars writes no terminating zero, hence
    // the string is built from the two ends.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

} // namespace

// Builds the objects flat, joined only by ids, so a Reference may name an object that is added
// later, as the state does with the roster. The state is not checked here; that happens when a
// graph is mapped back.
nrbf::Graph toGraph(const stavHry& s) {
    using nrbf::Reference;
    using nrbf::Value;
    nrbf::Graph g;
    g.rootId = stateId;
    g.objects.emplace(logId, nrbf::StringObject{s.logAutomatu});
    g.objects.emplace(
        stateId, nrbf::ClassObject{stavHryInfo(),
                                   {s.povolenyBankrot, s.bodovaHranica, s.prehravatZvuky,
                                    s.rychlostAutomatuSec, Reference{rosterId}, s.cisloKola, s.koniecHry,
                                    s.indexJazyka, Reference{logId}, s.pomTexty, s.Grafika, s.nalogovany}});
    const jHraci& r = s.hraci;
    g.objects.emplace(
        rosterId,
        nrbf::ClassObject{jHraciInfo(), {r.pocHracov, r.aktualHrac, Reference{arrayId}, r.mojIndex}});
    nrbf::ArrayObject array;
    array.shape = nrbf::ArrayShape::Single;
    array.lengths = {jHraci::maxPocHracov};
    array.elementType = classType("Hrac");
    for (std::size_t i = 0; i < r.hraci.size(); ++i) {
        const auto& slot = r.hraci[i];
        if (!slot) {
            // An empty slot still takes its place, because roster() accepts only an array of full
            // length. Three players in ten slots give three references followed by seven nulls.
            array.elements.push_back(nrbf::Null{});
            continue;
        }
        auto playerId = firstPlayerId + static_cast<std::int32_t>(i);
        auto nameId = firstNameId + static_cast<std::int32_t>(i);
        const Hrac& h = *slot;
        array.elements.push_back(Reference{playerId});
        // Each player gets a string object of his own, even when two names are equal.
        g.objects.emplace(nameId, nrbf::StringObject{h.meno});
        g.objects.emplace(playerId,
                          nrbf::ClassObject{hracInfo(),
                                            {Reference{nameId}, h.body, h.maxPlatnyHod, h.maxNeplatnyHod,
                                             h.pocHodov, h.pocNulovychHodov, h.pocBankrotov, h.typHraca}});
    }
    g.objects.emplace(arrayId, std::move(array));
    return g;
}

// Returns the first problem it meets, and the order matters: the count is bounded first, then the
// slots are matched to it, and only then are the players dereferenced.
std::optional<std::string> checkState(const stavHry& s) {
    const jHraci& r = s.hraci;
    if (r.pocHracov < 0 || r.pocHracov > jHraci::maxPocHracov) {
        return "pocHracov " + std::to_string(r.pocHracov) + " is outside 0 to " +
               std::to_string(jHraci::maxPocHracov);
    }
    for (std::int32_t i = 0; i < jHraci::maxPocHracov; ++i) {
        bool filled = r.hraci[static_cast<std::size_t>(i)].has_value();
        // With pocHracov 3, slots 0 to 2 must be filled and the rest empty. A gap and a surplus
        // player both fail, and the text tells which of the two it is.
        if (filled != (i < r.pocHracov)) {
            return "slot " + std::to_string(i) + " of the player array is " + (filled ? "filled" : "empty") +
                   " but pocHracov is " + std::to_string(r.pocHracov);
        }
    }
    // The max keeps 0 valid for an empty roster, where pocHracov - 1 would be -1. With three
    // players the range is 0 to 2.
    if (r.aktualHrac < 0 || r.aktualHrac > std::max(r.pocHracov - 1, 0)) {
        return "aktualHrac " + std::to_string(r.aktualHrac) + " is not a player of the roster";
    }
    // With an empty roster only -1 passes, since 0 is already not below pocHracov.
    if (r.mojIndex < -1 || r.mojIndex >= r.pocHracov) {
        return "mojIndex " + std::to_string(r.mojIndex) + " is neither -1 nor a player of the roster";
    }
    if (s.indexJazyka < 0 || s.indexJazyka > 3) {
        return "indexJazyka " + std::to_string(s.indexJazyka) + " is not one of the four languages";
    }
    for (std::int32_t i = 0; i < r.pocHracov; ++i) {
        // The optional can be dereferenced without a test because the slot check above has
        // returned unless every slot below pocHracov is filled.
        const Hrac& h = *r.hraci[static_cast<std::size_t>(i)];
        std::string player = " of player " + std::to_string(i);
        if (h.typHraca != 0 && h.typHraca != 1) {
            // Any other type would leave the table waiting for a move that no one makes.
            return "typHraca " + std::to_string(h.typHraca) + player +
                   " is neither 0 (a person) nor 1 (the computer)";
        }
        const std::pair<const char*, std::int32_t> counters[] = {
            {"body", h.body},
            {"maxPlatnyHod", h.maxPlatnyHod},
            {"maxNeplatnyHod", h.maxNeplatnyHod},
            {"pocHodov", h.pocHodov},
            {"pocNulovychHodov", h.pocNulovychHodov},
            {"pocBankrotov", h.pocBankrotov},
        };
        for (const auto& [name, value] : counters) {
            if (value < 0) {
                return std::string(name) + " " + std::to_string(value) + player + " is negative";
            }
        }
    }
    if (s.cisloKola < 1 || s.cisloKola > stavHry::maxCisloKola) {
        return "cisloKola " + std::to_string(s.cisloKola) + " is outside 1 to " +
               std::to_string(stavHry::maxCisloKola);
    }
    if (s.bodovaHranica < 1) {
        return "bodovaHranica " + std::to_string(s.bodovaHranica) + " is below 1";
    }
    // The settings' sliders store 0 to 6 seconds and the qualities 0 to 2; NaN fails both comparisons.
    if (!(s.rychlostAutomatuSec >= 0.0f && s.rychlostAutomatuSec <= 6.0f)) {
        return "rychlostAutomatuSec " + describeFloat(s.rychlostAutomatuSec) + " is outside 0 to 6 seconds";
    }
    if (!(s.Grafika >= 0.0f && s.Grafika <= 2.0f)) {
        return "Grafika " + describeFloat(s.Grafika) + " is outside 0 to 2";
    }
    return std::nullopt;
}

// Passes no `owned` graph, so strings are copied and the caller's graph stays whole.
nrbf::Result<stavHry> fromGraph(const nrbf::Graph& graph) {
    stavHry s;
    MapFailure f = mapFailure(graph, s);
    if (!f.reason.empty()) {
        return nrbf::Error{0, f.reason};
    }
    return s;
}

std::string encodeState(const stavHry& state) {
    auto bytes = nrbf::writeGraph(toGraph(state));
    // The graph above is well formed by construction; a failure here is a programming error.
    return bytes ? std::move(bytes.value()) : std::string();
}

nrbf::ReadLimits saveReadLimits(std::size_t size) {
    nrbf::ReadLimits limits;
    // A state is a graph of at most 24 objects (the state, the roster, its array, the log, ten players and
    // their names) with about a hundred values; the rest leaves room for other arrangements of it.
    limits.maxObjects = 256;
    // A full state has 12 values in the state object, 4 in the roster, 10 array elements and 8 for
    // each of ten players, 106 in all.
    limits.maxValues = 4096;
    // The log is nearly all of a file and is read once; repairing damaged UTF-8 in it may lengthen it.
    limits.maxDecodedBytes = 2 * size + (std::size_t{1} << 20);
    return limits;
}

// Reads the graph once and maps it. Bytes that are not a well-formed graph return the reader's own
// error with its offset; a graph that does not map to a state names only an object id, and finding
// its offset takes a second read.
nrbf::Result<stavHry> decodeState(std::string_view bytes) {
    nrbf::ReadOptions options;
    options.limits = saveReadLimits(bytes.size());
    // Declared outside the block so that the id and the reason outlive the graph.
    MapFailure f;
    {
        auto graph = nrbf::readGraph(bytes, options);
        if (!graph) {
            return graph.error();
        }
        stavHry s;
        // The graph is both the source and the one to take from, so a long log is moved rather
        // than held twice. The graph may be left without some strings, which does no harm: the
        // second read starts again from the bytes.
        f = mapFailure(graph.value(), s, &graph.value());
        if (f.reason.empty()) {
            return s;
        }
    } // the graph goes before it is read a second time
    // Only on this rare path: read again with a trace to point at the object at fault.
    std::vector<nrbf::RecordEntry> trace;
    options.trace = &trace;
    (void)nrbf::readGraph(bytes, options);
    // Remains 0 when no record in the trace matches the id, as for a reference to an object that
    // does not exist.
    std::size_t offset = 0;
    for (const auto& r : trace) {
        // The stream header carries the id of the root and a MemberReference the id of its target,
        // so either could match ahead of the object itself; a library's id does not denote an
        // object. The first remaining match is the record that defines the object.
        if (r.id == f.objectId && r.type != nrbf::RecordType::MemberReference &&
            r.type != nrbf::RecordType::SerializedStreamHeader && r.type != nrbf::RecordType::BinaryLibrary) {
            offset = r.offset;
            break;
        }
    }
    return nrbf::Error{offset, f.reason};
}

} // namespace model
