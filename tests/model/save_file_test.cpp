/*
 * Tests the save file at two levels: the mapping between a game state and NRBF bytes in memory,
 * and the handling of the file in a folder. The mapping tests turn a state into a graph, alter it,
 * write it out and decode it, which yields well-formed bytes with the wrong content. The disk
 * tests work in a temporary folder of their own and check both the returned result and the names
 * left behind. Many expected ids, offsets and messages depend on the sample states and on the
 * order in which the writer numbers its objects, so a change to either moves them.
 */
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "model/save_file.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace nrbf = engine::nrbf;
using model_test::TempFolder;

TEST(SaveFile, SampleStatesRoundTrip) {
    for (const auto& [name, state] : model_test::sampleStates()) {
        auto back = model::decodeState(model::encodeState(state));
        ASSERT_TRUE(back.ok()) << name << ": " << back.error().reason;
        EXPECT_TRUE(back.value() == state) << name;
    }
}

// Round trips alone would accept any order that the reader understands; this pins the exact
// sequence of records.
TEST(SaveFile, ThreePlayersAreWrittenInTheRecordOrderOfTheFormat) {
    std::string bytes = model::encodeState(model_test::threePlayers());
    std::vector<nrbf::RecordEntry> trace;
    nrbf::ReadOptions options;
    // With a trace set, the reader notes the type, id and offset of the records it passes.
    options.trace = &trace;
    ASSERT_TRUE(nrbf::readGraph(bytes, options).ok());
    using R = nrbf::RecordType;
    // The number is the record's own id, or the id pointed at for a reference. The root is 1, the
    // library 2, the roster 3, the log 4, the array 5, the players 6 to 8 and their names 9 to 11.
    // The second and third player are ClassWithId records, which reuse the layout that the first
    // one spelled out.
    std::vector<std::pair<R, std::int32_t>> expected = {
        {R::SerializedStreamHeader, 1},
        {R::BinaryLibrary, 2},
        {R::ClassWithMembersAndTypes, 1}, // stavHry
        {R::MemberReference, 3},          //   hraci
        {R::BinaryObjectString, 4},       //   logAutomatu
        {R::ClassWithMembersAndTypes, 3}, // jHraci
        {R::MemberReference, 5},          //   hraci
        {R::BinaryArray, 5},
        {R::MemberReference, 6},
        {R::MemberReference, 7},
        {R::MemberReference, 8},
        {R::ObjectNullMultiple256, 0},    // the seven empty slots
        {R::ClassWithMembersAndTypes, 6}, // the first player in full
        {R::BinaryObjectString, 9},
        {R::ClassWithId, 7},
        {R::BinaryObjectString, 10},
        {R::ClassWithId, 8},
        {R::BinaryObjectString, 11},
        {R::MessageEnd, 0},
    };
    std::vector<std::pair<R, std::int32_t>> actual;
    for (const auto& r : trace) {
        actual.push_back({r.type, r.id});
    }
    EXPECT_EQ(actual, expected);
    EXPECT_NE(bytes.find("Tambrel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
              std::string::npos);
    EXPECT_NE(bytes.find("Hrac[]"), std::string::npos);
}

TEST(SaveFile, NineEmptySlotsAndOneEmptySlotUseTheirNullRecords) {
    stavHry one;
    one.hraci.pridajHraca("solo", 0);
    stavHry nine = model_test::tenPlayers();
    // tenPlayers() has slot 9 as its current player. Once that slot is emptied, the count must
    // drop to 9 and the current index must move to a player who is still there, or the state would
    // contradict itself.
    nine.hraci.hraci[9].reset();
    nine.hraci.pocHracov = 9;
    nine.hraci.aktualHrac = 0;
    // One player leaves 10 - 1 = 9 empty slots, a run that takes a single counted record; nine
    // players leave one slot, which takes the plain null record.
    for (auto [state, type] : {std::pair{one, nrbf::RecordType::ObjectNullMultiple256},
                               std::pair{nine, nrbf::RecordType::ObjectNull}}) {
        std::vector<nrbf::RecordEntry> trace;
        nrbf::ReadOptions options;
        options.trace = &trace;
        ASSERT_TRUE(nrbf::readGraph(model::encodeState(state), options).ok());
        int nulls = 0;
        for (const auto& r : trace) {
            // The comparison adds 1 for each null record, not for each empty slot, so nine slots
            // written as nine separate nulls would fail the check for 1.
            nulls +=
                r.type == nrbf::RecordType::ObjectNull || r.type == nrbf::RecordType::ObjectNullMultiple256;
            if (r.type == nrbf::RecordType::ObjectNull || r.type == nrbf::RecordType::ObjectNullMultiple256) {
                EXPECT_EQ(r.type, type);
            }
        }
        EXPECT_EQ(nulls, 1);
    }
}

// Rewrites every class of a state's graph, then writes and maps it again.
template <class F> nrbf::Result<stavHry> reencoded(const stavHry& state, F change) {
    // The change works on the graph, before any bytes exist, so lengths and ids in the output stay
    // consistent and the decoder meets just the intended difference.
    nrbf::Graph g = model::toGraph(state);
    for (auto& [id, object] : g.objects) {
        change(id, object);
    }
    auto bytes = nrbf::writeGraph(g);
    // A write error is passed on as the result, so a caller that compares the reason can tell it
    // from a refusal by the decoder.
    if (!bytes) {
        return bytes.error();
    }
    return model::decodeState(bytes.value());
}

// Runs `f` on an object if it is a class instance; strings and arrays pass through unchanged. The
// member list and the values run in parallel, so `f` must keep them the same length and in the
// same order.
void forClasses(nrbf::Object& o, const std::function<void(nrbf::ClassInfo&, std::vector<nrbf::Value>&)>& f) {
    if (auto* c = std::get_if<nrbf::ClassObject>(&o)) {
        // The layout is copied, edited and then swapped in, so whatever else holds the old pointer
        // keeps its layout as it was.
        auto info = std::make_shared<nrbf::ClassInfo>(*c->info);
        f(*info, c->values);
        c->info = info;
    }
}

// Each variant must load as the very same state, so the decoder may not depend on library names,
// member order, or the declared element type of the array.
TEST(SaveFile, OtherArrangementsOfTheSameGraphLoad) {
    const stavHry state = model_test::threePlayers();
    struct Variant {
        const char* name;
        std::function<void(std::int32_t, nrbf::Object&)> change;
    };
    std::vector<Variant> variants = {
        {"another library name",
         [](std::int32_t, nrbf::Object& o) {
             forClasses(o, [](nrbf::ClassInfo& info, auto&) {
                 info.library = "Other.Build, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
             });
             // The library is also named in the array's element type, so it is changed there as
             // well as in the classes.
             if (auto* a = std::get_if<nrbf::ArrayObject>(&o)) {
                 a->elementType.library = "Other.Build";
             }
         }},
        {"members without types",
         [](std::int32_t, nrbf::Object& o) {
             forClasses(o, [](nrbf::ClassInfo& info, auto&) { info.hasTypes = false; });
         }},
        {"members in reverse order",
         [](std::int32_t, nrbf::Object& o) {
             forClasses(o, [](nrbf::ClassInfo& info, std::vector<nrbf::Value>& values) {
                 // Value i belongs to member i, so both lists are reversed together. The load then
                 // succeeds only if members are found by name and not by position.
                 std::reverse(info.members.begin(), info.members.end());
                 std::reverse(values.begin(), values.end());
             });
         }},
        {"players as an object array",
         [](std::int32_t, nrbf::Object& o) {
             if (auto* a = std::get_if<nrbf::ArrayObject>(&o)) {
                 // The array no longer declares that it holds Hrac objects; what the slots refer
                 // to has to decide.
                 a->elementType = {nrbf::BinaryType::Object, {}, {}, {}};
             }
         }},
    };
    for (const auto& v : variants) {
        auto back = reencoded(state, v.change);
        ASSERT_TRUE(back.ok()) << v.name << ": " << back.error().reason;
        EXPECT_TRUE(back.value() == state) << v.name;
    }

    // A null string is a valid graph of these classes; it reads as empty.
    auto nullLog = reencoded(state, [](std::int32_t id, nrbf::Object& o) {
        // Object 1 is the root, the one that holds the log.
        if (id == 1) {
            forClasses(o, [](nrbf::ClassInfo& info, std::vector<nrbf::Value>& values) {
                for (std::size_t i = 0; i < info.members.size(); ++i) {
                    if (info.members[i].name == "logAutomatu") {
                        values[i] = nrbf::Null{};
                    }
                }
            });
        }
    });
    ASSERT_TRUE(nullLog.ok()) << nullLog.error().reason;
    EXPECT_EQ(nullLog.value().logAutomatu, "");
}

// Sets the member in whichever class object has one of that name. Called for a whole graph, it
// therefore changes all three players at once, and "hraci" matches both the state's roster and the
// roster's array.
void setMember(nrbf::Object& o, const char* name, nrbf::Value v) {
    forClasses(o, [&](nrbf::ClassInfo& info, std::vector<nrbf::Value>& values) {
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            if (info.members[i].name == name) {
                // A primitive's declared type must follow its new value: giving bodovaHranica 1.0f
                // also makes it a Single. The bytes then agree with themselves, and it is the
                // mapping to a game state that has to refuse them. Strings and objects keep their
                // declared type.
                if (info.members[i].type.binary == nrbf::BinaryType::Primitive) {
                    info.members[i].type.primitive = nrbf::primitiveTypeOf(v);
                }
                values[i] = v;
            }
        }
    });
}

// Each change is run on every object of the graph, so a case meant for one object tests the id
// first. Values set through setMember() land in all the players, and the messages name player 0
// because it is the first to be refused.
TEST(SaveFile, GraphsThatAreNotAGameStateAreRefused) {
    const stavHry state = model_test::threePlayers();
    struct Case {
        const char* name;
        std::function<void(std::int32_t, nrbf::Object&)> change;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"another root class",
         [](std::int32_t id, nrbf::Object& o) {
             if (id == 1) {
                 forClasses(o, [](nrbf::ClassInfo& info, auto&) { info.name = "gameState"; });
             }
         },
         "the root object is of class \"gameState\", not \"stavHry\""},
        {"Single where an Int32 belongs",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "bodovaHranica", 1.0f); },
         "member \"bodovaHranica\" of class \"stavHry\" holds a Single, not an Int32"},
        {"Int64 where an Int32 belongs",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "pocHodov", std::int64_t{3}); },
         "member \"pocHodov\" of class \"Hrac\" holds an Int64, not an Int32"},
        {"Int32 where a Boolean belongs",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "koniecHry", std::int32_t{1}); },
         "holds an Int32, not a Boolean"},
        {"a name that is not a string",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "meno", nrbf::Reference{1}); },
         "member \"meno\" of class \"Hrac\" is not a string"},
        {"null roster", [](std::int32_t, nrbf::Object& o) { setMember(o, "hraci", nrbf::Null{}); },
         "member \"hraci\" of class \"stavHry\" holds null, not an object"},
        {"missing member",
         [](std::int32_t id, nrbf::Object& o) {
             // Here the roster is object 2, although the trace test shows it as 3: in the written
             // bytes 2 is taken by the library. Ids cannot be carried over from one to the other.
             if (id == 2) {
                 forClasses(o, [](nrbf::ClassInfo& info, std::vector<nrbf::Value>& values) {
                     // mojIndex is the roster's last member; its value has to go with it to keep
                     // the two lists in step.
                     info.members.pop_back();
                     values.pop_back();
                 });
             }
         },
         "class \"jHraci\" lacks the member \"mojIndex\""},
        {"unknown member",
         [](std::int32_t id, nrbf::Object& o) {
             if (id == 1) {
                 forClasses(o, [](nrbf::ClassInfo& info, std::vector<nrbf::Value>& values) {
                     info.members.push_back(
                         {"extra", {nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, {}}});
                     values.push_back(std::int32_t{0});
                 });
             }
         },
         "class \"stavHry\" has an unknown member \"extra\""},
        {"eleven slots",
         [](std::int32_t, nrbf::Object& o) {
             if (auto* a = std::get_if<nrbf::ArrayObject>(&o)) {
                 // The length and the element list change together, so the array is well formed
                 // and only its size is wrong for a roster.
                 a->lengths = {11};
                 a->elements.push_back(nrbf::Null{});
             }
         },
         "the player array has 11 slots, not 10"},
        {"a string in a player slot",
         [](std::int32_t, nrbf::Object& o) {
             if (auto* a = std::get_if<nrbf::ArrayObject>(&o)) {
                 a->elements[1] = nrbf::Reference{4};
             }
         },
         "slot 1 of the player array is not an object of class \"Hrac\""},
        {"more players counted than present",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "pocHracov", std::int32_t{4}); },
         "slot 3 of the player array is empty but pocHracov is 4"},
        {"current player outside the roster",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "aktualHrac", std::int32_t{3}); },
         "aktualHrac 3 is not a player of the roster"},
        {"unknown language",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "indexJazyka", std::int32_t{4}); },
         "indexJazyka 4 is not one of the four languages"},
        // Values outside what the game can hold: each would load, then stall or overflow a game.
        {"player type 8", [](std::int32_t, nrbf::Object& o) { setMember(o, "typHraca", std::int32_t{8}); },
         "typHraca 8 of player 0 is neither 0 (a person) nor 1 (the computer)"},
        {"negative points", [](std::int32_t, nrbf::Object& o) { setMember(o, "body", std::int32_t{-1}); },
         "body -1 of player 0 is negative"},
        {"negative counter",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "pocBankrotov", std::int32_t{-5}); },
         "pocBankrotov -5 of player 0 is negative"},
        {"the last round an int holds",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "cisloKola", std::int32_t{2147483647}); },
         "cisloKola 2147483647 is outside 1 to 1000000000"},
        {"round 0", [](std::int32_t, nrbf::Object& o) { setMember(o, "cisloKola", std::int32_t{0}); },
         "cisloKola 0 is outside"},
        {"points limit 0",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "bodovaHranica", std::int32_t{0}); },
         "bodovaHranica 0 is below 1"},
        {"NaN pace",
         [](std::int32_t, nrbf::Object& o) {
             // NaN compares false with everything, so a check that merely asks "below 0 or above
             // 6" would let it through.
             setMember(o, "rychlostAutomatuSec", std::numeric_limits<float>::quiet_NaN());
         },
         "rychlostAutomatuSec nan is outside 0 to 6 seconds"},
        {"infinite pace",
         [](std::int32_t, nrbf::Object& o) {
             setMember(o, "rychlostAutomatuSec", std::numeric_limits<float>::infinity());
         },
         "rychlostAutomatuSec inf is outside"},
        {"pace of 7 seconds",
         [](std::int32_t, nrbf::Object& o) { setMember(o, "rychlostAutomatuSec", 7.0f); },
         "rychlostAutomatuSec 7 is outside"},
        {"NaN graphics",
         [](std::int32_t, nrbf::Object& o) {
             // The sign is part of the expected message, which prints this value as -nan.
             setMember(o, "Grafika", -std::numeric_limits<float>::quiet_NaN());
         },
         "Grafika -nan is outside 0 to 2"},
        {"graphics quality 3", [](std::int32_t, nrbf::Object& o) { setMember(o, "Grafika", 3.0f); },
         "Grafika 3 is outside 0 to 2"},
    };
    for (const auto& c : cases) {
        auto back = reencoded(state, c.change);
        ASSERT_FALSE(back.ok()) << c.name;
        // The reason is searched for as a part of the message, so several cases give just its
        // telling piece.
        EXPECT_NE(back.error().reason.find(c.reason), std::string::npos)
            << c.name << ": " << back.error().reason;
    }
}

TEST(SaveFile, MappingErrorsPointAtTheObjectRecord) {
    nrbf::Graph g = model::toGraph(model_test::threePlayers());
    for (auto& [id, o] : g.objects) {
        // All three players get the wrong type, and the first one must be reported.
        setMember(o, "typHraca", 1.5f);
    }
    std::string bytes = nrbf::writeGraph(g).value();
    std::vector<nrbf::RecordEntry> trace;
    nrbf::ReadOptions options;
    options.trace = &trace;
    ASSERT_TRUE(nrbf::readGraph(bytes, options).ok());
    std::size_t firstPlayer = 0;
    for (const auto& r : trace) {
        // Only the first player has a full class record, and 6 is its id in the written bytes; the
        // other two are ClassWithId records.
        if (r.type == nrbf::RecordType::ClassWithMembersAndTypes && r.id == 6) {
            firstPlayer = r.offset;
        }
    }
    auto back = model::decodeState(bytes);
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error().offset, firstPlayer);
    // If the loop had found no record, firstPlayer would still be 0 and could match an error at
    // offset 0 by accident.
    EXPECT_NE(firstPlayer, 0u);
}

TEST(SaveFile, DamagedBytesNeverCrashAndTruncationIsAlwaysAnError) {
    const std::string bytes = model::encodeState(model_test::threePlayers());
    // The lengths run from 0 to one byte short of the whole, so each prefix lacks something. The
    // error's offset must also stay within the bytes that were given.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        auto back = model::decodeState(std::string_view(bytes).substr(0, n));
        ASSERT_FALSE(back.ok()) << "truncated to " << n;
        EXPECT_LE(back.error().offset, n);
    }
    int refused = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all eight, giving three damaged
        // copies for each byte.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ mask);
            auto back = model::decodeState(damaged);
            if (back.ok()) {
                // Some damage cannot be noticed, such as another letter in a name. What decodes
                // all the same must still pass checkState(), so that no value out of range gets
                // into a game.
                EXPECT_FALSE(model::checkState(back.value())) << "byte " << i;
            } else {
                ++refused;
                EXPECT_FALSE(back.error().reason.empty());
            }
        }
    }
    // Without this the loop would also pass for a decoder that accepted every damaged copy.
    EXPECT_GT(refused, 0);
}

TEST(SaveFileOnDisk, WritesAtomicallyAndReadsBack) {
    TempFolder dir;
    auto file = dir / model::saveFileName;
    ASSERT_FALSE(model::writeStateFile(file, model_test::tenPlayers()));
    // The second save goes over an existing file, which covers replacement as well as creation.
    ASSERT_FALSE(model::writeStateFile(file, model_test::threePlayers()));
    auto read = model::readStateFile(file);
    ASSERT_TRUE(read.state) << read.error;
    EXPECT_TRUE(*read.state == model_test::threePlayers());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file is left";
}

// Files written while it lives stop at `bytes` (writes past it fail with EFBIG), which holds for root too.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so keep the object's scope to the one write that
    // should fail.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ ends the process by default. It is ignored before the limit drops, so that a
        // write past the limit returns an error instead.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // The signal's old handling returns last, once the low limit is gone.
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order; sorting makes the result comparable with a sorted
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveFileOnDisk, AFailedSaveLeavesThePreviousFileIntact) {
    TempFolder dir;
    auto file = dir / model::saveFileName;
    ASSERT_FALSE(model::writeStateFile(file, model_test::threePlayers()));
    const std::string before = model_test::readBytes(file);
    std::optional<std::string> problem;
    {
        // 4096 bytes are far fewer than the log of 64 << 10 = 65536, so the save fails partway.
        // The inner block lifts the limit before the checks run, which may need to write output
        // themselves.
        FileSizeLimit limit(4096);
        problem = model::writeStateFile(file, model_test::bigLog(64 << 10));
    }
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(file.string()), std::string::npos) << *problem;
    // The comparison is byte by byte, so even a partly overwritten file would be caught.
    EXPECT_EQ(model_test::readBytes(file), before);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{model::saveFileName})
        << "no temporary file is left";
}

TEST(SaveFileOnDisk, WhatIsPlantedAtATemporaryNameIsNeitherFollowedNorReused) {
    // The plain ".tmp" name without a pid or random part, which anybody can foresee and occupy.
    const std::string fixedName = std::string(model::saveFileName) + ".tmp";
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> plant;
    };
    std::vector<Case> cases = {
        {"a link to another file",
         [&](const TempFolder& dir) { std::filesystem::create_symlink(dir / "victim", dir / fixedName); }},
        {"a dangling link",
         [&](const TempFolder& dir) { std::filesystem::create_symlink(dir / "nowhere", dir / fixedName); }},
        {"a folder", [&](const TempFolder& dir) { std::filesystem::create_directory(dir / fixedName); }},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        auto file = dir / model::saveFileName;
        model_test::writeBytes(dir / "victim", "not a save");
        c.plant(dir);
        // The first save creates the file and the second replaces it, both with the planted entry
        // still in place.
        for (const stavHry& state : {model_test::threePlayers(), model_test::tenPlayers()}) {
            auto problem = model::writeStateFile(file, state);
            ASSERT_FALSE(problem) << c.name << ": " << *problem;
            auto read = model::readStateFile(file);
            ASSERT_TRUE(read.state) << c.name << ": " << read.error;
            EXPECT_TRUE(*read.state == state) << c.name;
        }
        // A save that opened the planted link for writing would have changed this file through it.
        EXPECT_EQ(model_test::readBytes(dir / "victim"), "not a save") << c.name;
        // symlink_status does not follow links, so this shows that the save is itself a regular
        // file and not a link renamed into place. Its permissions must be read and write for the
        // owner and nothing for others.
        auto status = std::filesystem::symlink_status(file);
        EXPECT_EQ(status.type(), std::filesystem::file_type::regular) << c.name;
        EXPECT_EQ(status.permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << c.name;
        // The status is taken from the entry itself, because exists() on the path would follow the
        // dangling link and report that nothing is there.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / fixedName))) << c.name;
        EXPECT_EQ(namesIn(dir.path()).size(), 3u) << c.name << ": the save, the victim and the planted name";
    }
}

// A pid that no process has: a child that has exited and been waited for.
pid_t deadPid() {
    // The child leaves through _exit, which skips exit handlers and does not flush output buffers
    // inherited from the test. The wait matters too: an exited child keeps its pid until it has
    // been waited for.
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(SaveFileOnDisk, TheLoadRemovesLeftoverTemporaryFilesOfDeadSavesOnly) {
    TempFolder dir;
    const std::string base = model::saveFileName;
    // Temporary names are the save's name, ".tmp.", a pid, a dot and sixteen hex digits; the
    // entries below vary one part at a time.
    const std::string hex = ".0123456789abcdef";
    const std::string dead = base + ".tmp." + std::to_string(deadPid()) + hex;
    const std::string own = base + ".tmp." + std::to_string(::getpid()) + hex;
    const std::string alive = base + ".tmp." + std::to_string(::getppid()) + hex; // a save going on now
    // Each call makes a child of its own, and the differing hex parts keep the names distinct even
    // if a pid were handed out again.
    const std::string deadLink = base + ".tmp." + std::to_string(deadPid()) + ".fedcba9876543210";
    const std::string deadFolder = base + ".tmp." + std::to_string(deadPid()) + ".00000000000000ff";
    ASSERT_FALSE(model::writeStateFile(dir / base, model_test::threePlayers()));
    for (const auto& name :
         {dead, own, alive, base + ".tmp", base + ".tmpx", base + ".tmp.12x.0123456789abcdef",
          std::string("other.dat.tmp.1.0123456789abcdef")}) {
        model_test::writeBytes(dir / name, "partial");
    }
    model_test::writeBytes(dir / "victim", "keep");
    // The link and the folder carry well-formed names with dead pids, yet they must stay: only
    // regular files are cleared away.
    std::filesystem::create_symlink(dir / "victim", dir / deadLink);
    std::filesystem::create_directory(dir / deadFolder);

    auto loaded = model::loadFromFolder(dir.path());
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_TRUE(loaded.fromFile);
    // Three names are gone: the dead process's file, the one with this process's own pid, and the
    // plain ".tmp". Those that stay belong to a living process, do not fit the pattern, belong to
    // another file or are not regular files.
    std::vector<std::string> expected = {
        base,     alive,      base + ".tmp.12x.0123456789abcdef", base + ".tmpx",
        deadLink, deadFolder, "other.dat.tmp.1.0123456789abcdef", "victim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(model_test::readBytes(dir / "victim"), "keep");
}

TEST(SaveFileOnDisk, FirstRunGivesTheDefaultsSilently) {
    TempFolder dir;
    auto loaded = model::loadFromFolder(dir.path());
    // A missing file is the normal first start and not an error, so nothing may be reported.
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_FALSE(loaded.fromFile);
    EXPECT_TRUE(loaded.state == stavHry());
}

TEST(SaveFileOnDisk, TheObsoleteFileIsDeletedUnread) {
    // The obsolete file must go whether or not a current save lies beside it, and its content must
    // not reach the state in either case.
    for (bool current : {false, true}) {
        TempFolder dir;
        model_test::writeBytes(dir / model::obsoleteSaveFileName, "old format");
        if (current) {
            ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, model_test::threePlayers()));
        }
        auto loaded = model::loadFromFolder(dir.path());
        EXPECT_TRUE(loaded.errors.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / model::obsoleteSaveFileName));
        EXPECT_EQ(loaded.fromFile, current);
        EXPECT_TRUE(loaded.state == (current ? model_test::threePlayers() : stavHry()));
    }
}

TEST(SaveFileOnDisk, AnUnreadableFileIsReportedOnceKeptAsideAndReplacedByDefaults) {
    const std::string good = model::encodeState(model_test::threePlayers());
    std::string flipped = good;
    // The header takes 17 bytes, so index 17 is the first byte after it: 12 ^ 0xFF = 243, the
    // number in the expected message.
    flipped[17] = static_cast<char>(flipped[17] ^ 0xFF); // the library record's type byte
    std::string wrongRoot = good;
    // The replacement has seven characters like the original, so the length stored before the
    // string stays right and the name itself is what gets refused.
    wrongRoot.replace(wrongRoot.find("stavHry"), 7, "stavHrz");
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string newlineRoot = good;
    // Again seven characters, one of them a line break. The message must show it as "?", or one
    // error would spread over two lines of the log.
    newlineRoot.replace(newlineRoot.find("stavHry"), 7, "stav\nHr");
    // Some reasons hold numbers that come from the encoded sample, such as the 9 bytes that remain
    // after the cut in half; they change with threePlayers().
    std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), "exceeds the 9 bytes that remain"},
        {"a line break in a class name", newlineRoot, "of class \"stav?Hr\", not \"stavHry\""},
        {"flipped byte", flipped, "offset 17: unknown record type 243"},
        {"another root class", wrongRoot, "of class \"stavHrz\", not \"stavHry\""},
        {"not NRBF at all", "PK\x03\x04 zip", "does not start with a serialization header"},
        {"empty", "", "unexpected end of data"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        auto file = dir / model::saveFileName;
        model_test::writeBytes(file, c.bytes);
        auto loaded = model::loadFromFolder(dir.path());
        ASSERT_EQ(loaded.errors.size(), 1u) << c.name;
        const std::string& line = loaded.errors[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("stavhry18.dat.bad"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(loaded.state == stavHry()) << c.name;
        // The file has been moved and not copied, so its name is free for the next save, while the
        // old bytes live on under the .bad name.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(model_test::readBytes(dir / "stavhry18.dat.bad"), c.bytes) << c.name;
    }
}

TEST(SaveFileOnDisk, AValueOutsideItsDomainMakesTheFileDamaged) {
    TempFolder dir;
    stavHry state = model_test::threePlayers();
    // The field is set directly, and encodeState() writes it as it stands; the refusal comes on
    // loading.
    state.hraci.getHrac(1).typHraca = 8;
    model_test::writeBytes(dir / model::saveFileName, model::encodeState(state));
    auto loaded = model::loadFromFolder(dir.path());
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("typHraca 8 of player 1"), std::string::npos) << loaded.errors[0];
    EXPECT_TRUE(loaded.state == stavHry());
    // The damaged file has already been set aside, so a new save would overwrite nothing.
    EXPECT_FALSE(loaded.mustNotOverwrite);
    EXPECT_TRUE(std::filesystem::exists(dir / "stavhry18.dat.bad"));
}

TEST(SaveFileOnDisk, AFileThatCannotBeReadIsLeftInPlaceAndNotToBeOverwritten) {
    TempFolder dir;
    auto file = dir / model::saveFileName;
    // A folder at the name: it exists, but reading it fails (EISDIR) like a file one may not read.
    std::filesystem::create_directories(file / "inside");
    auto loaded = model::loadFromFolder(dir.path());
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find(file.string()), std::string::npos) << loaded.errors[0];
    EXPECT_NE(loaded.errors[0].find("left as it is"), std::string::npos) << loaded.errors[0];
    // Failing to read a file says nothing about its content, which may be a good save. Unlike a
    // damaged file it is not renamed, and the flag tells the caller not to save over it.
    EXPECT_TRUE(loaded.mustNotOverwrite);
    EXPECT_FALSE(loaded.fromFile);
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "stavhry18.dat.bad"));
}

TEST(SaveFileOnDisk, AFloodOfEmptyStringsIsRefusedAtTheObjectLimit) {
    // What a crafted file of 6-byte records looks like; at 20 MB it took 1.5 GB before the limit.
    std::string flood("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17);
    // Two megabytes in records of 6 bytes make 2097152 / 6 = 349525 strings, far past the limit of
    // 256.
    const std::size_t records = (2 << 20) / 6;
    flood.reserve(flood.size() + records * 6 + 1);
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(records); ++id) {
        // One record is the type byte 6, a four-byte id and a length of zero: 1 + 4 + 1 = 6 bytes.
        // The id is copied straight from memory, which gives the format's byte order on a
        // little-endian machine.
        flood += '\x06';
        flood.append(reinterpret_cast<const char*>(&id), 4);
        flood += '\x00';
    }
    flood += '\x0b';
    auto back = model::decodeState(flood);
    ASSERT_FALSE(back.ok());
    EXPECT_NE(back.error().reason.find("more than 256 objects"), std::string::npos) << back.error().reason;
    // After the 17 header bytes, 256 records end at 17 + 1536 = 1553, where the 257th begins.
    // Stopping there shows that the rest of the flood is not turned into objects first.
    EXPECT_EQ(back.error().offset, 17u + 256 * 6) << "the record that passes the limit";
}

TEST(SaveFileOnDisk, AFileAboveTheSizeLimitIsRefusedUnread) {
    TempFolder dir;
    auto file = dir / model::saveFileName;
    model_test::writeBytes(file, model::encodeState(model_test::threePlayers()));
    // The file begins as a valid save and grows to one byte over the limit, so its size is the
    // reason for the refusal.
    std::filesystem::resize_file(file, model::maxSaveFileSize + 1); // sparse: no disk is used
    auto read = model::readStateFile(file);
    ASSERT_FALSE(read.state);
    // Too large is reported with an error text but without the flag for a file that cannot be
    // read.
    EXPECT_FALSE(read.unreadable);
    EXPECT_NE(read.error.find("67108865 bytes is larger than the 67108864 bytes"), std::string::npos)
        << read.error;
}

TEST(SaveFileOnDisk, ASecondBadFileDoesNotReplaceTheFirst) {
    TempFolder dir;
    auto file = dir / model::saveFileName;
    model_test::writeBytes(file, "first");
    (void)model::loadFromFolder(dir.path());
    // The first load moved "first" away, so this writes a new file at the same name. Its own move
    // must then find .bad taken and go to .bad.1.
    model_test::writeBytes(file, "second");
    auto loaded = model::loadFromFolder(dir.path());
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(model_test::readBytes(dir / "stavhry18.dat.bad"), "first");
    EXPECT_EQ(model_test::readBytes(dir / "stavhry18.dat.bad.1"), "second");
}

} // namespace
