// Runs the real tambrel-tool binary: `save show` and `save write` with their exit status and output.
#include "model/save_file.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

using model_test::readBytes;
using model_test::writeBytes;

// Holds copies of what one run left behind, so a result stays usable after the next run has
// overwritten the output files.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the binary through the shell with its three standard streams tied to files in the test's
// folder. Since std::system waits for the command to end, the output files are complete when
// tool() reads them back.
class SaveTool : public ::testing::Test {
protected:
    // The strings in args reach the shell unquoted, so file names must come through path().
    // Without an input argument the tool gets an empty file as standard input and cannot wait on a
    // terminal.
    ToolRun tool(const std::string& args, const std::string& input = "") {
        writeBytes(dir / "stdin", input);
        // Single quotes keep spaces in a path from splitting it; a path that itself held a single
        // quote would end the quoting early. Each `>` truncates its file, so no text of an earlier
        // run remains in it.
        std::string command = std::string("'") + TAMBREL_TOOL_PATH + "' " + args + " < '" +
                              (dir / "stdin").string() + "' > '" + (dir / "stdout").string() + "' 2> '" +
                              (dir / "stderr").string() + "'";
        int raw = std::system(command.c_str());
        // A wait status that is not a normal exit becomes -1, which matches neither the 0 nor the
        // 1 the tests expect.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir / "stdout"), readBytes(dir / "stderr")};
    }
    std::string path(const char* name) { return "'" + (dir / name).string() + "'"; }

    // GoogleTest builds a new fixture object for each test, so no test sees files that another one
    // wrote.
    model_test::TempFolder dir;
};

TEST_F(SaveTool, ShowPrintsEveryMemberByNameWithTenSlots) {
    ASSERT_FALSE(model::writeStateFile(dir / "s.dat", model_test::threePlayers()));
    ToolRun r = tool("save show " + path("s.dat"));
    ASSERT_EQ(r.status, 0) << r.err;
    // ordered_json keeps members in the order of the text, where plain json would sort them. The
    // key comparison below therefore checks the order as well as the names.
    auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"povolenyBankrot", "bodovaHranica", "prehravatZvuky",
                                        "rychlostAutomatuSec", "hraci", "cisloKola", "koniecHry",
                                        "indexJazyka", "logAutomatu", "pomTexty", "Grafika", "nalogovany"}));
    // 0.75 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(j["rychlostAutomatuSec"], 0.75);
    EXPECT_EQ(j["bodovaHranica"], 100000);
    EXPECT_EQ(j["hraci"]["mojIndex"], 2);
    // The size is asserted first because j is not const: operator[] past the end of an array would
    // add nulls, and the check of slot 3 would then pass on an array that was too short.
    ASSERT_EQ(j["hraci"]["hraci"].size(), 10u);
    EXPECT_EQ(j["hraci"]["hraci"][1]["meno"], "Počítač 1");
    EXPECT_EQ(j["hraci"]["hraci"][0]["pocBankrotov"], 1);
    EXPECT_TRUE(j["hraci"]["hraci"][3].is_null());
}

// Sends each sample state through show and then write, and compares the two files byte by byte. A
// value that the JSON text lost or rounded would show up as a difference.
TEST_F(SaveTool, WriteOfShownJsonGivesTheSameFile) {
    for (const auto& [name, state] : model_test::sampleStates()) {
        ASSERT_FALSE(model::writeStateFile(dir / "a.dat", state));
        ToolRun shown = tool("save show " + path("a.dat"));
        ASSERT_EQ(shown.status, 0) << name << ": " << shown.err;
        ToolRun written = tool("save write " + path("b.dat"), shown.out);
        ASSERT_EQ(written.status, 0) << name << ": " << written.err;
        EXPECT_EQ(readBytes(dir / "b.dat"), readBytes(dir / "a.dat")) << name;
    }
}

TEST_F(SaveTool, BadInputIsOneLineExitOneAndNoFile) {
    ASSERT_FALSE(model::writeStateFile(dir / "a.dat", model_test::threePlayers()));
    const std::string good = tool("save show " + path("a.dat")).out;
    // Parses the good text anew on each call, so every case carries just its own change and the
    // changes do not pile up.
    auto edited = [&](const std::function<void(nlohmann::ordered_json&)>& change) {
        auto j = nlohmann::ordered_json::parse(good);
        change(j);
        return j.dump();
    };
    // The message is only a fragment looked for in the error output, so the text around it may
    // change freely.
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    // The repeated field is written as raw text because a parsed object cannot hold one key twice.
    // 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits. The sample fills
    // slots 0 to 2, so a pocHracov of 2 leaves slot 2 filled beyond the count. The roster array
    // already has ten entries, so one push makes eleven.
    std::vector<Case> cases = {
        {"malformed", good.substr(0, good.size() / 2), "malformed JSON"},
        {"not an object", "[1, 2]", "must be an object"},
        {"unknown field", edited([](auto& j) { j["extra"] = 1; }), "unknown field \"extra\""},
        {"unknown player field", edited([](auto& j) { j["hraci"]["hraci"][0]["vek"] = 3; }),
         "unknown field \"hraci.hraci[0].vek\""},
        {"missing field", edited([](auto& j) { j.erase("Grafika"); }), "missing field \"Grafika\""},
        {"string for a number", edited([](auto& j) { j["cisloKola"] = "7"; }),
         "\"cisloKola\" must be an integer"},
        {"fraction for an integer", edited([](auto& j) { j["hraci"]["hraci"][0]["body"] = 1.5; }),
         "\"hraci.hraci[0].body\" must be an integer"},
        {"integer out of range", edited([](auto& j) { j["bodovaHranica"] = 4294967296LL; }),
         "\"bodovaHranica\" must be an integer"},
        {"number for a boolean", edited([](auto& j) { j["koniecHry"] = 0; }),
         "\"koniecHry\" must be true or false"},
        {"eleven players", edited([](auto& j) { j["hraci"]["hraci"].push_back(j["hraci"]["hraci"][0]); }),
         "has 11 entries"},
        {"repeated field", "{\"povolenyBankrot\": true, \"povolenyBankrot\": false}", "given more than once"},
        {"inconsistent roster", edited([](auto& j) { j["hraci"]["pocHracov"] = 2; }),
         "slot 2 of the player array is filled but pocHracov is 2"},
        {"player type 8", edited([](auto& j) { j["hraci"]["hraci"][2]["typHraca"] = 8; }),
         "typHraca 8 of player 2"},
        {"negative points", edited([](auto& j) { j["hraci"]["hraci"][0]["body"] = -10; }),
         "body -10 of player 0"},
        {"the last round an int holds", edited([](auto& j) { j["cisloKola"] = 2147483647; }),
         "cisloKola 2147483647 is outside"},
        {"points limit 0", edited([](auto& j) { j["bodovaHranica"] = 0; }), "bodovaHranica 0 is below 1"},
        {"pace of 1e30 seconds", edited([](auto& j) { j["rychlostAutomatuSec"] = 1e30; }),
         "rychlostAutomatuSec 1e+30 is outside"},
        {"graphics quality -1", edited([](auto& j) { j["Grafika"] = -1; }), "Grafika -1 is outside"},
    };
    for (const auto& c : cases) {
        // All cases aim at the same name, which must not exist before or after a run. The checks
        // are EXPECT, so one failing case does not hide the others.
        ToolRun r = tool("save write " + path("new.dat"), c.input);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // One newline means a single complete line: neither a missing line end nor a second
        // message passes.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "new.dat")) << c.name;
    }
    // An existing file is left as it was.
    const std::string before = readBytes(dir / "a.dat");
    // `{}` is well-formed JSON but lacks the fields, so the refusal comes after parsing. A tool
    // that opened its target before checking the input would have emptied a.dat by then.
    EXPECT_EQ(tool("save write " + path("a.dat"), "{}").status, 1);
    EXPECT_EQ(readBytes(dir / "a.dat"), before);
}

TEST_F(SaveTool, ShowOfADamagedFileIsOneLineAndExitOne) {
    // Keeping just the first 40 bytes gives a file that starts correctly and breaks off midway.
    writeBytes(dir / "bad.dat", model::encodeState(stavHry()).substr(0, 40));
    ToolRun r = tool("save show " + path("bad.dat"));
    EXPECT_EQ(r.status, 1);
    // Nothing may reach standard output on failure, so a caller that pipes it never receives half
    // a document.
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("bad.dat: offset"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

} // namespace
